/*
 * Draws a card's looping preview from two things borrowed from the grid: the poses of one choice
 * and a hold on its tick. A new grid or choice ID first gives the old poses back, then reload()
 * asks for new ones and rewire() matches the tick hold to the result. From there tick() turns
 * clock and offset into a frame position and asks for a repaint only when it changes, and paint()
 * draws the position last stored.
 */
#include "app/choice/pose_cycle.hpp"

#include <cmath>

#include <QGuiApplication>
#include <QQuickWindow>

#include "app/choice/frame_drawing.hpp"
#include "app/rendering/frame_image.hpp"

namespace pelto::choice {

PoseCycle::PoseCycle(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(false); }

PoseCycle::~PoseCycle() {
    if (holdsTick_ && grid_) grid_->releaseTick();
    letGo();
}

void PoseCycle::setGrid(CatGridModel* grid) {
    if (grid == grid_) return;
    if (holdsTick_ && grid_) grid_->releaseTick();
    // Cleared so that rewire(), reached through reload(), sees no hold and takes one on the new
    // grid.
    holdsTick_ = false;
    QObject::disconnect(tickConnection_);
    // Must run while grid_ still names the old grid, which gets the poses back.
    letGo();
    grid_ = grid;
    reload();
    emit gridChanged();
}

void PoseCycle::setChoiceID(const QString& id) {
    if (id == choiceID_) return;
    // Comes before the assignment because letGo() hands back the poses under the current
    // choiceID_.
    letGo();
    choiceID_ = id;
    reload();
    emit choiceIDChanged();
}

void PoseCycle::setOffset(double offset) {
    if (offset == offset_) return;
    offset_ = offset;
    tick();
    emit offsetChanged();
}

void PoseCycle::setIsSmooth(bool smooth) {
    if (smooth == isSmooth_) return;
    isSmooth_ = smooth;
    setSmooth(smooth);
    update();
    emit isSmoothChanged();
}

void PoseCycle::setReducesMotion(bool reduces) {
    if (reduces == reducesMotion_) return;
    reducesMotion_ = reduces;
    rewire();
    // With the tick just released no further call would come, so the still frame is set here.
    tick();
    emit reducesMotionChanged();
}

void PoseCycle::componentComplete() {
    QQuickPaintedItem::componentComplete();
    reload();
}

void PoseCycle::reload() {
    // Reading waits until QML has set every property, so a card reads its
    // choice once, not once per property.
    if (!isComponentComplete()) return;
    QObject::disconnect(readConnection_);
    if (grid_ && !choiceID_.isEmpty()) {
        const double ratio = window() ? window()->effectiveDevicePixelRatio() : qGuiApp->devicePixelRatio();
        // Device pixels, rounded up: a height of 90.5 at ratio 1.5 gives 135.75, so 136 is asked
        // for.
        poses_ = grid_->poses(choiceID_, static_cast<int>(std::ceil(height() * ratio)));
        // Null means not read yet, so wait for the signal; an empty list is an answer and is not
        // waited for.
        if (!poses_) readConnection_ = connect(grid_, &CatGridModel::posesRead, this, &PoseCycle::posesRead);
    } else {
        poses_ = nullptr;
    }
    rewire();
    tick();
    // tick() skips the repaint when the position is unchanged, though new poses can hold other
    // pictures there.
    update();
    emit posesChanged();
}

void PoseCycle::posesRead(const QString& choiceID) {
    if (choiceID == choiceID_) reload();
}

void PoseCycle::letGo() {
    QObject::disconnect(readConnection_);
    if (!poses_) return;
    poses_ = nullptr;
    if (grid_) grid_->letGo(choiceID_);
}

void PoseCycle::rewire() {
    const bool wants = grid_ && poses_ && !poses_->empty() && !reducesMotion_;
    // Keeps holdTick() and releaseTick() paired, however often this is called.
    if (wants == holdsTick_) return;
    holdsTick_ = wants;
    if (wants) {
        tickConnection_ = connect(grid_, &CatGridModel::tick, this, &PoseCycle::tick);
        grid_->holdTick();
    } else {
        QObject::disconnect(tickConnection_);
        if (grid_) grid_->releaseTick();
    }
}

void PoseCycle::tick() {
    if (!grid_ || !poses_) {
        shown_.reset();
        return;
    }
    const auto next = poseFrame(*poses_, previewSeconds(grid_->clock().wallSeconds()) + offset_, reducesMotion_);
    if (next == shown_) return;
    shown_ = next;
    update();
}

void PoseCycle::paint(QPainter* painter) {
    if (!grid_ || !poses_ || !shown_ || shown_->clip >= poses_->size()) return;
    const SpriteAnimation& first = poses_->front();
    const SpriteAnimation& clip = (*poses_)[shown_->clip];
    if (first.frames.empty() || shown_->frame >= clip.frames.size()) return;
    const QImage frame = frameImage(clip.frames[shown_->frame]);
    const int referenceHeight = first.frames.height();
    if (frame.isNull() || referenceHeight <= 0) return;
    // One scale for every clip, from the first frame, so poses keep their sizes.
    const double scale = height() / referenceHeight;
    // At height 100 with a first clip 50 high the scale is 2, so a 60 high frame with baseline 5
    // is drawn 120 high from top -10, its lowest 10 units below the edge.
    const QSizeF size(frame.width() * scale, frame.height() * scale);
    // The clip's empty rows below the feet hang below the edge: the animal stands on it.
    const double top = height() - size.height() + clip.baseline * scale;
    drawFrame(*painter, frame, QRectF(QPointF((width() - size.width()) / 2, top), size), isSmooth_);
}

}  // namespace pelto::choice
