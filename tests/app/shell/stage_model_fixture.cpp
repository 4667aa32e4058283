/*
 * Builds an AppModel for tests on fake platform parts, a real settings file and a collector that
 * records analytics requests. The constructor prepares the desktop, clock and file first, since
 * the store reads the file and the model is built on the store. When a pet starts, the model calls
 * the factory, which wraps a real PetController in a ScriptedStage. That stage records what it is
 * asked in the fixture's StageScript and takes some answers from it, so tests steer the stage and
 * inspect it through the same object.
 */
#include "tests/app/shell/stage_model_fixture.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <QJsonDocument>
#include <gtest/gtest.h>

#include "tests/app/shell/event_wait.hpp"


namespace pelto::testing {
namespace {

namespace fs = std::filesystem;

fs::path bundledPacksFolder() { return fs::path(PELTO_SHARE_DIR) / "Packs"; }

std::string describe(const stage::PetCharacter& character) {
    return character.pack.id() + "/" + character.variant;
}

// The real controller, with the operations it does not offer yet answered by
// the script.
class ScriptedStage final : public stage::PetStage {
public:
    // The script is kept by reference and has to outlive the stage. The fixture declares it before
    // the model, so the model and its stage are destroyed first.
    ScriptedStage(std::unique_ptr<stage::PetController> controller, StageScript& script)
        : PetStage(std::move(controller)), script_(script) {
        // Each new stage replaces this hook, so it speaks for the stage built last and may be
        // called only while that stage lives.
        script_.holdingBoxChanged = [this] { emit holdingBoxChanged(); };
    }

    // The change is recorded but not passed on, so the real controller keeps its old character.
    // The throw comes before the record, so a failed change leaves no entry.
    void setCharacter(const stage::PetCharacter& character, int index) override {
        if (script_.changesFail) throw std::runtime_error("frame cut short");
        script_.characterChanges.push_back(describe(character) + "@" + std::to_string(index));
    }
    void addCompanion(const stage::PetCharacter& companion) override {
        if (script_.changesFail) throw std::runtime_error("frame cut short");
        script_.companionsAdded.push_back(describe(companion));
    }
    void removeCompanion() override { ++script_.companionRemovals; }
    bool isUserPresent() const override {
        return script_.scriptsRoutine ? script_.userPresent : PetStage::isUserPresent();
    }
    // The call is counted in both modes; scriptsRoutine decides only whether the real greeting
    // also runs.
    void greet() override {
        ++script_.greetings;
        if (!script_.scriptsRoutine) PetStage::greet();
    }
    bool beg() override {
        ++script_.beggings;
        return script_.scriptsRoutine ? script_.begAccepted : PetStage::beg();
    }
    std::optional<stage::HoldingBoxReading> holdingBox() const override { return script_.holdingBox; }
    // Unlike a character change, a tuning is both recorded and passed on, so tests can also check
    // its effect on the controller.
    void setTuning(const stage::PetTuning& tuning) override {
        script_.tunings.push_back(tuning);
        PetStage::setTuning(tuning);
    }

private:
    StageScript& script_;
};

}  // namespace

StageModelFixture::StageModelFixture(const std::string& json, SettingsStore::Overlay overlay,
                                     std::vector<Pack> packs) {
    // The second rectangle of LEFT starts at y = 40 and is 760 high, leaving out the 40 high strip
    // its dock takes below. RIGHT has no dock and keeps its full 800.
    platform::ScreenInfo left{"LEFT", 11, Rect{0, 0, 1280, 800}, Rect{0, 40, 1280, 760}, ""};
    platform::ScreenInfo right{"RIGHT", 12, Rect{1280, 0, 1280, 800}, Rect{1280, 0, 1280, 800}, ""};
    platform.fakeDesktop.screenList = {left, right};
    platform.fakeDesktop.docks[11] = Rect{140, 0, 1000, 40};
    // x = 1200 is below 1280, so the pointer starts on LEFT.
    platform.fakeDesktop.pointer = Point{1200, 700};
    clock.setLocalTime(2026, 3, 3, 9, 0);
    clock.advance(1000);
    // Empty text leaves no file at all, which is a different start from a file holding an empty
    // object.
    if (!json.empty()) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << json;
    }
    settings = std::make_unique<SettingsStore>(file, std::move(overlay));
    model = makeModel(std::move(packs));
}

std::unique_ptr<shell::AppModel> StageModelFixture::makeModel(std::vector<Pack> packs) {
    const std::string collectorURL = collector.url("/collect");
    auto made = std::make_unique<shell::AppModel>(
        std::move(packs),
        shell::AppEnvironment{*settings, clock, Resources(dir / "share"), dir / "data/pelto/Packs",
                              [collectorURL] {
                                  return shell::AnalyticsConfiguration{QUrl(QString::fromStdString(collectorURL)),
                                                                       "pelto-test"};
                              },
                              "", "1.0"});
    // The factory has to be in place before startPet, which builds the stage through it.
    made->session().setStageFactory(factory());
    return made;
}

stage::StageFactory StageModelFixture::factory() {
    stage::StageFactory made;
    // The screens are asked for at each call, so a test may empty or change the list after the
    // model is built and the next start sees it.
    made.screens = [this] { return platform.fakeDesktop.screens(); };
    made.make = [this](const std::vector<stage::PetCharacter>& characters, const stage::PetTuning& tuning,
                       const platform::ScreenInfo& screen) {
        // The count is noted before the controller is built, so a build that throws still shows: a
        // friend that can't load gives 2, then 1 for the retry alone.
        script.builds.push_back(characters.size());
        // The lambda reads boxPictures when it is called, so a test can flip the flag after the
        // stage exists.
        stage::StageServices services{platform, overlay, sound, clock, *settings, 7, std::nullopt,
                                      [this](const std::string&) { return boxPictures; }};
        return std::make_unique<ScriptedStage>(
            std::make_unique<stage::PetController>(characters, tuning, screen, services), script);
    };
    return made;
}

std::vector<Pack> StageModelFixture::bundledPacks() {
    // The packs are loaded once per process and handed out as a copy, so a test may edit its own
    // list. Their order matters to tests that pick one by index.
    static const std::vector<Pack> packs = [] {
        std::vector<Pack> loaded;
        for (const char* id : {"realistic-cats", "realistic-cats-siamese", "realistic-cats-tuxedo", "realistic-dogs"}) {
            loaded.push_back(Pack::load(bundledPacksFolder() / id, false));
        }
        return loaded;
    }();
    return packs;
}

stage::PetCharacter StageModelFixture::character(const std::string& packID, const std::string& variant) {
    for (const Pack& pack : bundledPacks()) {
        if (pack.id() == packID) return {pack, variant, std::nullopt};
    }
    return {Pack::load(bundledPacksFolder() / packID, false), variant, std::nullopt};
}

Pack StageModelFixture::brokenPack(const std::string& packID) {
    const fs::path copy = dir / "broken" / packID;
    // Only the parent is made here, because the recursive copy creates the pack's folder. Breaking
    // the same pack twice in one fixture fails, as the copy does not overwrite existing files.
    fs::create_directories(copy.parent_path());
    fs::copy(bundledPacksFolder() / packID, copy, fs::copy_options::recursive);
    // Loading happens before the cut, while the images are whole. The damage shows only when a
    // stage later reads the frames.
    Pack pack = Pack::load(copy, false);
    // Keep the signature and the header chunk, so the size still reads.
    for (const auto& entry : fs::recursive_directory_iterator(copy)) {
        // A PNG has an 8 byte signature and a 25 byte header chunk: 4 for the length, 4 for the
        // type, 13 of data and 4 for the checksum. Together that is 33.
        if (entry.is_regular_file() && entry.path().extension() == ".png") fs::resize_file(entry.path(), 33);
    }
    return pack;
}

nlohmann::json StageModelFixture::storedSettings() const {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A missing file gives empty text, which parse would reject by throwing, so it reads as an
    // object without keys.
    return bytes.str().empty() ? nlohmann::json::object() : nlohmann::json::parse(bytes.str());
}

std::vector<QJsonObject> StageModelFixture::signalsSent(const QString& awaited, std::size_t awaitedCount) {
    const auto received = [this] {
        std::vector<QJsonObject> bodies;
        for (const auto& request : collector.requests()) {
            bodies.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object());
        }
        return bodies;
    };
    if (awaitedCount == 0) {
        // Once nothing is on its way, whatever was sent has arrived.
        deliverPostedEvents();
        EXPECT_TRUE(runEventsUntil([&] { return !model->analytics().hasUnanswered(); })) << "signals on their way";
    } else {
        // The wait's result is not checked, so after a timeout the caller gets what did arrive and
        // its own assertions have to notice the gap. The count covers everything received since
        // the fixture was made, not just signals sent after this call.
        runEventsUntil([&] {
            const auto bodies = received();
            return static_cast<std::size_t>(std::count_if(bodies.begin(), bodies.end(), [&](const QJsonObject& body) {
                       return body["signal"].toString() == awaited;
                   })) >= awaitedCount;
        });
    }
    return received();
}

}  // namespace pelto::testing
