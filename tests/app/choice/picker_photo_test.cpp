/*
 * Follows a photo from import to the character and colours it selects, and the colours from there
 * through the colour pickers and previews to the QML section. In most tests the analyser is
 * replaced: each import leaves a promise in `pending`, and finish() answers one of them and
 * delivers the result through the event queue. That makes overlapping, late and failed analyses
 * repeatable. A few tests use the real background work instead and wait for it with waitFor().
 */
#include <functional>

#include <QDeadlineTimer>
#include <QMimeData>
#include <QPromise>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include "app/base/log.hpp"
#include "app/choice/photo_match.hpp"
#include "tests/app/choice/picker_fixture.hpp"
#include "tests/support/image_files.hpp"
#include "tests/support/test_deadlines.hpp"

// Makes the statically linked module known to the engine that SectionView creates.
Q_IMPORT_QML_PLUGIN(Pelto_ChoicePlugin)

namespace pelto::choice {
namespace {

using Signals = std::vector<std::pair<QString, std::map<QString, QString>>>;

const QString kIdleText = QStringLiteral(
    "Choose a photo of your cat or dog, or drag one here. It is processed on this computer, never saved and never "
    "sent anywhere.");

// The whole log expected after one analysis. Comparing against it also proves that no second
// signal was sent.
Signals photoAnalyzed(const char* result) {
    return {{QStringLiteral("photo.analyzed"), {{QStringLiteral("result"), QString::fromLatin1(result)}}}};
}

// An analyser whose results the test hands over, in any order it likes.
class PickerPhotoTest : public PickerStateTest {
protected:
    // One import that the picker is waiting for, with the path it passed on.
    struct Pending {
        std::filesystem::path file;
        std::shared_ptr<QPromise<PhotoOutcome>> promise;
    };

    // Replaces the real analysis before any import is made. Indexes in `pending` follow the order
    // of the imports.
    std::unique_ptr<PickerState> openWithAnalyser() {
        auto picker = open();
        picker->setPhotoAnalyzer([this](const std::filesystem::path& file) {
            auto promise = std::make_shared<QPromise<PhotoOutcome>>();
            // Marks the work as running before its future is handed out; a result can then come at
            // any later time.
            promise->start();
            pending.push_back({file, promise});
            return promise->future();
        });
        return picker;
    }

    // The picker learns of a result through a posted event, so the queue is emptied here and
    // callers can check the state on the next line. For a promise already cancelled the result is
    // dropped by Qt. An index without an import throws.
    void finish(std::size_t index, const PhotoOutcome& outcome) {
        pending.at(index).promise->addResult(outcome);
        pending.at(index).promise->finish();
        QCoreApplication::sendPostedEvents();
    }

    // Variants v1, v2, ... with these main fur colours.
    Pack withFur(const Pack& written, const std::vector<std::string>& primaries) {
        // Takes at most as many colours as the pack has variants; the JSON array would otherwise
        // grow by incomplete entries. Only the first fur colour of each variant changes, and the
        // pack keeps its preview flag when it is loaded again.
        const auto file = written.folder() / "manifest.json";
        nlohmann::json manifest = nlohmann::json::parse(std::ifstream(file));
        for (std::size_t i = 0; i < primaries.size(); ++i) manifest["variants"][i]["furColors"][0] = primaries[i];
        std::ofstream(file) << manifest.dump();
        return Pack::load(written.folder(), written.isPreview());
    }

    // Grows over a whole test, so a test that opens several pickers clears it to start again from
    // index 0.
    std::vector<Pending> pending;
};

const PhotoAnalysis kBlackCat{Species::cat, {{30, 30, 30}, {70, 70, 70}}};
// The first colour is exactly #C87832, the value several tests give to v3, while the black cat
// above lies nearest to #282828, given to v2.
const PhotoAnalysis kGingerCat{Species::cat, {{200, 120, 50}, {150, 80, 30}}};

TEST_F(PickerPhotoTest, AMatchPrefersAPackThatRecoloursAndTheNearestVariant) {
    const Pack plain = pack("plain", Species::cat, 2);
    // Light, dark and ginger. The photo's 30, 30, 30 is only 10 per channel away from #282828 (40,
    // 40, 40), so v2 must win.
    const Pack colours = withFur(recolourable("colours", 3), {"#E0E0E0", "#282828", "#C87832"});
    const Pack friendly = recolourable("friendly", 1);
    const Pack dogs = recolourable("dogs", 1, Species::dog);
    const Pack preview = recolourable("preview", 1, Species::cat, true);
    const std::vector<RGB> black{{30, 30, 30}, {70, 70, 70}};

    const std::vector<Pack> catalogue{plain, colours, dogs};
    // The plain cat comes first in the list, so choosing "colours" shows that recolouring counts
    // for more than position.
    const auto match = matchPhoto(Species::cat, black, catalogue, std::nullopt);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->pack->id(), "colours");
    EXPECT_EQ(match->variant->id, "v2");
    const FurPalette photo = *FurPalette::fromDominant(black);
    // The photo's colours are not taken as they come but aligned with the palette of the variant
    // they will replace.
    EXPECT_EQ(match->fur, photo.aligned(colours.furPalette(*match->variant)));

    struct Case {
        const char* name;
        Species species;
        std::vector<RGB> colors;
        std::vector<Pack> packs;
        std::optional<std::string> friendPack;
        std::optional<std::string> matched;
    };
    // Finding no match is an ordinary result: the species is absent, its only pack belongs to the
    // friend, or the photo gave no colours. With the friend's pack left out, a plain pack is
    // accepted although it cannot take the colours.
    const std::vector<Case> cases{
        {"only a plain pack: no palette", Species::cat, black, {plain}, std::nullopt, "plain"},
        {"a dog with only cats", Species::dog, black, {plain, colours}, std::nullopt, std::nullopt},
        {"the friend's pack is the only cat", Species::cat, black, {friendly, dogs}, "friendly", std::nullopt},
        {"the friend's pack is left out", Species::cat, black, {friendly, plain}, "friendly", "plain"},
        {"no colours", Species::cat, {}, {colours}, std::nullopt, std::nullopt},
        {"a preview pack counts", Species::cat, black, {plain, preview}, std::nullopt, "preview"},
    };
    for (const Case& c : cases) {
        const auto found = matchPhoto(c.species, c.colors, c.packs, c.friendPack);
        EXPECT_EQ(found ? std::optional(found->pack->id()) : std::nullopt, c.matched) << c.name;
        // A pack that cannot be recoloured must come without a palette, or the picker would hold
        // colours it cannot apply.
        if (found && !found->pack->supportsRecolor()) {
            EXPECT_EQ(found->fur, std::nullopt) << c.name;
        }
    }
}

TEST_F(PickerPhotoTest, ColourPickerColoursBecomeWholeSRGBValues) {
    EXPECT_EQ(rgbOf(QColor(200, 120, 50)), (RGB{200, 120, 50}));
    // A colour held as hue, saturation and value must be converted first, not read channel by
    // channel.
    EXPECT_EQ(rgbOf(QColor::fromHsv(0, 255, 255)), (RGB{255, 0, 0}));
    // Beyond the sRGB range each channel is clamped; 127.5 rounds up.
    EXPECT_EQ(rgbOf(QColor::fromRgbF(1.5F, -0.25F, 0.5F)), (RGB{255, 0, 128}));
    // An invalid QColor has no value to convert and must not turn into black.
    EXPECT_EQ(rgbOf(QColor()), std::nullopt);
}

TEST_F(PickerPhotoTest, EachStatusHasItsText) {
    // The second argument is the name of the matched variant, so the other states pass an empty
    // one.
    EXPECT_EQ(photoStatusText(PhotoStatus::idle, ""), kIdleText);
    EXPECT_EQ(photoStatusText(PhotoStatus::analyzing, ""), QStringLiteral("Reading the fur colors…"));
    EXPECT_EQ(photoStatusText(PhotoStatus::failed, ""), "That photo couldn't be read. Try another image file.");
    EXPECT_EQ(photoStatusText(PhotoStatus::waitlisted, ""), "Thanks, your interest has been noted.");
    EXPECT_EQ(photoStatusText(PhotoStatus::matched, "Ginger"),
              "Colors taken from the photo, based on the Ginger variant. If they look off, adjust them with the "
              "color pickers.");
    EXPECT_TRUE(photoStatusText(PhotoStatus::notAPet, "").startsWith("Sorry, no cat or dog was found in this photo"));
    // Dogs are shown, but no dog recogniser ships: the words promise none.
    for (const auto status : {PhotoStatus::idle, PhotoStatus::notAPet}) {
        const QString text = photoStatusText(status, "", Species::dog);
        EXPECT_FALSE(text.contains("dog was") || text.contains("cat or dog")) << text.toStdString();
        EXPECT_TRUE(text.contains("Dogs are not matched from photos yet.")) << text.toStdString();
    }
}

TEST_F(PickerPhotoTest, AMatchedPhotoSelectsTheCharacterAndItsColours) {
    // The plain pack is at index 0 and the recolourable one at index 1, where the palette is
    // looked up further down.
    model.packList = {pack("plain"), withFur(recolourable("colours", 3), {"#E0E0E0", "#282828", "#C87832"})};
    const auto picker = openWithAnalyser();
    EXPECT_TRUE(picker->showsPhotoSection());
    EXPECT_EQ(picker->photoStatusText(), kIdleText);

    picker->importPhoto("/photos/cat.jpg");
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].file, "/photos/cat.jpg");
    EXPECT_TRUE(picker->isAnalyzingPhoto());
    EXPECT_EQ(picker->photoStatusText(), QStringLiteral("Reading the fur colors…"));

    // The photo's main colour equals that of v3, so the third variant is expected and not the
    // first of the pack.
    finish(0, kGingerCat);
    EXPECT_EQ(picker->selectedID(), "colours/v3");
    EXPECT_TRUE(picker->fur().has_value());
    EXPECT_TRUE(picker->hasFur());
    EXPECT_EQ(picker->photoStatus(), PhotoStatus::matched);
    // The text uses the variant's display name, "Variant 3", and not its id.
    EXPECT_EQ(picker->photoStatusText(), photoStatusText(PhotoStatus::matched, "Variant 3"));
    EXPECT_EQ(model.signalsSent, photoAnalyzed("matched"));

    // Another card sets the prompt back; a recolourable one keeps the colours.
    const FurPalette matched = *picker->fur();
    // The colours kept are the photo's, aligned anew with v1. The expected value is built from the
    // copy taken above, since the picker's own palette changes with the selection.
    picker->selectChoiceID("colours/v1");
    EXPECT_EQ(picker->photoStatusText(), kIdleText);
    EXPECT_EQ(picker->fur(), matched.aligned(model.packList[1].furPalette(*picker->selectedVariant())));
    // A plain pack cannot show other colours, so the palette is dropped and the colour row goes
    // with it.
    picker->selectChoiceID("plain/v1");
    EXPECT_EQ(picker->fur(), std::nullopt);
    EXPECT_FALSE(picker->showsColorRow());
}

TEST_F(PickerPhotoTest, FailuresEndInTheirOwnStatusAndSignal) {
    model.packList = {recolourable("cats", 1)};
    struct Case {
        const char* name;
        PhotoOutcome outcome;
        PhotoStatus status;
        const char* result;
    };
    // Only a photo without a cat or dog leads to the waitlist. The last two rows are analyses that
    // succeeded but match no pack, and they count as failed.
    const std::vector<Case> cases{
        {"no cat or dog", PhotoError::notACatOrDog(), PhotoStatus::notAPet, "notAPet"},
        {"unreadable", PhotoError::unreadable(), PhotoStatus::failed, "failed"},
        {"the recogniser failed", PhotoFailure{"cascade missing"}, PhotoStatus::failed, "failed"},
        {"a dog with only cat packs", PhotoAnalysis{Species::dog, {{90, 60, 30}}}, PhotoStatus::failed, "failed"},
        {"no fur colours", PhotoAnalysis{Species::cat, {}}, PhotoStatus::failed, "failed"},
    };
    for (const Case& c : cases) {
        model.signalsSent.clear();
        // Each round opens a new picker, and finish(0) must mean this round's import.
        pending.clear();
        const auto picker = openWithAnalyser();
        // Created after the picker, so only lines written by the import are counted.
        LogCapture log;
        picker->importPhoto("photo.png");
        finish(0, c.outcome);
        EXPECT_EQ(picker->photoStatus(), c.status) << c.name;
        EXPECT_EQ(picker->showsWaitlist(), c.status == PhotoStatus::notAPet) << c.name;
        EXPECT_EQ(picker->selectedID(), std::nullopt) << c.name;
        EXPECT_EQ(model.signalsSent, photoAnalyzed(c.result)) << c.name;
        // A recogniser that breaks is worth a log line; a photo that cannot be used is not.
        EXPECT_EQ(log.lines().size(), std::holds_alternative<PhotoFailure>(c.outcome) ? 1u : 0u) << c.name;
    }
}

TEST_F(PickerPhotoTest, ThePetWaitlistThanksAndSendsItsSignal) {
    model.packList = {recolourable("cats", 1)};
    const auto picker = openWithAnalyser();
    picker->importPhoto("landscape.jpg");
    finish(0, PhotoError::notACatOrDog());
    // Drops the signal of the analysis so that the waitlist's own is the only one left to compare.
    model.signalsSent.clear();
    picker->joinWaitlist();
    EXPECT_EQ(picker->photoStatus(), PhotoStatus::waitlisted);
    EXPECT_FALSE(picker->showsWaitlist());
    EXPECT_EQ(picker->photoStatusText(), "Thanks, your interest has been noted.");
    EXPECT_EQ(model.signalsSent, (Signals{{QStringLiteral("waitlist.otherAnimal"), {}}}));
}

TEST_F(PickerPhotoTest, OnlyTheLatestImportApplies) {
    model.packList = {withFur(recolourable("colours", 3), {"#E0E0E0", "#282828", "#C87832"})};
    const auto picker = openWithAnalyser();

    // The older photo finishes last and changes nothing.
    picker->importPhoto("first.jpg");
    picker->importPhoto("second.jpg");
    EXPECT_TRUE(pending[0].promise->isCanceled()) << "the older analysis is told to stop";
    EXPECT_FALSE(pending[1].promise->isCanceled());
    // The newer photo is answered first and selects v3. The black cat that follows would select v2
    // if it were still listened to.
    finish(1, kGingerCat);
    finish(0, kBlackCat);
    EXPECT_EQ(picker->selectedID(), "colours/v3");
    // One signal for two imports: the replaced photo is not reported either.
    EXPECT_EQ(model.signalsSent, photoAnalyzed("matched"));

    // The older photo finishes first: it is dropped and the newer one still
    // counts as running.
    picker->importPhoto("third.jpg");
    picker->importPhoto("fourth.jpg");
    // The entries of the first two imports are still in `pending`, so the third photo has index 2
    // and the fourth index 3.
    finish(2, kBlackCat);
    EXPECT_TRUE(picker->isAnalyzingPhoto());
    EXPECT_EQ(picker->selectedID(), "colours/v3");
    // A photo without a pet changes the status but leaves the selection of the earlier match
    // alone.
    finish(3, PhotoError::notACatOrDog());
    EXPECT_EQ(picker->photoStatus(), PhotoStatus::notAPet);
    EXPECT_EQ(picker->selectedID(), "colours/v3");
}

TEST_F(PickerPhotoTest, AResultAfterTheWindowClosedGoesNowhere) {
    model.packList = {recolourable("cats", 1)};
    auto picker = openWithAnalyser();
    picker->importPhoto("cat.jpg");
    // Destroying the picker cancels the analysis. The result that follows must not reach the
    // destroyed object or send a signal.
    picker.reset();
    EXPECT_TRUE(pending[0].promise->isCanceled());
    finish(0, kGingerCat);
    EXPECT_TRUE(model.signalsSent.empty());
}

TEST_F(PickerPhotoTest, ADropImportsItsFirstFileAndTheLaunchPhotoImportsAtOnce) {
    model.packList = {recolourable("cats", 1)};
    model.photo = "/photos/launch.jpg";
    const auto picker = openWithAnalyser();
    // The photo named at launch is taken from the model here and needs no action by the user.
    picker->resumePendingChoice();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].file, "/photos/launch.jpg");

    // An empty drop is refused and starts nothing, so the one import so far is still the only one.
    EXPECT_FALSE(picker->handleDrop({}));
    EXPECT_EQ(pending.size(), 1u);
    EXPECT_TRUE(picker->handleDrop({QUrl::fromLocalFile("/photos/a.png"), QUrl::fromLocalFile("/photos/b.png"),
                                    QUrl::fromLocalFile("/photos/c.png")}));
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[1].file, "/photos/a.png");
    // A link from a browser is no local file: it fails like an unreadable one.
    EXPECT_TRUE(picker->handleDrop({QUrl("https://example.org/cat.jpg")}));
    // The analyser is asked even so, with an empty path, so that the failure takes the usual way
    // through status and signal.
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[2].file, "");
}

// The dialogs are the window's; the state asks for them and takes only what
// the user chose. A dialog that never answers (cancelled) changes nothing.
TEST_F(PickerPhotoTest, TheDialogsHandOnOnlyWhatWasChosen) {
    model.packList = {withFur(recolourable("colours", 2), {"#C08040", "#282828"})};
    const auto picker = openWithAnalyser();
    // The fake dialogs store the callbacks they are given; the test calls one later to play the
    // user's choice, or never, to play a cancelled dialog.
    std::function<void(const std::filesystem::path&)> photoChosen;
    std::function<void(const QColor&)> colorChosen;
    QString asked;
    // The first function asks for a photo and the second for a colour, starting from the colour
    // shown now. Each must only pass on its answer.
    picker->setDialogs({[&](auto chosen) { photoChosen = std::move(chosen); },
                        [&](const QColor& initial, const QString& title, auto chosen) {
                            asked = title + " " + initial.name();
                            colorChosen = std::move(chosen);
                        }});
    picker->chooseFurColor(0);
    EXPECT_FALSE(colorChosen) << "no variant selected: no colour to edit";
    picker->selectChoiceID("colours/v1");
    picker->chooseFurColor(1);
    EXPECT_EQ(asked, "Second color " + picker->secondaryColor().name());
    picker->chooseFurColor(0);
    // QColor::name() writes hex digits in lower case, hence #c08040 for the #C08040 of the
    // manifest.
    EXPECT_EQ(asked, "Main color #c08040");
    EXPECT_FALSE(picker->hasFur()) << "an open dialog changes nothing";
    // The callback held now is that of the last request, for colour 0, so it is the main colour
    // that changes.
    colorChosen(QColor(0x33, 0x66, 0xCC));
    EXPECT_EQ(picker->primaryColor(), QColor(0x33, 0x66, 0xCC));

    picker->choosePhoto();
    EXPECT_TRUE(pending.empty()) << "an open dialog changes nothing";
    // The path reaches the analyser byte for byte, even where its name is not valid UTF-8.
    photoChosen("/photos/caf\xe9.jpg");
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].file, "/photos/caf\xe9.jpg");
}

TEST_F(PickerPhotoTest, TheColourPickersEditACopyOfTheVariantsColours) {
    model.packList = {withFur(recolourable("colours", 2), {"#C08040", "#282828"}), pack("plain")};
    const auto picker = openWithAnalyser();
    EXPECT_FALSE(picker->primaryColor().isValid()) << "no selection yet";
    // Without a variant there is no palette to copy, so the edit is ignored.
    picker->setPrimaryColor(QColor(1, 2, 3));
    EXPECT_FALSE(picker->hasFur());

    picker->selectChoiceID("colours/v1");
    EXPECT_TRUE(picker->showsColorRow());
    EXPECT_EQ(picker->primaryColor(), QColor(0xC0, 0x80, 0x40));
    // Writing back the colour already shown must not create a palette of the user's own; otherwise
    // a control that merely echoes its value would count as an edit.
    picker->setPrimaryColor(QColor(0xC0, 0x80, 0x40));
    EXPECT_FALSE(picker->hasFur()) << "the same colour changes nothing";
    picker->setSecondaryColor(QColor());
    EXPECT_FALSE(picker->hasFur()) << "a colour that is not valid is ignored";

    // The first real edit copies both colours of the variant and replaces one, so the main colour
    // is still the variant's.
    picker->setSecondaryColor(QColor(10, 20, 30));
    const FurPalette reference = model.packList[0].furPalette(*picker->selectedVariant());
    EXPECT_EQ(picker->fur(), (FurPalette{reference.primary, {10, 20, 30}}));
    EXPECT_EQ(picker->secondaryColor(), QColor(10, 20, 30));
    // Restoring discards the copy, and the colours shown are the variant's again.
    picker->restoreOriginalColors();
    EXPECT_FALSE(picker->hasFur());
    EXPECT_EQ(picker->secondaryColor(), colorOf(reference.secondary));
}

TEST_F(PickerPhotoTest, ThePhotoSectionNeedsARecolourablePackAndTheFirstSlot) {
    model.packList = {pack("plain"), pack("other")};
    // Two packs are listed, but neither can take colours from a photo.
    EXPECT_FALSE(open()->showsPhotoSection());
    model.packList.push_back(recolourable("colours", 1));
    model.pets = true;
    const auto picker = open();
    EXPECT_TRUE(picker->showsPhotoSection());
    // The section belongs to the first pet's slot, so switching to the friend hides it although
    // the packs are the same.
    picker->setSlot(PickerState::Slot::friend_);
    EXPECT_FALSE(picker->showsPhotoSection());
}

// Work on the thread pool reports back through the event loop.
bool waitFor(const std::function<bool()>& condition) {
    QDeadlineTimer deadline(pelto::testing::reactionDeadline());
    while (!condition() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Asked once more after the loop, so a condition met just as the time ran out still counts.
    return condition();
}

TEST_F(PickerPhotoTest, PreviewCellsFitTheFrameInWholeStepsWhenEnlarged) {
    // Height is the limit in these cases: 76 / 30 = 2.53 is cut to 2 and 76 / 8 = 9.5 to 9, so
    // enlarged pixels stay equal in size. A frame that is too large shrinks by the exact fraction,
    // 76 / 150, and one that just fits stays at 1.
    EXPECT_DOUBLE_EQ(previewCellScale(40, 30), 2);
    EXPECT_DOUBLE_EQ(previewCellScale(200, 150), 76.0 / 150);
    EXPECT_DOUBLE_EQ(previewCellScale(130, 76), 1);
    EXPECT_DOUBLE_EQ(previewCellScale(8, 8), 9);
}

TEST_F(PickerPhotoTest, ThePreviewsShowTheVariantPlainAndInTheChosenColours) {
    model.packList = {recolourable("colours", 2)};
    // The pet the user already has gives the picker its selection, so previews load without a card
    // being chosen.
    model.main = PickerModel::Character{model.packList[0], "v1", std::nullopt};
    const auto picker = open();
    // The clips are prepared in the background, so there is nothing to compare until loading has
    // ended.
    ASSERT_TRUE(waitFor([&] { return !picker->arePreviewsLoading(); }));
    const auto plain = picker->plainClip();
    ASSERT_TRUE(plain.has_value());
    EXPECT_FALSE(plain->frames.empty());
    EXPECT_FALSE(picker->recoloredClip().has_value());
    EXPECT_TRUE(picker->recoloredPreview().isValid()) << "the right cell shows the plain clip";
    // The same scale as an 8 x 8 frame gets in the test above.
    EXPECT_DOUBLE_EQ(picker->previewScale(), 9);

    picker->setPrimaryColor(QColor(20, 200, 40));
    ASSERT_TRUE(waitFor([&] { return !picker->arePreviewsLoading(); }));
    ASSERT_TRUE(picker->recoloredClip().has_value());
    // Compares the frames themselves and not the pointers to them, which would differ even if no
    // colour had changed.
    EXPECT_NE(*picker->recoloredClip()->frames.front(), *plain->frames.front());

    // Going back needs no wait, because the plain clip is already there and the recoloured one is
    // just dropped.
    picker->restoreOriginalColors();
    EXPECT_FALSE(picker->recoloredClip().has_value());

    // Back on a choice seen before, its plain clip is there at once.
    picker->selectChoiceID("colours/v2");
    ASSERT_TRUE(waitFor([&] { return !picker->arePreviewsLoading(); }));
    picker->selectChoiceID("colours/v1");
    EXPECT_FALSE(picker->arePreviewsLoading());
    EXPECT_TRUE(picker->plainClip().has_value());
}

TEST_F(PickerPhotoTest, TheRealAnalysisRunsInTheBackgroundAndFindsNoPetInALandscape) {
    model.packList = {recolourable("cats", 1)};
    // Blue above and, from row 200 down, green: flat areas without any shape of an animal.
    pelto::testing::RgbaImage landscape(400, 300, {90, 150, 220, 255});
    landscape.fill(0, 200, 400, 100, {60, 120, 40, 255});
    pelto::testing::writePng(dir / "landscape.png", landscape);
    // Opened without a replacement analyser, so the picker's own analysis reads the file.
    const auto picker = open();
    picker->importPhoto(dir / "landscape.png");
    ASSERT_TRUE(waitFor([&] { return !picker->isAnalyzingPhoto(); }));
    EXPECT_EQ(picker->photoStatus(), PhotoStatus::notAPet);
    EXPECT_EQ(model.signalsSent, photoAnalyzed("notAPet"));
}

// The photo section drawn over a picker state, in a window of its own.
class SectionView {
public:
    // The picker must outlive the section, which keeps a pointer to it.
    explicit SectionView(PickerState& picker) {
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine_, QUrl(QStringLiteral("qrc:/qt/qml/Pelto/Choice/PhotoSection.qml")));
        root_.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{QStringLiteral("picker"), QVariant::fromValue(&picker)}})));
        // An ASSERT cannot be used in a constructor, as it returns a value. The failure is
        // recorded, and item() copes with a missing root.
        EXPECT_TRUE(root_) << component.errorString().toStdString();
        if (!root_) return;
        // Events sent to the window find the section only through this parent. The window itself
        // need not be shown, since an item's visibility depends on its parent items.
        root_->setParentItem(window_.contentItem());
        root_->setWidth(320);
        window_.resize(340, 480);
    }

    QQuickItem* item(const char* name) const { return root_ ? root_->findChild<QQuickItem*>(name) : nullptr; }
    bool shows(const char* name) const {
        const QQuickItem* found = item(name);
        return found && found->isVisible();
    }
    QString text(const char* name) const { return item(name) ? item(name)->property("text").toString() : QString(); }
    // Emits a button's clicked, as a press and release over it would.
    void click(const char* name) const { QMetaObject::invokeMethod(item(name), "clicked"); }

    // A drag of `urls` from another program enters the section, and is dropped
    // when asked; true when the section accepted the drop.
    bool drag(const QList<QUrl>& urls, bool drop) {
        // May live on the stack because sendEvent() returns only after the event has been handled.
        QMimeData data;
        data.setUrls(urls);
        // A point just inside the drop area, turned into the window's coordinates, which the drag
        // events use.
        const QPoint inside = item("photoDrop")->mapToScene({20, 20}).toPoint();
        QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Enter, move and drop come in the order of a real drag: the drop area has to take up the
        // drag on entering before a drop can reach it.
        QCoreApplication::sendEvent(&window_, &enter);
        QDragMoveEvent move(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window_, &move);
        // Returning here leaves the drag hovering over the section, so its outline can be checked.
        if (!drop) return false;
        QDropEvent dropped(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window_, &dropped);
        return dropped.isAccepted();
    }

private:
    // Declared so that the section is destroyed first, then its window, and the engine last.
    QQmlEngine engine_;
    QQuickWindow window_;
    std::unique_ptr<QQuickItem> root_;
};

TEST_F(PickerPhotoTest, TheSectionShowsWhatTheStateSaysAndTakesADrop) {
    model.packList = {withFur(recolourable("colours", 2), {"#C08040", "#282828"})};
    // With a current character the previews and the colour row are visible from the start.
    model.main = PickerModel::Character{model.packList[0], "v1", std::nullopt};
    const auto picker = openWithAnalyser();
    SectionView view(*picker);
    EXPECT_EQ(view.text("photoTitle"), "Match colors from a photo (optional)");
    EXPECT_EQ(view.text("photoStatus"), kIdleText);
    EXPECT_TRUE(view.item("choosePhoto")->isEnabled());
    EXPECT_FALSE(view.shows("photoProgress"));
    EXPECT_FALSE(view.shows("joinWaitlist"));
    EXPECT_TRUE(view.shows("photoPreviews"));
    EXPECT_TRUE(view.shows("colorRow"));
    EXPECT_FALSE(view.shows("restoreColors"));

    // Hovering outlines the section; the drop analyses the first file only.
    view.drag({QUrl::fromLocalFile("/photos/a.jpg"), QUrl::fromLocalFile("/photos/b.jpg")}, false);
    // `border` is an object of its own inside the item, so its width is read in two steps: 2 while
    // a drag hovers, 0 once it has been dropped.
    EXPECT_EQ(view.item("dropOutline")->property("border").value<QObject*>()->property("width").toInt(), 2);
    EXPECT_TRUE(view.drag({QUrl::fromLocalFile("/photos/a.jpg"), QUrl::fromLocalFile("/photos/b.jpg")}, true));
    EXPECT_EQ(view.item("dropOutline")->property("border").value<QObject*>()->property("width").toInt(), 0);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].file, "/photos/a.jpg");
    EXPECT_FALSE(view.item("choosePhoto")->isEnabled()) << "no second photo from the dialog while one is read";
    EXPECT_TRUE(view.shows("photoProgress"));
    EXPECT_EQ(view.text("photoStatus"), QStringLiteral("Reading the fur colors…"));

    // finish() delivers the result at once, so the section's bindings have followed by the next
    // line.
    finish(0, PhotoError::notACatOrDog());
    EXPECT_TRUE(view.item("choosePhoto")->isEnabled());
    EXPECT_FALSE(view.shows("photoProgress"));
    ASSERT_TRUE(view.shows("joinWaitlist"));
    view.click("joinWaitlist");
    EXPECT_EQ(view.text("photoStatus"), "Thanks, your interest has been noted.");
    EXPECT_FALSE(view.shows("joinWaitlist"));

    // The restore button appears only once the user has colours of their own, and using it removes
    // both the colours and the button.
    picker->setPrimaryColor(QColor(10, 200, 30));
    ASSERT_TRUE(view.shows("restoreColors"));
    view.click("restoreColors");
    EXPECT_FALSE(picker->hasFur());
    EXPECT_FALSE(view.shows("restoreColors"));
}

}  // namespace
}  // namespace pelto::choice
