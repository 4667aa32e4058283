/*
 * Builds an AppModel over a real settings file and checks what it reads, what it writes back and
 * whom it tells. ModelFixture writes the JSON, opens the store and then creates the model;
 * describe() turns the loaded state into one line, and stored() reads the file again after a
 * change. The cat packs are made once and shared by the tests, while network traffic goes to
 * loopback servers or a local pack tree. Timers move when a test advances the manual scheduler,
 * but network replies still need the Qt event loop, which runEventsUntil runs.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <fstream>
#include <sstream>

#include "app/base/clock.hpp"
#include "app/base/manual_scheduler.hpp"
#include "app/base/settings_store.hpp"
#include "app/shell/app_model.hpp"
#include "core/packs/pack_download_error.hpp"
#include "tests/app/shell/event_wait.hpp"
#include "tests/support/http_recorder.hpp"
#include "tests/support/pack_fixture.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::shell {
namespace {

namespace fs = std::filesystem;
using testing::PackFixture;
using testing::runEventsUntil;
using testing::TempDir;

// Binary mode keeps the bytes exactly as they are on disk, so comparing them also shows a mere
// change of layout. A file that cannot be opened gives an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Installed a-cats (tabby, ginger) and b-cats (tabby), and the preview p-cats.
struct Catalogue {
    // Declared before the packs, so it is destroyed after the packs that were loaded from it.
    TempDir dir;
    std::vector<Pack> packs;

    Catalogue() {
        PackFixture a(dir / "a-cats", "a-cats");
        // The second variant, with its two fur colours, has to be in the manifest before write()
        // puts it on disk.
        a.manifest["variants"].push_back({{"id", "ginger"}, {"name", "Ginger"}, {"furColors", {"#E08030", "#803010"}}});
        a.write();
        PackFixture(dir / "b-cats", "b-cats").write();
        PackFixture(dir / "p-cats", "p-cats").write();
        // The flag marks a preview. Keep this order: the test for an empty pack server takes
        // packs[2] as the pack to download.
        packs = {Pack::load(dir / "a-cats", false), Pack::load(dir / "b-cats", false), Pack::load(dir / "p-cats", true)};
    }
};

// Built on first use and kept until the process ends. It is const because tests share it; each
// fixture works on its own copy of the pack list.
const Catalogue& catalogue() {
    static const Catalogue shared;
    return shared;
}

// A model over a real settings.json in a temporary folder, a manual clock and
// timers, and analytics aimed at a loopback collector.
struct ModelFixture {
    TempDir dir;
    fs::path file = dir / "config/pelto/settings.json";
    // Not handed to the model, yet advancing it fires the model's update check. It must therefore
    // exist before the model does.
    ManualScheduler scheduler;
    ManualClock clock;
    testing::HttpRecorder collector;
    std::unique_ptr<SettingsStore> settings;
    // Last member, so it is destroyed first, while the settings, clock and collector it was built
    // with still exist.
    std::unique_ptr<AppModel> model;

    explicit ModelFixture(const std::string& json = "", SettingsStore::Overlay overlay = {},
                          std::vector<Pack> packs = catalogue().packs, fs::path share = {}, QString feed = "") {
        // Empty text means no file at all, not an empty one. The check that reading creates no
        // settings file depends on this.
        if (!json.empty()) {
            fs::create_directories(file.parent_path());
            // The temporary stream closes at the end of this statement, so the text is on disk
            // before the store opens the file.
            std::ofstream(file, std::ios::binary) << json;
        }
        settings = std::make_unique<SettingsStore>(file, std::move(overlay));
        // Copied into a string so that the analytics callback holds the address by value and does
        // not depend on the fixture.
        const std::string collectorURL = collector.url("/collect");
        model = std::make_unique<AppModel>(
            std::move(packs),
            AppEnvironment{*settings, clock, Resources(share.empty() ? dir / "share" : share), dir / "data/pelto/Packs",
                           [collectorURL] {
                               return AnalyticsConfiguration{QUrl(QString::fromStdString(collectorURL)), "pelto-test"};
                           },
                           feed, "1.0"});
    }

    // Parses the file anew on each call, so a test sees what was really saved and not what the
    // model holds in memory. With no file yet, the parse throws.
    nlohmann::json stored() const { return nlohmann::json::parse(readFile(file)); }
};

// A character with its own palette reads like "a-cats/ginger[#112233 #AABBCC]"; without one the
// brackets are left out.
std::string describeCharacter(const std::optional<stage::PetCharacter>& character) {
    if (!character) return "none";
    std::string text = character->pack.id() + "/" + character->variant;
    if (character->fur) text += "[" + character->fur->primary.hex() + " " + character->fur->secondary.hex() + "]";
    return text;
}

// The model as read from its settings, in one line.
std::string describe(AppModel& model) {
    const shell::SettingsState& preferences = model.preferences();
    const shell::PetSession& session = model.session();
    // The line prints the number of different events, not their sum: counts of {"click": 2} show
    // as 1.
    const DailyTally& tally = model.status().tally();
    std::ostringstream text;
    const auto& t = preferences.tuning();
    // The four switches print as adjacent digits in the order analytics, sounds, break reminders,
    // cat interaction. So 1010 means that sounds and interaction are off.
    text << "size " << t.sizeStep << " speed " << t.speed << " activity " << t.activity << " | "
         << preferences.sendsTelemetry() << preferences.playsSounds() << preferences.remindsBreaks()
         << preferences.catsInteract() << " | names '" << preferences.petName().toStdString() << "' '"
         << preferences.companionName().toStdString() << "' | tally '" << tally.day() << "' " << tally.counts().size()
         << " | " << describeCharacter(session.character()) << " + " << describeCharacter(session.companion())
         << " | pending "
         << (session.restoring() ? session.restoring()->pack + "/" + session.restoring()->variant : "none");
    // A pending restore holds ids rather than a loaded character, so describeCharacter cannot
    // print it and its colours are added here in the same form.
    if (session.restoring() && session.restoring()->fur) {
        text << "[" << session.restoring()->fur->primary.hex() << " " << session.restoring()->fur->secondary.hex() << "]";
    }
    return text.str();
}

TEST(AppModel, ReadsEverySettingAndRestoresWhatStillExists) {
    // Rows with unusable input expect this same line: a bad value must act as if it were absent
    // and leave the other settings alone.
    const std::string defaults = "size 0 speed 1 activity 1 | 1111 | names '' '' | tally '' 0 | none + none | pending none";
    struct Case {
        const char* name;
        std::string json;
        SettingsStore::Overlay overlay;
        std::string model;
    };
    // Finite paces are clamped: speed 3.5 becomes 2 and activity 0.1 becomes 0.5, while size step
    // 9 passes unchanged. Infinity is not clamped but dropped, so an "inf" launch argument over a
    // stored 1.5 gives the default 1, not 2 and not 1.5. A first character that cannot be restored
    // also keeps its friend from being restored, even if the friend's own pack is installed.
    const std::vector<Case> cases{
        {"no settings at all", "", {}, defaults},
        {"paces clamp, the size step does not", R"({"speed": 3.5, "activity": 0.1, "sizeStep": 9})", {},
         "size 9 speed 2 activity 0.5 | 1111 | names '' '' | tally '' 0 | none + none | pending none"},
        {"launch arguments that are no finite number", "", {{"speed", "1e999"}, {"activity", "nan"}}, defaults},
        {"an infinite launch argument over a stored pace", R"({"speed": 1.5})", {{"speed", "inf"}}, defaults},
        {"a Boolean stored as text counts as absent",
         R"({"telemetryEnabled": "no", "soundEnabled": false, "breakReminderEnabled": 0, "catsInteract": false})", {},
         "size 0 speed 1 activity 1 | 1010 | names '' '' | tally '' 0 | none + none | pending none"},
        {"names and a tally", R"({"petName": "Mochi", "companionName": "Kiwi",
           "dailyTally": {"day": "2026-03-07", "counts": {"click": 2}}})", {},
         "size 0 speed 1 activity 1 | 1111 | names 'Mochi' 'Kiwi' | tally '2026-03-07' 1 | none + none | pending none"},
        {"a tally that is not one", R"({"dailyTally": {"day": 7, "counts": []}})", {}, defaults},
        {"a tally stored as text", R"({"dailyTally": "{\"day\":\"2026-03-07\",\"counts\":{}}"})", {}, defaults},
        {"character, palette and friend", R"({"packID": "a-cats", "variantID": "ginger", "furPrimary": "#112233",
           "furSecondary": "#aabbcc", "companionPackID": "b-cats", "companionVariantID": "tabby"})", {},
         "size 0 speed 1 activity 1 | 1111 | names '' '' | tally '' 0 | a-cats/ginger[#112233 #AABBCC] + b-cats/tabby | pending none"},
        {"an unknown variant restores neither", R"({"packID": "a-cats", "variantID": "calico",
           "companionPackID": "b-cats", "companionVariantID": "tabby"})", {}, defaults},
        {"a preview pack is pending, and its friend waits", R"({"packID": "p-cats", "variantID": "anything",
           "companionPackID": "b-cats", "companionVariantID": "tabby"})", {},
         "size 0 speed 1 activity 1 | 1111 | names '' '' | tally '' 0 | none + none | pending p-cats/anything"},
        {"a pending preview keeps its colours", R"({"packID": "p-cats", "variantID": "tabby",
           "furPrimary": "#112233", "furSecondary": "#aabbcc"})", {},
         "size 0 speed 1 activity 1 | 1111 | names '' '' | tally '' 0 | none + none | pending p-cats/tabby[#112233 #AABBCC]"},
        {"a preview without a variant is not pending", R"({"packID": "p-cats"})", {}, defaults},
        {"half a palette is dropped", R"({"packID": "a-cats", "variantID": "tabby", "furPrimary": "#112233"})", {},
         "size 0 speed 1 activity 1 | 1111 | names '' '' | tally '' 0 | a-cats/tabby + none | pending none"},
        {"a friend of the same pack is not restored", R"({"packID": "a-cats", "variantID": "tabby",
           "companionPackID": "a-cats", "companionVariantID": "ginger"})", {},
         "size 0 speed 1 activity 1 | 1111 | names '' '' | tally '' 0 | a-cats/tabby + none | pending none"},
        {"a friend from a preview is not restored", R"({"packID": "a-cats", "variantID": "tabby",
           "companionPackID": "p-cats", "companionVariantID": "tabby"})", {},
         "size 0 speed 1 activity 1 | 1111 | names '' '' | tally '' 0 | a-cats/tabby + none | pending none"},
    };
    for (const Case& c : cases) {
        ModelFixture fixture(c.json, c.overlay);
        EXPECT_EQ(describe(*fixture.model), c.model) << c.name;
        if (!c.json.empty()) {
            // The clamped speed must stay in memory: the file still says 3.5 after loading.
            // Comparing bytes would also catch the same values written in another layout.
            EXPECT_EQ(readFile(fixture.file), c.json) << c.name << ": reading writes nothing back";
        } else {
            // Launch arguments must not create a settings file either.
            EXPECT_FALSE(fs::exists(fixture.file)) << c.name;
        }
    }
}

TEST(AppModel, NamesAreKeptWithoutTheSpacesAndTabsAroundThem) {
    // A file written before keeps what it holds; every reader gets the kept name.
    ModelFixture fixture(R"({"petName": "  Mochi\t", "companionName": " Kiwi "})");
    AppModel& model = *fixture.model;
    EXPECT_EQ(model.preferences().petName(), "Mochi");
    EXPECT_EQ(model.preferences().companionName(), "Kiwi");
    const struct {
        QString typed;
        QString kept;
    } cases[] = {
        {"Mochi   ", "Mochi"},
        {" \tMr Whiskers\t ", "Mr Whiskers"},  // spaces inside stay
        {"   ", ""},
        {"\nMochi\n", "\nMochi\n"},  // a line break is not a blank
        {"\u00A0Mochi", "\u00A0Mochi"},  // nor a no-break space
    };
    // Both setters trim before they store, so memory and file must agree. For the blank name, a
    // missing key would read the same as a stored empty string.
    for (const auto& row : cases) {
        model.preferences().setPetName(row.typed);
        model.preferences().setCompanionName(row.typed);
        EXPECT_EQ(model.preferences().petName(), row.kept) << row.typed.toStdString();
        EXPECT_EQ(model.preferences().companionName(), row.kept) << row.typed.toStdString();
        EXPECT_EQ(fixture.stored().value("petName", ""), row.kept.toStdString()) << row.typed.toStdString();
        EXPECT_EQ(fixture.stored().value("companionName", ""), row.kept.toStdString()) << row.typed.toStdString();
    }
    // Typing a space after the name changes nothing anybody reads.
    model.preferences().setPetName("Mochi");
    // The spy is created after the name is back to "Mochi", so that the change just made is not
    // counted.
    QSignalSpy spy(&model.preferences(), &shell::SettingsState::petNameChanged);
    model.preferences().setPetName("Mochi ");
    EXPECT_EQ(spy.count(), 0);
}

TEST(AppModel, EqualValuesTellNobodyButFollowUpsStillRun) {
    ModelFixture fixture(R"({"petName": "Mochi", "speed": 3.5, "telemetryEnabled": true})");
    AppModel& model = *fixture.model;
    shell::SettingsState& preferences = model.preferences();
    shell::PetSession& session = model.session();
    shell::MenuStatus& status = model.status();
    using Listen = std::function<std::unique_ptr<QSignalSpy>()>;
    // Returns a maker rather than a spy, so that listening starts right before its own step and
    // notices from earlier steps are not counted. The part is held by reference and must outlive
    // the steps.
    const auto on = [](auto& part, auto signal) -> Listen {
        return [&part, signal] { return std::make_unique<QSignalSpy>(&part, signal); };
    };
    struct Step {
        const char* name;
        std::function<void()> assign;
        Listen listen;
        int notices;
        std::function<bool()> followedUp;
    };
    // Key and value are copied into the check, which reads the file when it is called, after the
    // assignment. A missing key becomes a JSON null and fails against the expected values used
    // here.
    const auto storedAs = [&](const char* key, const nlohmann::json& value) {
        return [&fixture, key, value] { return fixture.stored().value(key, nlohmann::json()) == value; };
    };
    using shell::MenuStatus;
    using shell::PetSession;
    using shell::SettingsState;
    // The steps share one model and depend on their order: the first "pets start" must tell and
    // the second must not, and analytics is confirmed on before it is switched off. The speed step
    // shows why an equal value is still saved: 3.5 was clamped to 2 in memory at load, so setting
    // 2 tells nobody but replaces the 3.5 in the file. Size step, character, friend and holding
    // box tell even when nothing changed.
    const std::vector<Step> steps{
        {"the same name", [&] { preferences.setPetName("Mochi"); }, on(preferences, &SettingsState::petNameChanged), 0,
         storedAs("petName", "Mochi")},
        {"a new name", [&] { preferences.setPetName("Kiwi"); }, on(preferences, &SettingsState::petNameChanged), 1,
         storedAs("petName", "Kiwi")},
        {"the same analytics choice", [&] { preferences.setSendsTelemetry(true); },
         on(preferences, &SettingsState::sendsTelemetryChanged), 0, [&] { return model.analytics().isActive(); }},
        {"analytics off", [&] { preferences.setSendsTelemetry(false); },
         on(preferences, &SettingsState::sendsTelemetryChanged), 1,
         [&] { return !model.analytics().isActive() && fixture.stored()["telemetryEnabled"] == false; }},
        {"the same tuning writes the clamped pace", [&] { preferences.setSpeed(preferences.speed()); },
         on(preferences, &SettingsState::tuningChanged), 0, storedAs("speed", 2.0)},
        {"the size step in place always tells", [&] { preferences.setSizeStep(0); },
         on(preferences, &SettingsState::tuningChanged), 1, storedAs("sizeStep", 0)},
        {"the same sound choice", [&] { preferences.setPlaysSounds(true); },
         on(preferences, &SettingsState::playsSoundsChanged), 0, storedAs("soundEnabled", true)},
        {"break reminders off", [&] { preferences.setRemindsBreaks(false); },
         on(preferences, &SettingsState::remindsBreaksChanged), 1, storedAs("breakReminderEnabled", false)},
        {"the same interaction choice", [&] { preferences.setCatsInteract(true); },
         on(preferences, &SettingsState::catsInteractChanged), 0, storedAs("catsInteract", true)},
        {"the same friend name", [&] { preferences.setCompanionName(""); },
         on(preferences, &SettingsState::companionNameChanged), 0, storedAs("companionName", "")},
        {"the same tally is saved as an object", [&] { status.setTally(status.tally()); },
         on(status, &MenuStatus::tallyChanged), 0,
         storedAs("dailyTally", nlohmann::json{{"day", ""}, {"counts", nlohmann::json::object()}})},
        {"the same character still tells", [&] { session.setCharacter(session.character()); },
         on(session, &PetSession::characterChanged), 1, [] { return true; }},
        {"the same friend still tells", [&] { session.setCompanion(std::nullopt); },
         on(session, &PetSession::companionChanged), 1, [] { return true; }},
        {"the same holding box still tells", [&] { status.setShelf(status.shelf()); }, on(status, &MenuStatus::shelfChanged),
         1, [] { return true; }},
        {"the same scene tells nobody", [&] { status.setDuetScene(std::nullopt); },
         on(status, &MenuStatus::duetSceneChanged), 0, [] { return true; }},
        {"a new display", [&] { status.setScreenID(4); }, on(status, &MenuStatus::screenIDChanged), 1,
         [] { return true; }},
        {"the pets start", [&] { session.markPetStarted(); }, on(session, &PetSession::hasPetChanged), 1,
         [&] { return session.hasPet(); }},
        {"and start again", [&] { session.markPetStarted(); }, on(session, &PetSession::hasPetChanged), 0,
         [&] { return session.hasPet(); }},
    };
    for (const Step& step : steps) {
        // The spy has to exist before the assignment, or the notice would be missed.
        const auto spy = step.listen();
        step.assign();
        EXPECT_EQ(spy->count(), step.notices) << step.name;
        EXPECT_TRUE(step.followedUp()) << step.name;
    }
}

TEST(AppModel, InstallsPreviewsFromTheBundledServerWithADownloaderFixedAtFirstUse) {
    const fs::path share = PELTO_SHARE_DIR;
    TempDir data;
    const Resources resources(share);
    // Discovery is given a separate temporary folder for downloaded packs, not the one the
    // fixture's model gets.
    auto packs = AppModel::discoverPacks(resources, data / "Packs");
    ModelFixture fixture("", {}, packs, share);
    AppModel& model = *fixture.model;
    // The iterator points into the model's own pack list, which the install changes, so it is not
    // used after installPack.
    const auto preview = std::find_if(model.packs().begin(), model.packs().end(), [](const Pack& p) { return p.isPreview(); });
    ASSERT_NE(preview, model.packs().end());
    QSignalSpy changed(&model, &AppModel::packsChanged);

    std::optional<InstallOutcome> outcome;
    model.catalogue().installPack(*preview, {}, [&](const InstallOutcome& o) { outcome = o; });
    // The result arrives through the event loop. The callback writes to a local variable, which
    // has to stay alive until then.
    ASSERT_TRUE(runEventsUntil([&] { return outcome.has_value(); }));
    ASSERT_TRUE(outcome->pack);
    EXPECT_EQ(changed.count(), 1);

    // A later change of the diagnostic setting waits for the next start.
    fixture.settings->set("debugPacksURL", "");
    // A model that starts with this empty value refuses downloads, as a later test shows; this one
    // already has its downloader and keeps it.
    EXPECT_TRUE(model.catalogue().downloader());
}

TEST(AppModel, StartsAnUpdaterOnlyForAFeed) {
    // The fixture defaults to an empty feed address. It is a temporary that lives until the
    // comparison is done, so the pointer must not be kept.
    EXPECT_EQ(ModelFixture().model->updater(), nullptr);

    testing::HttpRecorder feed;
    // Declared and given its answer before the model exists, so the server is ready for the first
    // check and outlives the model that asks it.
    feed.answer("/feed.json", 200, R"({"version": "1.0"})");
    ModelFixture fixture("", {}, catalogue().packs, {}, QString::fromStdString(feed.url("/feed.json")));
    ASSERT_NE(fixture.model->updater(), nullptr);
    fixture.scheduler.advance(59);
    // A check would have asked at once, as its timer fired.
    EXPECT_TRUE(fixture.model->updater()->findChildren<QNetworkReply*>().empty()) << "a check before the minute";
    // 59 and 1 make exactly 60 seconds, the moment the check is due. The request then travels over
    // a real socket, so the event loop has to run before it is counted.
    fixture.scheduler.advance(1);
    EXPECT_TRUE(runEventsUntil([&] { return feed.requestCount() == 1; }));
}

TEST(AppModel, EnvironmentVariablesAimTheShellAtTestServers) {
    testing::ScopedEnvironment environment;
    environment.set("PELTO_UPDATE_FEED_URL", "http://127.0.0.1:9/feed.json");
    environment.set("PELTO_ANALYTICS_URL", "http://127.0.0.1:9/collect");
    environment.set("PELTO_ANALYTICS_ID", "pelto-test");
    TempDir dir;
    SettingsStore settings(dir / "settings.json");
    // The variables are set before this call because the feed address is a plain value from here
    // on. The analytics configuration is a function instead: calling it again on the same object
    // after a change gives the new identifier.
    const AppEnvironment standard = AppEnvironment::standard(settings);
    EXPECT_EQ(standard.updateFeedURL, "http://127.0.0.1:9/feed.json");
    const AnalyticsConfiguration analytics = standard.analytics();
    EXPECT_EQ(analytics.endpoint, QUrl("http://127.0.0.1:9/collect"));
    EXPECT_EQ(analytics.identifier, "pelto-test");
    // set but empty still overrides the build
    environment.set("PELTO_ANALYTICS_ID", "");
    EXPECT_EQ(standard.analytics().identifier, "");
}

TEST(AppModel, AnEmptyDiagnosticPackServerSwitchesDownloadsOff) {
    ModelFixture fixture("", {{"debugPacksURL", ""}}, catalogue().packs, PELTO_SHARE_DIR);
    std::optional<InstallOutcome> outcome;
    // There is no wait here: the callback must have run by the time installPack returns, since the
    // next line already needs the outcome.
    fixture.model->catalogue().installPack(catalogue().packs[2], {}, [&](const InstallOutcome& o) { outcome = o; });
    ASSERT_TRUE(outcome && outcome->error);
    try {
        // The outcome carries the failure as an exception pointer, so it is thrown again to look
        // at its type. An exception of another type leaves the test body, and GoogleTest reports
        // that as a failure.
        std::rethrow_exception(outcome->error);
    } catch (const PackDownloadError& error) {
        EXPECT_EQ(error, PackDownloadError::badResponse(0));
    }
}

}  // namespace
}  // namespace pelto::shell
