/*
 * Follows packs from the folders on disk, through discovery and the catalogue, to a finished
 * download. discoverPacks merges the bundled, user and preview folders into one list sorted by id,
 * and PackCatalogue swaps a preview for its full pack once an install succeeds. The install tests
 * run against a local file tree or a loopback PackServer that can fail a request or hold its
 * answers. Results arrive through the event loop, so a test must run events until its callback has
 * fired, except where the catalogue can answer at once. The clock is moved by hand, which keeps
 * the reported install time exact.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <atomic>
#include <fstream>
#include <map>

#include "app/base/clock.hpp"
#include "app/base/log.hpp"
#include "app/shell/analytics.hpp"
#include "app/shell/pack_catalogue.hpp"
#include "app/shell/pack_discovery.hpp"
#include "core/packs/pack_download_error.hpp"
#include "tests/app/shell/analytics_collector.hpp"
#include "tests/support/pack_fixture.hpp"
#include "tests/support/pack_server.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::shell {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::PackFixture;
using testing::PackServer;
using testing::deliverPostedEvents;
using testing::runEventsUntil;
using testing::TempDir;

// A pack folder `folder` of pack `id` under `location`, its name telling
// where it came from.
void writePack(const fs::path& location, const std::string& folder, const std::string& id,
               const std::string& name = "Test Pack") {
    PackFixture pack(location / folder, id);
    // Must come before write, which puts the manifest on disk.
    pack.manifest["name"] = name;
    pack.write();
}

// Keeps the order of the list, since the tests compare it. A preview gets a mark, and a name
// appears where it differs from the default, as in x-cats[Bundled], to show which of two copies
// won.
std::string describe(const std::vector<Pack>& packs) {
    std::string text;
    for (const Pack& pack : packs) {
        text += (text.empty() ? "" : " ") + pack.id() + (pack.isPreview() ? "(preview)" : "");
        if (pack.manifest().name != "Test Pack") text += "[" + pack.manifest().name + "]";
    }
    return text;
}

TEST(PackCatalogue, DiscoveryOrdersByIdAndPrefersWhatIsInstalled) {
    // One pack to put on disk. An empty name stands for the default one, which describe leaves
    // out.
    struct Placed {
        const char* location;  // "Packs", "user" or "Previews"
        const char* id;
        const char* name;
    };
    struct Case {
        const char* name;
        std::vector<Placed> packs;
        const char* catalogue;
    };
    const std::vector<Case> cases{
        {"previews join installed packs in id order",
         {{"Packs", "b-cats", ""}, {"Packs", "a-dogs", ""}, {"Previews", "a-cats", ""}},
         "a-cats(preview) a-dogs b-cats"},
        {"an installed id hides its preview",
         {{"Packs", "x-cats", ""}, {"user", "y-cats", ""}, {"Previews", "x-cats", ""}, {"Previews", "y-cats", ""},
          {"Previews", "z-cats", ""}},
         "x-cats y-cats z-cats(preview)"},
        {"the bundled pack wins over the user's copy",
         {{"user", "x-cats", "User"}, {"Packs", "x-cats", "Bundled"}},
         "x-cats[Bundled]"},
        {"nothing anywhere", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // The folders are named but not made here, so the row without packs also covers locations
        // that do not exist.
        const PackLocations locations{dir / "share/Packs", dir / "data/pelto/Packs", dir / "share/Previews"};
        for (const Placed& placed : c.packs) {
            const std::string where = placed.location;
            const fs::path location =
                where == "Packs" ? *locations.bundledPacks : where == "user" ? locations.userPacks : *locations.previews;
            // The folder name differs from the id, so two copies in different locations are
            // matched by the manifest's id. Packs are written in row order, b-cats before a-dogs,
            // so the sorted result does not come from the order of writing.
            writePack(location, std::string(placed.id) + "-folder", placed.id, *placed.name ? placed.name : "Test Pack");
        }
        // Nothing in these rows is broken, so a reported entry fails the test along with its
        // reason.
        const auto packs = discoverPacks(locations, [](const fs::path& entry, const std::exception& error) {
            ADD_FAILURE() << entry << ": " << error.what();
        });
        EXPECT_EQ(describe(packs), c.catalogue);
    }
}

TEST(PackCatalogue, ABrokenPackIsReportedOnceAndItsNeighboursLoad) {
    TempDir dir;
    const PackLocations locations{std::nullopt, dir / "Packs", std::nullopt};
    writePack(locations.userPacks, "alpha", "alpha-cats");
    fs::create_directories(locations.userPacks / "broken");
    // The manifest exists but its JSON ends after the opening brace, so the pack fails while it is
    // read and not for want of a file.
    std::ofstream(locations.userPacks / "broken/manifest.json") << "{";
    writePack(locations.userPacks, "omega", "omega-cats");

    LogCapture log;
    const auto packs = discoverPacks(locations, logSkippedPack);
    EXPECT_EQ(describe(packs), "alpha-cats omega-cats");
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string line = log.lines()[0];
    // Searching backwards from position 0 can match just at the start, which makes this a prefix
    // test.
    EXPECT_EQ(line.rfind("Pack broken dilewati: ", 0), 0u) << line;
    EXPECT_GT(line.size(), std::string("Pack broken dilewati: ").size()) << "the error is described";
}

TEST(PackCatalogue, DiscoveryNeverCreatesTheUserPacksFolder) {
    TempDir dir;
    // The parent folder is missing too, and discovery must take that as no packs. The check below
    // looks at the topmost missing folder, so a partly made path would also be noticed.
    discoverPacks({std::nullopt, dir / "data/pelto/Packs", std::nullopt}, {});
    EXPECT_FALSE(fs::exists(dir / "data"));
}

TEST(PackCatalogue, ServerURLFollowsTheDiagnosticSettingThenTheBuild) {
    const std::string bundled = "file:///opt/pelto/share/pelto/pack-server";
    // An unset debug value and an empty one differ: unset falls through to the configured address,
    // empty turns downloads off.
    struct Case {
        const char* name;
        std::optional<QString> debug;
        std::optional<std::string> configured;
        std::optional<std::string> url;
    };
    // The last row shows that a malformed diagnostic value does not fall back to the configured
    // server. Once set, the diagnostic value decides, even if the result is no server.
    const std::vector<Case> cases{
        {"an empty diagnostic value switches downloads off", QString(""), bundled, std::nullopt},
        {"the diagnostic value wins", QString("http://127.0.0.1:8080"), bundled, "http://127.0.0.1:8080"},
        {"the build's value or the bundled tree", std::nullopt, bundled, bundled},
        {"nothing configured", std::nullopt, std::nullopt, std::nullopt},
        {"not a URL", QString("packs example"), bundled, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chosenPackServerURL(c.debug, c.configured), c.url) << c.name;
    }
}

// A catalogue wired to a pack server, an analytics collector and a clock the
// test moves.
struct Installing {
    // Declared before packsFolder, whose initialiser uses it.
    TempDir dir;
    fs::path packsFolder = dir / "data/pelto/Packs";
    testing::AnalyticsCollector sink;
    ManualClock clock;
    int downloadersMade = 0;

    std::unique_ptr<PackCatalogue> catalogue(std::vector<Pack> packs, std::optional<std::string> server) {
        // The factory captures this, so an Installing must outlive the catalogue it makes; the
        // tests declare it first. The server is captured by value because the parameter is gone by
        // the time the factory runs.
        return std::make_unique<PackCatalogue>(
            std::move(packs),
            [this, server]() -> std::optional<PackDownloader> {
                // Counted before the server check, so a call that ends without a downloader is
                // seen too.
                ++downloadersMade;
                if (!server) return std::nullopt;
                return PackDownloader(*server, packsFolder);
            },
            clock, sink.analytics);
    }

    std::vector<QJsonObject> signalsSent() { return sink.received(); }
};

// A preview pack "tabby-cats" in the catalogue whose full pack a loopback
// server offers.
struct ServedPreview {
    TempDir source;
    fs::path server = source / "server";
    Pack preview;
    std::size_t fileCount;

    // The order of the members matters: source makes the folder, make writes the full pack into it
    // while preview is initialised, and the server tree is then built from that pack. Moving
    // fileCount above preview would build the tree from a folder not yet written.
    ServedPreview() : preview(make(source)), fileCount(testing::writePackServerTree(server, "tabby-cats", source / "full/tabby-cats").files.size()) {}

    static Pack make(const TempDir& source) {
        writePack(source / "full", "tabby-cats", "tabby-cats");
        return Pack::load(source / "full/tabby-cats", true);
    }
};

// Lets every held file request the server has seen so far be answered.
void releaseEveryRequest(PackServer& server) {
    // Covers the requests made up to now. A download asks for more files later, so callers repeat
    // this inside their wait loop.
    for (const std::string& path : server.requests()) server.release(path);
}

// Gives the error when the outcome holds one of this type. A success and an error of another type
// both give nullopt, so comparing with an expected error fails in both cases.
template <typename Error>
std::optional<Error> errorOf(const InstallOutcome& outcome) {
    try {
        // Rethrowing is the way to look inside an exception_ptr, and rethrowing a null one is
        // undefined, hence the check.
        if (outcome.error) std::rethrow_exception(outcome.error);
    } catch (const Error& error) {
        return error;
    } catch (...) {
    }
    return std::nullopt;
}

TEST(PackCatalogue, InstallsTheBundledPreviewOfflineAndSwapsItInPlace) {
    const fs::path share = PELTO_SHARE_DIR;
    Installing setup;
    auto packs = discoverPacks({share / "Packs", setup.packsFolder, share / "Previews"}, {});
    const auto preview = std::find_if(packs.begin(), packs.end(), [](const Pack& p) { return p.id() == "realistic-cats-bengal"; });
    ASSERT_NE(preview, packs.end());
    ASSERT_TRUE(preview->isPreview());
    // Remembered as an index, so the check after the install can show that the full pack took the
    // preview's place in the list.
    const auto position = preview - packs.begin();
    // The list is passed as a copy. Moving it would empty packs, whose size is compared later.
    const auto catalogue = setup.catalogue(packs, QUrl::fromLocalFile(QString::fromStdString((share / "pack-server").string())).toString().toStdString());
    QSignalSpy changed(catalogue.get(), &PackCatalogue::packsChanged);

    std::optional<InstallOutcome> outcome;
    // Atomic, so progress can be counted whichever thread reports it.
    std::atomic<int> progressCalls = 0;
    catalogue->installPack(*preview, [&](double) { ++progressCalls; }, [&](const InstallOutcome& o) { outcome = o; });
    // The clock stands still apart from this step, so the install takes exactly 2.9 seconds. The
    // signal below carries 2, which shows that seconds are cut off and not rounded to 3.
    setup.clock.advance(2.9);
    ASSERT_TRUE(runEventsUntil([&] { return outcome.has_value(); }));

    ASSERT_TRUE(outcome->pack) << "install failed";
    EXPECT_FALSE(outcome->pack->isPreview());
    EXPECT_TRUE(fs::exists(setup.packsFolder / "realistic-cats-bengal/manifest.json"));
    EXPECT_GT(progressCalls.load(), 0);
    EXPECT_EQ(changed.count(), 1);
    // An unchanged size shows that the full pack replaced the preview and was not added beside it.
    ASSERT_EQ(catalogue->packs().size(), packs.size());
    EXPECT_EQ(catalogue->packs()[position].id(), "realistic-cats-bengal");
    EXPECT_FALSE(catalogue->packs()[position].isPreview());

    const auto sent = setup.signalsSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["signal"].toString(), "pack.downloaded");
    EXPECT_EQ(sent[0]["parameters"].toObject(),
              (QJsonObject{{"pack", "realistic-cats-bengal"}, {"seconds", "2"}}));
    EXPECT_FALSE(sent[0].contains("value"));
}

TEST(PackCatalogue, InstalledPacksPassAtOnceAndNoServerFailsPreviews) {
    ServedPreview served;
    Installing setup;
    TempDir other;
    writePack(other.path(), "ginger-cats", "ginger-cats");
    const Pack installed = Pack::load(other / "ginger-cats", false);
    const auto catalogue = setup.catalogue({installed, served.preview}, std::nullopt);

    std::optional<InstallOutcome> outcome;
    catalogue->installPack(installed, {}, [&](const InstallOutcome& o) { outcome = o; });
    // No events have run since the call, so an installed pack must be answered before installPack
    // returns.
    ASSERT_TRUE(outcome && outcome->pack);
    EXPECT_EQ(outcome->pack->folder(), installed.folder());
    EXPECT_EQ(setup.downloadersMade, 0) << "no server is needed for an installed pack";

    outcome.reset();
    catalogue->installPack(served.preview, {}, [&](const InstallOutcome& o) { outcome = o; });
    ASSERT_TRUE(outcome);
    // Status 0 stands for having no server to ask, and this answer too comes without running
    // events.
    EXPECT_EQ(errorOf<PackDownloadError>(*outcome), PackDownloadError::badResponse(0));
    // A second try does not call the factory again, although the first call gave no downloader:
    // that result is remembered as well.
    catalogue->installPack(served.preview, {}, [](const InstallOutcome&) {});
    EXPECT_EQ(setup.downloadersMade, 1) << "the downloader is made once";
    EXPECT_TRUE(setup.signalsSent().empty());
}

TEST(PackCatalogue, AFailedInstallLeavesTheCatalogueAndSendsNothing) {
    ServedPreview served;
    PackServer server(served.server);
    // The failure hits the pack's index, so the install ends before it has a list of files to
    // fetch.
    server.inject("/tabby-cats/index.json", PackServer::Fault::withStatus(404));
    Installing setup;
    const auto catalogue = setup.catalogue({served.preview}, server.baseURL());
    QSignalSpy changed(catalogue.get(), &PackCatalogue::packsChanged);

    std::optional<InstallOutcome> outcome;
    catalogue->installPack(served.preview, {}, [&](const InstallOutcome& o) { outcome = o; });
    ASSERT_TRUE(runEventsUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(errorOf<PackDownloadError>(*outcome), PackDownloadError::badResponse(404));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(catalogue->packs()[0].isPreview());
    EXPECT_TRUE(setup.signalsSent().empty());
}

TEST(PackCatalogue, ACancelledInstallChangesNothingAndAnswersNobody) {
    ServedPreview served;
    PackServer server(served.server);
    // Holding the answers keeps the download under way until the test lets it go, so the cancel
    // below cannot come too late.
    server.holdFiles();
    Installing setup;
    // Declared after the server and setup, so it is destroyed before them and its install ends
    // while the server and folders still exist.
    const auto catalogue = setup.catalogue({served.preview}, server.baseURL());
    QSignalSpy changed(catalogue.get(), &PackCatalogue::packsChanged);

    bool answered = false;
    const auto ticket = catalogue->installPack(served.preview, {}, [&](const InstallOutcome&) { answered = true; });
    // Waits until a file has really been asked for; cancelling earlier would test an install that
    // had hardly begun.
    ASSERT_TRUE(server.waitForFileRequests(1, 10s));
    catalogue->cancelInstall(ticket);
    // The cancelled install may still be waiting for a held answer, so requests are released on
    // each pass until the catalogue says the install has ended.
    ASSERT_TRUE(runEventsUntil([&] {
        releaseEveryRequest(server);
        return !catalogue->isInstalling("tabby-cats");
    }));

    EXPECT_FALSE(answered);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(catalogue->packs()[0].isPreview());
    EXPECT_FALSE(fs::exists(setup.packsFolder / "tabby-cats"));
    EXPECT_TRUE(setup.signalsSent().empty());
}

TEST(PackCatalogue, QuittingStopsEveryInstall) {
    ServedPreview served;
    PackServer server(served.server);
    server.holdFiles();
    Installing setup;
    auto catalogue = setup.catalogue({served.preview}, server.baseURL());
    bool answered = false;
    catalogue->installPack(served.preview, {}, [&](const InstallOutcome&) { answered = true; });
    ASSERT_TRUE(server.waitForFileRequests(1, 10s));
    // No request has been released, so the destructor has to finish while the server still holds
    // its answers.
    catalogue.reset();  // returns once the worker has stopped
    // Runs whatever was posted before the catalogue went away; an answer still queued there must
    // not reach the callback.
    deliverPostedEvents();
    EXPECT_FALSE(answered);
    EXPECT_FALSE(fs::exists(setup.packsFolder / "tabby-cats"));
}

TEST(PackCatalogue, TwoInstallsOfOnePackShareOneDownload) {
    ServedPreview served;
    PackServer server(served.server);
    server.holdFiles();
    Installing setup;
    const auto catalogue = setup.catalogue({served.preview}, server.baseURL());
    QSignalSpy changed(catalogue.get(), &PackCatalogue::packsChanged);

    std::vector<InstallOutcome> outcomes;
    // Shared by three calls, so the number of outcomes tells how many callers were answered.
    const auto answer = [&](const InstallOutcome& o) { outcomes.push_back(o); };
    catalogue->installPack(served.preview, {}, answer);
    ASSERT_TRUE(server.waitForFileRequests(1, 10s));
    catalogue->installPack(served.preview, {}, answer);  // the onboarding card, say, while the picker installs
    // a third caller that gives up must not stop the others
    const auto leaving = catalogue->installPack(served.preview, {}, answer);
    // The ticket belongs to one caller, not to the download, so this drops the third callback and
    // leaves the other two waiting.
    catalogue->cancelInstall(leaving);
    ASSERT_TRUE(runEventsUntil([&] {
        releaseEveryRequest(server);
        // Two answers and not three, since the caller that left gets none.
        return outcomes.size() == 2;
    }));

    for (const InstallOutcome& outcome : outcomes) {
        ASSERT_TRUE(outcome.pack);
        EXPECT_FALSE(outcome.pack->isPreview());
    }
    // Equal to the pack's own number of files, so each file was fetched once; a second download
    // would have raised the count.
    EXPECT_EQ(server.fileRequestCount(), served.fileCount);
    EXPECT_EQ(changed.count(), 1);
    // Gives a late third answer the chance to arrive before the count is checked again.
    deliverPostedEvents();
    EXPECT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(setup.signalsSent().size(), 1u);
}

}  // namespace
}  // namespace pelto::shell
