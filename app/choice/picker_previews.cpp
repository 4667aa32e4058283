// The two walk clips of the photo section: the selection as it is, and in the
// photo's or the colour pickers' colours.

#include <QFutureWatcher>

#include "app/choice/picker_state.hpp"

namespace pelto::choice {

std::optional<SpriteAnimation> PickerState::plainClip() const {
    const auto id = selectedID();
    if (!id) return std::nullopt;
    const auto found = previews_.find(*id);
    if (found == previews_.end()) return std::nullopt;
    return found->second;
}

QVariant PickerState::plainPreview() const {
    const auto clip = plainClip();
    return clip ? QVariant::fromValue(*clip) : QVariant();
}

QVariant PickerState::recoloredPreview() const {
    return recolored_ ? QVariant::fromValue(*recolored_) : plainPreview();
}

double PickerState::previewScale() const {
    const Pack* pack = selectedPack();
    return pack ? previewCellScale(pack->frameWidth(), pack->frameHeight()) : 1;
}

bool PickerState::previewIsSmooth() const {
    const Pack* pack = selectedPack();
    return !pack || pack->manifest().render.filter == Manifest::Render::Filter::linear;
}

void PickerState::loadPreviews() {
    const int run = ++previewRuns_;
    recolored_.reset();
    previewsLoading_ = false;
    emit previewsChanged();
    const Pack* pack = selectedPack();
    const auto id = selectedID();
    if (!pack || !id) return;
    const bool needsPlain = !previews_.contains(*id);
    if (!needsPlain && !fur_) return;

    previewsLoading_ = true;
    // Frames are decoded off the main thread; the watcher belongs to this
    // state, so a build finishing after the window closed goes nowhere.
    auto* watcher = new QFutureWatcher<PreviewClips>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, run, key = *id] {
        watcher->deleteLater();
        if (run != previewRuns_ || watcher->isCanceled()) return;
        PreviewClips clips = watcher->result();
        // A failed build stores nothing, so the next run tries again.
        if (clips.plain) previews_.emplace(key, std::move(*clips.plain));
        recolored_ = std::move(clips.recolored);
        previewsLoading_ = false;
        emit previewsChanged();
    });
    watcher->setFuture(buildPreviewClips(*pack, *variantID_, fur_, needsPlain));
}

}  // namespace pelto::choice
