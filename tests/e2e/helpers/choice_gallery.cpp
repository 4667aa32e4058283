// Shows the character-choice kit as the picker will: the photo backdrop, the
// kit's pieces, a character grid and a caption, in a window sized by the
// window rule. Once every entrance has finished it prints one line per card,
//     card <id> <preview clips> <x> <y> <w> <h>
// (the card's rectangle in the window), optionally saves two pictures half a
// second apart, and quits.
//
//     pelto-test-choice-gallery [--species cat|dog] [--selected ID] [--grab PREFIX]
//
// --grab writes PREFIX-a.png after the entrances and PREFIX-b.png 0.5 s later.
#include <cstdio>
#include <iostream>
#include <optional>
#include <vector>

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include "app/base/resources.hpp"
#include "app/choice/cat_choice.hpp"
#include "app/choice/cat_grid_model.hpp"
#include "app/choice/sprite_preview.hpp"
#include "app/choice/window_size.hpp"
#include "app/shell/pack_discovery.hpp"

// Makes a static build link the plugin, without which the QML import would not find its types. It
// names a global symbol and so stays outside the namespaces.
Q_IMPORT_QML_PLUGIN(Pelto_ChoicePlugin)

namespace {

using namespace pelto;
using namespace pelto::choice;

// An empty selection means that no card is selected, and an empty prefix that no pictures are
// saved.
struct Options {
    Species species = Species::cat;
    QString selected;
    QString grabPrefix;
};

std::optional<Options> parseOptions(const QCoreApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription("Shows the character-choice views and reports where the cards are.");
    parser.addHelpOption();
    parser.addOption({"species", "The species on show: cat or dog.", "species", "cat"});
    parser.addOption({"selected", "The id of the selected choice, pack/variant.", "id"});
    parser.addOption({"grab", "Save PREFIX-a.png and PREFIX-b.png.", "prefix"});
    // Ends the process by itself on --help or an unknown option, so the caller only has to deal
    // with an unknown species.
    parser.process(app);
    Options options;
    const auto species = parseEnum<Species>(parser.value("species").toStdString());
    if (!species) {
        std::cerr << "pelto-test-choice-gallery: unknown species " << parser.value("species").toStdString() << "\n";
        return std::nullopt;
    }
    options.species = *species;
    options.selected = parser.value("selected");
    options.grabPrefix = parser.value("grab");
    return options;
}

// Every item drawn under `root`. Views parent their delegates visually only, so
// QObject's children miss them.
void collect(QQuickItem* item, std::vector<QQuickItem*>& items) {
    // Parents go in before their children, so a search through the list meets an outer item before
    // those inside it.
    items.push_back(item);
    for (auto* child : item->childItems()) collect(child, items);
}

std::vector<QQuickItem*> visualItems(QQuickItem* root) {
    std::vector<QQuickItem*> items;
    collect(root, items);
    return items;
}

QQuickItem* findItem(QQuickItem* root, const QString& name) {
    for (auto* item : visualItems(root)) {
        if (item->objectName() == name) return item;
    }
    // Null is an ordinary result: callers take a card that is not found as one not on show.
    return nullptr;
}

bool entrancesDone(QQuickItem* root) {
    for (auto* item : visualItems(root)) {
        // Items without this property give an invalid value and are passed over. Those whose
        // isVisible is false or absent do not hold things up either, as their entrance may never
        // run.
        const QVariant progress = item->property("progress");
        if (progress.isValid() && item->property("isVisible").toBool() && progress.toDouble() < 1.0) return false;
    }
    return true;
}

// Whether every card on show has its preview poses read.
bool previewsRead(QQuickItem* root, const CatGridModel& grid) {
    for (const auto& choice : grid.choices()) {
        const QString id = QString::fromStdString(choice.id());
        // Choices without a card in the scene are not waited for, since their poses may never be
        // asked for.
        if (findItem(root, "card:" + id) && !grid.hasReadPoses(id)) return false;
    }
    return true;
}

void printCards(QQuickItem* root, CatGridModel& grid) {
    for (const auto& choice : grid.choices()) {
        const QString id = QString::fromStdString(choice.id());
        auto* card = findItem(root, "card:" + id);
        if (!card) continue;
        // An item's own position is relative to its parent, so the rectangle is mapped to the
        // scene to get window coordinates.
        const QRectF box = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
        // The poses are dereferenced unchecked, which relies on previewsRead having held for the
        // cards on show.
        std::printf("card %s %zu %.0f %.0f %.0f %.0f\n", choice.id().c_str(), grid.poses(id)->size(), box.x(), box.y(),
                    box.width(), box.height());
    }
    // Output to a pipe is buffered in blocks; flushing lets a reading test have the lines while
    // the window is still up.
    std::fflush(stdout);
}

bool save(QQuickView& view, const QString& file) {
    const QImage picture = view.grabWindow();
    if (picture.isNull() || !picture.save(file)) {
        std::cerr << "pelto-test-choice-gallery: cannot write " << file.toStdString() << "\n";
        return false;
    }
    return true;
}

}  // namespace

// Sets up the scene, then lets a timer decide when it is settled enough to report. The exit status
// is 2 for an unknown species, 1 when the QML does not load or a picture cannot be saved, and
// otherwise 0.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const auto options = parseOptions(app);
    if (!options) return 2;

    const Resources resources;
    const std::vector<Pack> packs = shell::discoverPacks(
        {resources.packs(), resources.shareFolder() / "no-user-packs", resources.previews()}, shell::logSkippedPack);
    // The size is worked out from all packs, not just the species on show, so it is the same for
    // cats and dogs.
    const ChoiceWindowSize size = choiceWindowSize(packs);
    auto choices = CatChoice::choices(options->species, packs);

    // This pointer and the one below point into the vector of choices, which must therefore not
    // grow or be moved from afterwards.
    const CatChoice* selected = nullptr;
    for (const auto& choice : choices) {
        if (QString::fromStdString(choice.id()) == options->selected) selected = &choice;
    }
    // Without a match the first choice supplies the photo and caption, while the selection stays
    // empty. With no choices at all this is null, which each use below checks.
    const CatChoice* shown = selected ? selected : (choices.empty() ? nullptr : &choices.front());

    // Declared before the view so that it outlives it: the QML holds a bare pointer to this model.
    CatGridModel grid;
    grid.setChoices(choices);

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setColor(Qt::black);
    const auto photo = shown ? shown->pack.photoPath() : std::nullopt;
    // Must come before setSource, which creates the root object with these values.
    view.setInitialProperties({
        {"grid", QVariant::fromValue(&grid)},
        {"columns", size.columns},
        {"selectedID", selected ? options->selected : QString()},
        {"photo", photo ? QString::fromStdString(photo->string()) : QString()},
        {"captionID", shown ? QString::fromStdString(shown->id()) : QString()},
        {"captionTitle", shown ? QString::fromStdString(shown->title()) : QString()},
        {"captionDetail", shown ? QString::fromStdString(shown->subtitle()) : QString()},
    });
    view.setSource(QUrl(QStringLiteral("qrc:/gallery/Gallery.qml")));
    if (view.status() != QQuickView::Ready) {
        for (const auto& error : view.errors()) std::cerr << error.toString().toStdString() << "\n";
        return 1;
    }
    view.resize(size.width, size.height);
    QQuickItem* root = view.rootObject();
    if (auto* preview = root->findChild<SpritePreview*>("kitPreview"); preview && shown) {
        try {
            auto walk = shown->pack.animation(PetState::walk, shown->variant.id, std::nullopt);
            const double height = walk.frames.empty() ? 0 : walk.frames.front()->height();
            const bool smooth = shown->pack.manifest().render.filter == Manifest::Render::Filter::linear;
            preview->setIsSmooth(smooth);
            // Aims at a height of 96. With linear filtering any factor will do: a frame 120 high
            // gets 0.8. Otherwise the factor is rounded down to a whole number, at least 1: a
            // height of 40 gives 2.4 and so 2, and 120 gives 1. Without a frame height the factor
            // is 1, which avoids dividing by zero.
            preview->setPixelScale(height > 0 ? (smooth ? 96 / height : std::max(1.0, std::floor(96 / height))) : 1);
            // The clip is moved away here, so its height has to be read beforehand.
            preview->setAnimation(std::move(walk));
        } catch (const std::exception& error) {
            // A missing walk clip is only reported; the cards can still be shown and measured.
            std::cerr << "pelto-test-choice-gallery: no walk clip: " << error.what() << "\n";
        }
    }
    view.show();

    int status = 0;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Until the window is exposed and everything has settled, each tick just returns and the
        // next looks again. There is no time limit here.
        if (!view.isExposed() || !entrancesDone(root) || !previewsRead(root, grid)) return;
        // Stops the timer first so that the cards are printed once and only one pair of pictures
        // is started.
        poll.stop();
        printCards(root, grid);
        if (options->grabPrefix.isEmpty()) {
            app.quit();
            return;
        }
        if (!save(view, options->grabPrefix + "-a.png")) status = 1;
        // Waits through the event loop rather than sleeping, so animations move on between the two
        // pictures. The references it captures stay valid because main is still inside exec.
        QTimer::singleShot(500, &app, [&] {
            if (!save(view, options->grabPrefix + "-b.png")) status = 1;
            app.quit();
        });
    });
    poll.start();
    app.exec();
    // The status gathered by the callbacks is returned, not the result of exec, so a failed first
    // picture still counts after the second succeeds.
    return status;
}
