// A downloaded character whose frames no longer decode is not counted as
// installed: the catalogue goes back to offering its download.

#include <gtest/gtest.h>

#include <filesystem>

#include <QUrl>

#include "app/base/log.hpp"
#include "tests/app/shell/event_wait.hpp"
#include "tests/app/shell/stage_model_fixture.hpp"

namespace pelto::shell {
namespace {

namespace fs = std::filesystem;
using testing::StageModelFixture;

const std::string kBengal = "realistic-cats-bengal";

// Looks the pack up afresh on each call, because an install or a failed start changes the entry.
// The reference points into the model's list, so do not keep it across such a change. An unknown
// id throws and ends the test.
const Pack& entry(AppModel& model, const std::string& id) {
    for (const Pack& pack : model.packs())
        if (pack.id() == id) return pack;
    throw std::logic_error("no catalogue entry for " + id);
}

// Runs the event loop for up to a minute until the download reports back, then returns a copy that
// does not depend on the model's list.
Pack install(AppModel& model, const Pack& preview) {
    std::optional<InstallOutcome> outcome;
    model.catalogue().installPack(preview, {}, [&](const InstallOutcome& done) { outcome = done; });
    EXPECT_TRUE(testing::runEventsUntil([&] { return outcome.has_value(); }, std::chrono::seconds(60)));
    EXPECT_TRUE(outcome && outcome->pack);
    return *outcome->pack;
}

TEST(BrokenDownload, ADownloadedPackThatCannotStartIsOfferedForDownloadAgain) {
    const fs::path share(PELTO_SHARE_DIR);
    const QString server = QUrl::fromLocalFile(QString::fromStdString((share / "pack-server").string())).toString();
    auto packs = StageModelFixture::bundledPacks();
    packs.push_back(Pack::load(share / "Previews" / kBengal, true));
    StageModelFixture fixture("", {{"debugPacksURL", server.toStdString()}}, packs);
    fs::create_directories(fixture.dir / "share" / "Previews");
    // The fixture's own share folder gets the preview too, the entry the catalogue must be able to
    // offer again.
    fs::copy(share / "Previews" / kBengal, fixture.dir / "share" / "Previews" / kBengal, fs::copy_options::recursive);
    AppModel& model = *fixture;

    const Pack installed = install(model, entry(model, kBengal));
    ASSERT_FALSE(entry(model, kBengal).isPreview());
    // Damaged on disk after the install: each frame keeps only its header.
    for (const auto& file : fs::recursive_directory_iterator(installed.folder())) {
        // A PNG starts with an 8-byte signature and a 25-byte IHDR chunk, 33 bytes in all. The
        // files remain and still state their size, but hold no pixels.
        if (file.is_regular_file() && file.path().extension() == ".png") fs::resize_file(file.path(), 33);
    }

    LogCapture log;
    EXPECT_FALSE(model.session().chooseCharacter({installed, "gold", std::nullopt}));
    EXPECT_TRUE(entry(model, kBengal).isPreview()) << "offered for download again";

    // The second install has to replace the damaged frames, or the same choice would fail again
    // below.
    const Pack again = install(model, entry(model, kBengal));
    EXPECT_FALSE(entry(model, kBengal).isPreview());
    EXPECT_TRUE(model.session().chooseCharacter({again, "gold", std::nullopt}));
}

}  // namespace
}  // namespace pelto::shell
