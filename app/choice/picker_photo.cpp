// The photo section of the picker: importing a photo, applying what its
// analysis found, and the colour pickers.

#include <algorithm>

#include <QFile>
#include <QFutureWatcher>
#include <QPointer>

#include "app/base/log.hpp"
#include "app/choice/picker_state.hpp"

namespace pelto::choice {

bool PickerState::showsPhotoSection() const {
    if (slot_ != Slot::first) return false;
    const auto& packs = model_.packs();
    return std::any_of(packs.begin(), packs.end(), [](const Pack& pack) { return pack.supportsRecolor(); });
}

bool PickerState::showsColorRow() const {
    const Pack* pack = selectedPack();
    return pack && pack->supportsRecolor() && selectedVariant();
}

QColor PickerState::furColor(FurComponent component) const {
    const Pack* pack = selectedPack();
    const Manifest::Variant* variant = selectedVariant();
    if (!pack || !variant) return {};
    const FurPalette palette = fur_.value_or(pack->furPalette(*variant));
    return colorOf(component == FurComponent::primary ? palette.primary : palette.secondary);
}

void PickerState::setFurColor(FurComponent component, const QColor& color) {
    const Pack* pack = selectedPack();
    const Manifest::Variant* variant = selectedVariant();
    const auto rgb = rgbOf(color);
    if (!pack || !variant || !rgb) return;
    FurPalette palette = fur_.value_or(pack->furPalette(*variant));
    RGB& changed = component == FurComponent::primary ? palette.primary : palette.secondary;
    // Picking the colour already shown keeps fur_ as it is, so a variant in its own colours does
    // not gain a palette and hasFur stays false.
    if (changed == *rgb) return;
    changed = *rgb;
    setSelection(packID_, variantID_, palette);
    // The local reference named changed hides the signal of that name, so the signal needs this->.
    emit this->changed();
}

// With the palette gone, furColor falls back to the variant's own colours, and setSelection
// restarts the previews without a recoloured clip. Without a palette there is nothing to drop and
// no signal goes out.
void PickerState::restoreOriginalColors() {
    if (!fur_) return;
    setSelection(packID_, variantID_, std::nullopt);
    emit changed();
}

void PickerState::choosePhoto() {
    // The dialog function is empty until setDialogs fills it, and calling an empty std::function
    // throws. A drop does not pass here, so it can still replace a photo being analysed.
    if (!dialogs_.photo || isAnalyzingPhoto()) return;
    // The dialog may outlive this state when the window closes under it.
    dialogs_.photo([self = QPointer<PickerState>(this)](const std::filesystem::path& file) {
        if (self) self->importPhoto(file);
    });
}

void PickerState::chooseFurColor(int component) {
    const auto which = component == 1 ? FurComponent::secondary : FurComponent::primary;
    const QColor initial = furColor(which);
    if (!dialogs_.color || !initial.isValid()) return;
    const QString title = which == FurComponent::primary ? QStringLiteral("Main color") : QStringLiteral("Second color");
    dialogs_.color(initial, title, [self = QPointer<PickerState>(this), which](const QColor& color) {
        if (self) self->setFurColor(which, color);
    });
}

void PickerState::importPhoto(const std::filesystem::path& file) {
    // The lambda below keeps its own number: if photo 2 starts while photo 1 runs, photoImports_
    // is 2, and the watcher of photo 1 compares 1 with 2 and stops.
    const int number = ++photoImports_;
    // Its result would be dropped anyway: the older photo stops.
    pendingPhoto_.cancel();
    photoStatus_ = PhotoStatus::analyzing;
    // The watcher belongs to this state: when the window closes first, the
    // result goes nowhere.
    auto* watcher = new QFutureWatcher<PhotoOutcome>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, number] {
        // Comes before the early return, so that dropped imports free their watcher too;
        // deleteLater because the watcher is still emitting this signal.
        watcher->deleteLater();
        // An older photo finishing late must not undo the match of a newer one.
        if (number != photoImports_ || watcher->isCanceled()) return;
        finishPhotoImport(watcher->result());
    });
    pendingPhoto_ = analyzer_(file);
    // Set after the connection is made, so that a future that has already finished still reaches
    // the lambda.
    watcher->setFuture(pendingPhoto_);
    emit changed();
}

void PickerState::importPhotoURL(const QUrl& file) {
    // Only a local file can be read; anything else fails as an unreadable photo.
    // In the file system's own encoding, so a name that is not UTF-8 still opens.
    importPhoto(file.isLocalFile() ? std::filesystem::path(QFile::encodeName(file.toLocalFile()).toStdString())
                                   : std::filesystem::path());
}

bool PickerState::handleDrop(const QList<QUrl>& urls) {
    if (urls.isEmpty()) return false;
    importPhotoURL(urls.front());
    // True says that an import was started, not that the file is a readable photo.
    return true;
}

void PickerState::finishPhotoImport(const PhotoOutcome& outcome) {
    if (const auto* analysis = std::get_if<PhotoAnalysis>(&outcome)) {
        applyPhotoAnalysis(analysis->species, analysis->colors);
    } else if (const auto* error = std::get_if<PhotoError>(&outcome); error && *error == PhotoError::notACatOrDog()) {
        photoStatus_ = PhotoStatus::notAPet;
    } else {
        if (const auto* failure = std::get_if<PhotoFailure>(&outcome)) {
            appLogger().error("Photo analysis failed: " + failure->message);
        }
        photoStatus_ = PhotoStatus::failed;
    }
    // Read from the status and not from the outcome: an analysis that worked but matched no pack
    // counts as failed here.
    const QString result = photoStatus_ == PhotoStatus::notAPet ? QStringLiteral("notAPet")
                           : photoStatus_ == PhotoStatus::failed ? QStringLiteral("failed")
                                                                 : QStringLiteral("matched");
    model_.sendAnalytics(QStringLiteral("photo.analyzed"), {{QStringLiteral("result"), result}});
    emit changed();
}

void PickerState::applyPhotoAnalysis(Species species, const std::vector<RGB>& colors) {
    std::optional<std::string> friendPackID;
    if (const auto& companion = model_.companion()) friendPackID = companion->pack.id();
    const auto match = matchPhoto(species, colors, model_.packs(), friendPackID);
    if (!match) {
        photoStatus_ = PhotoStatus::failed;
        emit changed();
        return;
    }
    // Compared before species_ is overwritten on the next line; the grid lists one species, so it
    // is refilled only when that differs.
    const bool speciesChanged = species != species_;
    species_ = species;
    // Uses setSelection directly, since selectChoice would put the status back to idle and derive
    // the palette from the old fur_.
    setSelection(match->pack->id(), match->variant->id, match->fur);
    matchedVariantName_ = match->variant->name;
    photoStatus_ = PhotoStatus::matched;
    if (speciesChanged) refreshGrid();
    emit changed();
}

void PickerState::joinWaitlist() {
    model_.sendAnalytics(QStringLiteral("waitlist.otherAnimal"), {});
    // Leaving notAPet turns showsWaitlist off, so the offer goes away once it is taken.
    photoStatus_ = PhotoStatus::waitlisted;
    emit changed();
}

}  // namespace pelto::choice
