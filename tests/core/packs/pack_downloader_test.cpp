/*
 * Runs PackDownloader against a local PackServer and checks both how an install ends and what it
 * leaves on disk. The fixture serves a new copy of a pack while an old copy already sits in the
 * packs folder. Failure tests inject a fault, run the install through outcomeOf, compare the
 * resulting text, then require the old copy unchanged and the downloads folder empty. Tests of
 * concurrency and cancelling hold the file responses and run the install on its own thread, so
 * they must wait for a known number of requests before they act.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/packs/pack_download_error.hpp"
#include "core/packs/pack_downloader.hpp"
#include "core/packs/pack_error.hpp"
#include "core/packs/transport_error.hpp"
#include "tests/support/pack_fixture.hpp"
#include "tests/support/pack_server.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::PackFixture;
using testing::PackServer;
using testing::TempDir;

// Every entry under a folder with its bytes (empty for folders), so "left as
// it was" means byte for byte.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    // A missing folder gives the same empty map as an empty one, so callers need no check of their
    // own.
    if (!fs::exists(folder)) return entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string bytes;
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream read;
            read << in.rdbuf();
            bytes = read.str();
        }
        // Keys are relative and use forward slashes, so trees under different roots, such as the
        // source and the installed pack, compare equal when their contents do.
        entries[fs::relative(entry.path(), folder).generic_string()] = bytes;
    }
    return entries;
}

std::vector<std::string> entriesOf(const fs::path& folder) {
    std::vector<std::string> names;
    if (fs::exists(folder))
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Directory iteration has no specified order, so the names are sorted before anyone compares
    // them.
    std::sort(names.begin(), names.end());
    return names;
}

// How an install ended, as text, so one table can hold every kind of failure.
std::string outcomeOf(const std::function<void()>& run) {
    // Handlers are tried from top to bottom, so std::exception has to stay last: placed higher, it
    // would take any specific error derived from it and lose its reason. A transport reason
    // without a case drops out of the switch and ends as "?".
    try {
        run();
        return "installed";
    } catch (const PackDownloadError& error) {
        return describe(error);
    } catch (const TransportError& error) {
        switch (error.reason()) {
            case TransportError::Reason::failed: return "transport failed";
            case TransportError::Reason::timedOut: return "transport timedOut";
            case TransportError::Reason::cancelled: return "transport cancelled";
            case TransportError::Reason::refused: return "transport refused";
        }
    } catch (const PackError& error) {
        return "pack " + describe(error);
    } catch (const std::exception& error) {
        return std::string("other ") + error.what();
    }
    return "?";
}

// GoogleTest builds a new fixture for each TEST_F, so each test starts with its own folder, server
// and old copy, and may damage them freely.
class PackDownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        PackFixture fresh(dir / "source" / "tabby", "tabby");
        fresh.manifest["name"] = "Tabby 2";
        // Heights differ so that no two files share a digest, and so a server URL.
        int height = 8;
        // The five clips get heights 8, 9, 10, 11 and 12, since height++ passes on the value
        // before the increment.
        for (const char* state : {"idle", "walk", "sit", "sleep", "react"})
            fresh.manifest["states"][state] = testing::clipJson(std::string("{variant}/") + state + ".png", 8, height++, 2);
        fresh.write();
        // The returned index fixes the numbering that fileRequest(i) and the failure table use, so
        // it must come from the same tree the server is given.
        index = testing::writePackServerTree(dir / "server", "tabby", fresh.folder);
        server = std::make_unique<PackServer>(dir / "server");

        // The copy the user already has, which no failure may touch.
        PackFixture old(packs / "tabby", "tabby");
        // The names "Tabby 1" and "Tabby 2" are how a test tells which copy is in place after an
        // install.
        old.manifest["name"] = "Tabby 1";
        old.write();
        // The served pack has no such file, so an install that merged into the old folder instead
        // of replacing it would leave this behind and be noticed.
        testing::writeText(old.folder / "notes" / "only-in-the-old-copy.txt", "old");
        // Taken after the extra file is written; an earlier snapshot would make each untouched old
        // copy look changed.
        oldCopy = snapshot(old.folder);
    }

    PackDownloader downloader(TransferOptions options) const { return PackDownloader(server->baseURL(), packs, options); }
    // Paths that should succeed get the patient limit: on a loaded machine a
    // healthy transfer can pause for a second.
    PackDownloader downloader() const { return downloader(patient); }
    // Files are requested by digest, not by path. at() throws for an index beyond the list instead
    // of reading past its end.
    std::string fileRequest(std::size_t i) const { return "/tabby/files/" + index.files.at(i).sha256; }

    void expectOldCopyAndNoStaging() const {
        // Compares contents as well as names, so a half-finished swap shows up even when all the
        // files are there.
        EXPECT_EQ(snapshot(packs / "tabby"), oldCopy);
        // Passes both when the downloads folder is empty and when it was not created at all.
        EXPECT_EQ(entriesOf(downloads), std::vector<std::string>{});
    }

    // Members are built in this order and destroyed in reverse: packs and downloads need dir
    // first, and the server goes away before the folder it serves from.
    TempDir dir;
    fs::path packs = dir / "data" / "Pelto" / "Packs";
    fs::path downloads = dir / "data" / "Pelto" / "Downloads";
    // Differs from patient only in the third value, the stall limit: 1 s here keeps the hanging
    // cases short, while 10 s there leaves room for held responses.
    TransferOptions fast{2000ms, 1, 1s, 3};
    // For requests the test server holds on purpose: only a real stall times out.
    TransferOptions patient{2000ms, 1, 10s, 3};
    PackIndex index;
    // A pointer because the server can start only after SetUp has written the tree it serves.
    std::unique_ptr<PackServer> server;
    std::map<std::string, std::string> oldCopy;
};

// Uses the shared generated packs instead of the fixture, and installs into a data folder that
// does not exist yet, so there is no old copy to replace.
TEST(PackDownloaderGeneratedTree, InstallsEveryServedPackAndItLoads) {
    TempDir dir;
    const fs::path tree = fs::path(PELTO_TEST_SHARE_DIR) / "pack-server";
    PackServer server(tree);
    const PackDownloader downloader(server.baseURL(), dir / "Pelto" / "Packs");
    for (const char* id : {"realistic-cats-bengal", "pixel-cats"}) {
        SCOPED_TRACE(id);
        std::vector<double> progress;
        const Pack pack = downloader.install(id, [&](double value) { progress.push_back(value); });

        EXPECT_EQ(pack.id(), id);
        EXPECT_FALSE(pack.isPreview());
        // Loads the pack again from its final place, since the returned object alone would not
        // prove that the files on disk are usable.
        EXPECT_EQ(Pack::load(dir / "Pelto" / "Packs" / id, false).id(), id);
        // The served index is read straight from the tree, so the digests compared below do not
        // depend on what the downloader parsed.
        const PackIndex served = PackIndex::fromJSON(snapshot(tree / id).at("index.json"));
        for (const PackIndex::File& file : served.files)
            EXPECT_EQ(testing::fileDigest(dir / "Pelto" / "Packs" / id / file.path), file.sha256) << file.path;

        // One report of 0.0 comes first and one follows for each file, so a pack of 5 files gives
        // 6 values. ASSERT stops here on a mismatch, before front() and back() could read an empty
        // vector.
        ASSERT_EQ(progress.size(), served.files.size() + 1);
        EXPECT_EQ(progress.front(), 0.0);
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_EQ(progress.back(), 1.0);
    }
    EXPECT_EQ(entriesOf(dir / "Pelto" / "Downloads"), std::vector<std::string>{});
}

TEST_F(PackDownloaderTest, InstallsInPlaceOfTheOldCopyAndReportsBytesDone) {
    std::vector<double> progress;
    const Pack pack = downloader().install("tabby", [&](double value) { progress.push_back(value); });

    EXPECT_EQ(pack.manifest().name, "Tabby 2");
    EXPECT_EQ(Pack::load(packs / "tabby", false).manifest().name, "Tabby 2");
    EXPECT_EQ(snapshot(packs / "tabby"), snapshot(dir / "source" / "tabby"));  // the old-only file is gone
    EXPECT_EQ(entriesOf(downloads), std::vector<std::string>{});

    // A lower bound only, because a file that arrives in several pieces may add reports of its own
    // between the start and its end.
    ASSERT_GE(progress.size(), index.files.size() + 1);
    EXPECT_EQ(progress.front(), 0.0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0);
    // The index has to come first: it names the digests that the file requests are made of.
    EXPECT_EQ(server->requests().front(), "/tabby/index.json");
}

TEST_F(PackDownloaderTest, RunsAtMostFourTransfersStartedInIndexOrder) {
    // Six files are needed: four fill the slots and two wait, which lets the test watch the order
    // in which the waiting ones start.
    ASSERT_EQ(index.files.size(), 6u);
    server->holdFiles();
    std::vector<double> progress;
    std::string outcome;
    // Declared after outcome and progress, so if an ASSERT returns early the jthread joins before
    // the variables it writes to are destroyed.
    std::jthread install([&] { outcome = outcomeOf([&] { downloader(patient).install("tabby", [&](double v) { progress.push_back(v); }); }); });

    ASSERT_TRUE(server->waitForFileRequests(4, 5s));
    EXPECT_FALSE(server->waitForFileRequests(5, 200ms)) << "a fifth transfer started while four were in flight";
    const auto started = server->requests();
    // Four parallel requests may reach the server in any order, hence a set. The first entry is
    // skipped because it is the index request.
    EXPECT_EQ(std::set<std::string>(started.begin() + 1, started.end()),
              (std::set<std::string>{fileRequest(0), fileRequest(1), fileRequest(2), fileRequest(3)}));

    // One finished file frees one slot: releasing file 2 must start file 4, and releasing file 0
    // must then start file 5. Files 1 and 3 stay held, so no other slot opens in between.
    server->release(fileRequest(2));
    ASSERT_TRUE(server->waitForFileRequests(5, 5s));
    EXPECT_EQ(server->requests().back(), fileRequest(4));
    server->release(fileRequest(0));
    ASSERT_TRUE(server->waitForFileRequests(6, 5s));
    EXPECT_EQ(server->requests().back(), fileRequest(5));
    // Files 1, 3, 4 and 5 are still held here; without this the join would wait until they time
    // out and the outcome would be a failure.
    for (std::size_t i = 0; i < index.files.size(); ++i) server->release(fileRequest(i));
    install.join();

    EXPECT_EQ(outcome, "installed");
    EXPECT_EQ(server->mostFilesInFlight(), 4);
    // The report of 0.0 plus one for each of the six files. The held files arrive without further
    // reports in between.
    ASSERT_EQ(progress.size(), 7u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0);
}

// One row of the failure table: breakServer sets up the fault before the install starts and gets
// the true index, so it can aim at a file by number.
struct FailureCase {
    const char* name;
    std::function<void(PackServer&, const PackIndex&)> breakServer;
    // "{path:N}" in the expectation stands for the N-th file's path.
    std::string expected;
    // False marks failures that must be found from the index alone, before a single file is
    // requested.
    bool requestsFiles = true;
};

TEST_F(PackDownloaderTest, EveryFailureLeavesTheOldCopyAndNoStaging) {
    const auto filePath = [](const PackIndex& index, std::size_t i) { return "/tabby/files/" + index.files[i].sha256; };
    // Builds the JSON by hand, so a row can serve an index that PackIndex itself might not write.
    const auto indexWith = [](std::string files) { return R"({"id":"tabby","files":[)" + files + "]}"; };
    // A well-formed digest, so in the rows that use it only the path or the size can be the reason
    // for refusal.
    const std::string digest(64, 'a');
    const std::vector<FailureCase> cases = {
        {"index status", [](PackServer& s, const PackIndex&) { s.inject("/tabby/index.json", PackServer::Fault::withStatus(500)); },
         "badResponse(500)", false},
        {"file status", [&](PackServer& s, const PackIndex& i) { s.inject(filePath(i, 3), PackServer::Fault::withStatus(404)); },
         "badResponse(404)"},
        {"one byte short", [&](PackServer& s, const PackIndex& i) { s.inject(filePath(i, 1), PackServer::Fault::oneByteShort()); },
         "corrupt(\"{path:1}\")"},
        {"one byte over", [&](PackServer& s, const PackIndex& i) { s.inject(filePath(i, 2), PackServer::Fault::withExtraBytes()); },
         "corrupt(\"{path:2}\")"},
        {"endless body", [&](PackServer& s, const PackIndex& i) { s.inject(filePath(i, 0), PackServer::Fault::endlessBody()); },
         "corrupt(\"{path:0}\")"},
        {"wrong digest",
         [&](PackServer& s, const PackIndex& i) {
             // The body has exactly the declared size, so the size check passes and only the
             // digest can reveal the wrong bytes.
             s.inject(filePath(i, 4), PackServer::Fault::withBody(std::string(static_cast<std::size_t>(i.files[4].size), 'x')));
         },
         "corrupt(\"{path:4}\")"},
        {"digest that is no hex",
         [&](PackServer& s, const PackIndex&) {
             // The digest becomes part of the request path, so its form has to be checked before a
             // URL is built from it; the row therefore expects no file request.
             s.inject("/tabby/index.json", PackServer::Fault::withBody(indexWith(
                 R"({"path":"manifest.json","size":3,"sha256":"../../../../../../../../../../../../../../../../../../etc/passwd"})")));
         },
         "corrupt(\"manifest.json\")", false},
        {"hanging file", [&](PackServer& s, const PackIndex& i) { s.inject(filePath(i, 5), PackServer::Fault::hanging()); },
         "transport timedOut"},
        {"hanging index", [](PackServer& s, const PackIndex&) { s.inject("/tabby/index.json", PackServer::Fault::hanging()); },
         "transport timedOut", false},
        {"index not JSON", [](PackServer& s, const PackIndex&) { s.inject("/tabby/index.json", PackServer::Fault::withBody("<html>")); },
         "invalidIndex", false},
        {"endless index", [](PackServer& s, const PackIndex&) { s.inject("/tabby/index.json", PackServer::Fault::endlessBody()); },
         "invalidIndex", false},
        {"index of another pack",
         [&](PackServer& s, const PackIndex& i) {
             // Everything but the id stays valid, which leaves the mismatch with the requested
             // pack as the only cause.
             PackIndex other = i;
             other.id = "calico";
             s.inject("/tabby/index.json", PackServer::Fault::withBody(other.toJSON()));
         },
         "invalidIndex", false},
        {"path leaving the pack",
         [&](PackServer& s, const PackIndex&) {
             s.inject("/tabby/index.json", PackServer::Fault::withBody(indexWith(R"({"path":"../../escape","size":1,"sha256":")" + digest + "\"}")));
         },
         "invalidIndex", false},
        {"path with NUL",
         [&](PackServer& s, const PackIndex&) {
             // Cut at the NUL, as a C string would be, the second path would read "a" and land on
             // the first file.
             s.inject("/tabby/index.json", PackServer::Fault::withBody(indexWith(
                 R"({"path":"a","size":1,"sha256":")" + digest + R"("},{"path":"a\u0000b","size":1,"sha256":")" + digest + "\"}")));
         },
         "invalidIndex", false},
        {"file beyond the cap",
         [&](PackServer& s, const PackIndex&) {
             // The size is 2 to the power of 40, one TiB. The declared number alone must be enough
             // to refuse the pack, since no file may be requested.
             s.inject("/tabby/index.json", PackServer::Fault::withBody(indexWith(R"({"path":"big","size":1099511627776,"sha256":")" + digest + "\"}")));
         },
         "invalidIndex", false},
        {"redirect loop",
         [](PackServer& s, const PackIndex&) { s.inject("/tabby/index.json", PackServer::Fault::redirectTo("/tabby/index.json")); },
         "transport failed", false},
    };

    for (const FailureCase& failure : cases) {
        SCOPED_TRACE(failure.name);
        // A new server for each row keeps one row's fault and request count out of the next. It
        // serves the same tree, which the rows leave as it is.
        PackServer broken(dir / "server");
        failure.breakServer(broken, index);
        const auto started = std::chrono::steady_clock::now();
        const std::string outcome =
            outcomeOf([&] { PackDownloader(broken.baseURL(), packs, fast).install("tabby", [](double) {}); });

        std::string expected = failure.expected;
        // The marker is 8 characters long with a single digit at offset 6, so N can only be 0 to
        // 9. In corrupt("{path:1}") it starts at 9, the digit is at 15, and the whole marker gives
        // way to the path of file 1.
        if (auto at = expected.find("{path:"); at != std::string::npos)
            expected.replace(at, 8, index.files[static_cast<std::size_t>(expected[at + 6] - '0')].path);
        EXPECT_EQ(outcome, expected);
        expectOldCopyAndNoStaging();
        EXPECT_FALSE(fs::exists(dir / "data" / "escape"));
        // Rows that do reach the files assert no count, because how many transfers had started
        // when the fault struck depends on timing.
        if (!failure.requestsFiles) {
            EXPECT_EQ(broken.fileRequestCount(), 0u);
        }
        // Bounds the endless and hanging rows too: a body without end must be cut off, not read
        // until some later limit.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    }
}

TEST_F(PackDownloaderTest, AnInstallEndsAtItsDeadlineHoweverSteadilyTheServerTrickles) {
    const TransferOptions defaults;
    const auto start = std::chrono::steady_clock::now();
    // The allowance is 60 s plus the declared bytes at 8 KiB a second: 0 bytes give 60 s, and 8 *
    // 1024 * 90 bytes add 90 s to make 150 s.
    EXPECT_EQ(defaults.installDeadline(start, 0) - start, 60s);
    EXPECT_EQ(defaults.installDeadline(start, 8 * 1024 * 90) - start, 150s);
    EXPECT_EQ(defaults.installDeadline(start, kMaxPackBytes) - start, 10min) << "minutes, whatever the size";
    // At 8 KiB a second this size would take 2 to the power of 37 seconds, more than a 64-bit
    // count of nanoseconds can hold, and the result must still be the ten-minute cap.
    EXPECT_EQ(defaults.installDeadline(start, std::int64_t{1} << 50) - start, 10min);

    // The trickle keeps well above the low-speed limit, so only the deadline
    // can end it: half a second, with the declared size adding next to nothing.
    TransferOptions shortDeadline = fast;
    shortDeadline.installTime = 500ms;
    shortDeadline.installRate = 1 << 30;
    // Trickles once on the index and once on a file, so the deadline has to hold in both phases of
    // an install.
    for (const std::string& trickling : {std::string("/tabby/index.json"), fileRequest(0)}) {
        SCOPED_TRACE(trickling);
        PackServer slow(dir / "server");
        slow.inject(trickling, PackServer::Fault::trickling());
        EXPECT_EQ(outcomeOf([&] { PackDownloader(slow.baseURL(), packs, shortDeadline).install("tabby", [](double) {}); }),
                  "transport timedOut");
        expectOldCopyAndNoStaging();
    }
}

TEST_F(PackDownloaderTest, ChecksEveryRedirectTargetBeforeFollowingIt) {
    // Reserved for documentation, so off loopback and with nobody there.
    const std::string elsewhere = "http://192.0.2.1:8080";
    // A second copy of the index on the same server gives the one redirect that may be followed a
    // real target.
    testing::writeText(dir / "server" / "mirror" / "tabby" / "index.json", index.toJSON());
    struct Case {
        std::string from;
        std::string to;
        std::string expected;
    };
    // The row that installs must stay last: it replaces the old copy, and the refused rows before
    // it check that this copy is unchanged.
    const std::vector<Case> cases{
        {"/tabby/index.json", elsewhere + "/tabby/index.json", "transport refused"},
        {fileRequest(2), elsewhere + fileRequest(2), "transport refused"},
        {fileRequest(2), "file:///etc/passwd", "transport refused"},
        {"/tabby/index.json", "/mirror/tabby/index.json", "installed"},
    };
    for (const Case& redirect : cases) {
        SCOPED_TRACE(redirect.to);
        PackServer server(dir / "server");
        server.inject(redirect.from, PackServer::Fault::redirectTo(redirect.to));
        EXPECT_EQ(outcomeOf([&] { PackDownloader(server.baseURL(), packs, patient).install("tabby", [](double) {}); }),
                  redirect.expected);
        if (redirect.expected == "installed") {
            // Request 0 is the original index URL, so the followed redirect shows up as request 1.
            EXPECT_EQ(server.requests().at(1), "/mirror/tabby/index.json");
            continue;
        }
        expectOldCopyAndNoStaging();
        const auto requests = server.requests();
        // Exactly one request means that a refused redirect is final and not tried again.
        EXPECT_EQ(std::count(requests.begin(), requests.end(), redirect.from), 1);
    }
}

TEST_F(PackDownloaderTest, RefusesAHostileIdBeforeTouchingDiskOrNetwork) {
    using namespace std::string_literals;
    // The s suffix keeps the full length of "tab\0by"; as a plain C string it would end at the NUL
    // and pass as the harmless id "tab".
    for (const std::string& id : {".."s, "../Packs"s, "tabby/../.."s, ""s, "tab\0by"s}) {
        EXPECT_EQ(outcomeOf([&] { downloader().install(id, [](double) {}); }), "invalidIndex") << id;
    }
    EXPECT_EQ(server->requests(), std::vector<std::string>{});
    // Asks for the folder itself, because entriesOf would also return an empty list for a folder
    // that had been created and left empty.
    EXPECT_FALSE(fs::exists(downloads));
    EXPECT_EQ(snapshot(packs / "tabby"), oldCopy);
}

TEST_F(PackDownloaderTest, RefusesPlainHttpOffLoopbackAndForeignSchemes) {
    // All four must be refused on the URL alone. Names under .invalid are reserved and do not
    // resolve, so an attempt to connect would not end as "refused".
    for (const char* base : {"http://pelto.invalid/packs", "ftp://127.0.0.1/packs", "gopher://localhost/", "not a url"}) {
        EXPECT_EQ(outcomeOf([&] { PackDownloader(base, packs, fast).install("tabby", [](double) {}); }), "transport refused")
            << base;
    }
    // The base decides what a redirect may reach. From plain http on loopback, https elsewhere is
    // fine but plain http elsewhere is not; from an https base, even http on loopback is refused,
    // as is a file URL.
    const TransferPolicy loopback = TransferPolicy::forBase("http://[::1]:8080/");
    EXPECT_NO_THROW(loopback.check("https://mirror.example/tabby/index.json"));
    EXPECT_THROW(loopback.check("http://mirror.example/tabby/index.json"), TransportError);
    EXPECT_THROW(TransferPolicy::forBase("https://packs.example/").check("http://127.0.0.1/x"), TransportError);
    EXPECT_THROW(TransferPolicy::forBase("https://packs.example/").check("file:///etc/passwd"), TransportError);
    EXPECT_EQ(entriesOf(downloads), std::vector<std::string>{});
}

TEST_F(PackDownloaderTest, CancellingStopsTheTransfersInFlight) {
    server->holdFiles();
    std::stop_source stop;
    std::string outcome;
    std::jthread install([&] { outcome = outcomeOf([&] { downloader(patient).install("tabby", [](double) {}, stop.get_token()); }); });
    // Waiting for four requests makes sure that the stop hits transfers already in flight and not
    // an install that has yet to begin.
    ASSERT_TRUE(server->waitForFileRequests(4, 5s));
    const auto cancelled = std::chrono::steady_clock::now();
    stop.request_stop();
    install.join();

    EXPECT_EQ(outcome, "transport cancelled");
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, 2s);  // the held transfers would wait 10 s
    expectOldCopyAndNoStaging();
}

TEST_F(PackDownloaderTest, AStagedPackOfAnotherIdIsRefused) {
    PackFixture impostor(dir / "impostor", "calico");
    impostor.write();
    // The tree is published as "tabby" while the manifest inside says "calico". Index and digests
    // agree with each other, so only reading the staged pack can show the mismatch.
    testing::writePackServerTree(dir / "impostor-server", "tabby", impostor.folder);
    PackServer other(dir / "impostor-server");

    EXPECT_EQ(outcomeOf([&] { PackDownloader(other.baseURL(), packs, fast).install("tabby", [](double) {}); }),
              "invalidIndex");
    expectOldCopyAndNoStaging();
}

TEST_F(PackDownloaderTest, APackWhoseFrameDoesNotDecodeIsRefusedBeforeTheSwap) {
    // The header still reads, so only a full decode finds the fault; the size
    // and digest in the index are honest.
    fs::path frame;
    for (const auto& entry : fs::recursive_directory_iterator(dir / "source" / "tabby"))
        if (entry.path().filename() == "walk.png") frame = entry.path();
    // Without this check a missing walk.png would leave the path empty, and the file_size call
    // below would throw an unrelated error.
    ASSERT_FALSE(frame.empty());
    // Must happen before the server tree is written, so that the index records the size and digest
    // of the shortened file and the transfer itself succeeds.
    fs::resize_file(frame, fs::file_size(frame) / 2);
    testing::writePackServerTree(dir / "truncated-server", "tabby", dir / "source" / "tabby");
    PackServer truncated(dir / "truncated-server");

    const std::string outcome =
        outcomeOf([&] { PackDownloader(truncated.baseURL(), packs, patient).install("tabby", [](double) {}); });
    // Only the start is compared, since the description goes on with details of the image.
    EXPECT_TRUE(outcome.starts_with("pack unreadableImage")) << outcome;
    expectOldCopyAndNoStaging();
}

TEST_F(PackDownloaderTest, ProgressFollowsTheBytesOfAFileStillArriving) {
    // One byte every 50 ms: the file's share grows while it arrives.
    const auto smallest = std::min_element(index.files.begin(), index.files.end(),
                                           [](const auto& a, const auto& b) { return a.size < b.size; });
    // The smallest file is chosen because the time a trickle takes grows with each byte. The
    // distance from begin() turns the iterator into the file's number.
    server->inject(fileRequest(static_cast<std::size_t>(smallest - index.files.begin())), PackServer::Fault::trickling());
    std::vector<double> progress;
    downloader().install("tabby", [&](double value) { progress.push_back(value); });
    // Reports only at the start and after each file would make 7 values for six files. More than 9
    // are required, so at least three must come from bytes still arriving.
    EXPECT_GT(progress.size(), index.files.size() + 3);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0);
}

TEST_F(PackDownloaderTest, MatchesUpperCaseDigestsAndRequestsThemAsWritten) {
    PackIndex upper = index;
    for (std::size_t i = 0; i < upper.files.size(); ++i) {
        // A reference, so the transform below changes the digest inside upper while index keeps
        // the lower-case one.
        std::string& digest = upper.files[i].sha256;
        // Shifts only a to f: 'c' is 99, and 99 - 97 + 65 gives 67, which is 'C'. Digits pass
        // through unchanged.
        std::transform(digest.begin(), digest.end(), digest.begin(), [](char c) { return c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c; });
        // The request repeats the digest as the index spells it, so the file must also exist under
        // its upper-case name.
        fs::copy_file(dir / "server" / "tabby" / "files" / index.files[i].sha256, dir / "server" / "tabby" / "files" / digest,
                      fs::copy_options::skip_existing);
    }
    server->inject("/tabby/index.json", PackServer::Fault::withBody(upper.toJSON()));

    EXPECT_EQ(outcomeOf([&] { downloader().install("tabby", [](double) {}); }), "installed");
    const auto requests = server->requests();
    EXPECT_NE(std::find(requests.begin(), requests.end(), "/tabby/files/" + upper.files[0].sha256), requests.end());
}

TEST_F(PackDownloaderTest, EmptyFilesReportZeroProgressAndNeverOne) {
    PackIndex empty{"tabby", {}};
    for (const char* path : {"manifest.json", "a/empty", "b/empty"}) {
        empty.files.push_back({path, 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"});
    }
    // All three entries carry one digest and so share one URL, which lets this single empty file
    // answer for each of them.
    testing::writeText(dir / "server" / "tabby" / "files" / empty.files[0].sha256, "");
    server->inject("/tabby/index.json", PackServer::Fault::withBody(empty.toJSON()));

    std::vector<double> progress;
    const std::string outcome = outcomeOf([&] { downloader().install("tabby", [&](double v) { progress.push_back(v); }); });
    // The first report and one for each of the three files. With a total of zero bytes there is no
    // fraction to compute, so the value stays 0.0 instead of becoming 0 divided by 0.
    EXPECT_EQ(progress, std::vector<double>(4, 0.0));
    EXPECT_NE(outcome, "installed");  // an empty manifest is no pack
    expectOldCopyAndNoStaging();
}

TEST_F(PackDownloaderTest, TwoInstallsOfOneIdStageApart) {
    server->holdFiles();
    std::string first, second;
    std::jthread a([&] { first = outcomeOf([&] { downloader(patient).install("tabby", [](double) {}); }); });
    std::jthread b([&] { second = outcomeOf([&] { downloader(patient).install("tabby", [](double) {}); }); });
    // Two installs with four transfers each: at eight held requests both are midway, so both
    // staging folders must exist at the same moment.
    ASSERT_TRUE(server->waitForFileRequests(8, 5s));
    std::set<std::string> stagingFolders;
    for (const std::string& name : entriesOf(downloads))
        if (fs::is_directory(downloads / name)) stagingFolders.insert(name);
    EXPECT_EQ(stagingFolders.size(), 2u);
    for (const std::string& name : stagingFolders) EXPECT_TRUE(name.starts_with("tabby-")) << name;
    // Files 4 and 5 may be released before either install asks for them, so this relies on a
    // release also counting for later requests.
    for (std::size_t i = 0; i < index.files.size(); ++i) server->release(fileRequest(i));
    a.join();
    b.join();

    EXPECT_EQ(first, "installed");
    EXPECT_EQ(second, "installed");
    // Whichever install swaps last, the result must be one whole new copy and not a mix of two.
    EXPECT_EQ(snapshot(packs / "tabby"), snapshot(dir / "source" / "tabby"));
    EXPECT_EQ(entriesOf(downloads), std::vector<std::string>{});
}

TEST_F(PackDownloaderTest, InstallsFromAFileBaseWithoutStatusChecks) {
    const std::string base = "file://" + (dir / "server").string();
    // A file transfer has no HTTP status, so a downloader that insisted on 200 would fail here.
    EXPECT_EQ(outcomeOf([&] { PackDownloader(base, packs, fast).install("tabby", [](double) {}); }), "installed");
    EXPECT_EQ(snapshot(packs / "tabby"), snapshot(dir / "source" / "tabby"));
}

}  // namespace
}  // namespace pelto
