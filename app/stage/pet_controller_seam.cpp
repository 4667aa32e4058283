#include <cmath>

#include "app/stage/overlay_panel.hpp"
#include "app/stage/pet_controller.hpp"

namespace pelto::stage {
namespace {

// Painting coordinates (y down from a panel's top-left) of the main panel
// become those of a panel at `other` by this shift.
QPoint paintingShift(const Rect& main, const Rect& other) {
    return QPoint(static_cast<int>(std::lround(main.minX() - other.minX())),
                  static_cast<int>(std::lround(other.maxY() - main.maxY())));
}

}  // namespace

std::optional<platform::ScreenInfo> PetController::screenUnderSeam() const {
    if (!isShowing()) return std::nullopt;
    for (const auto& pet : pets_) {
        // Held props and badges stand out a little past the sprite.
        const Rect sprite = pet->spriteRect();
        const Rect drawn = sprite.insetBy(-sprite.width() / 2, -sprite.height() / 2);
        for (const platform::ScreenInfo& other : screens_) {
            if (other.displayNumber == screen_.displayNumber) continue;
            if (!drawn.intersection(other.frame).isEmpty()) return other;
        }
    }
    return std::nullopt;
}

void PetController::updateSeamPanel() {
    const std::optional<platform::ScreenInfo> beside = screenUnderSeam();
    if (!beside) {
        if (seamPanel_) seamPanel_->orderOut();
        return;
    }
    if (!seamPanel_) {
        seamPanel_ = std::make_unique<OverlayPanel>(services_.overlay);
        // Told apart from the stage's own panel by those who look at windows.
        seamPanel_->setWindowTitle(QStringLiteral("Pelto seam"));
        seamPanel_->mouseView().paintStage = [this](QPainter& painter, const QRect& dirty) {
            const QPoint shift = paintingShift(panel_->frame(), seamPanel_->frame());
            painter.translate(shift);
            const double time = now();
            for (Pet* pet : stageOrder_) pet->renderer().view().paint(painter, dirty.translated(-shift), time);
        };
    }
    const bool moved = seamPanel_->frame() != beside->frame;
    if (moved) seamPanel_->setFrame(beside->frame, beside->pixelRatio);
    updateSeamShape(paintedRuns());
    if (moved || !seamPanel_->isOrderedFront()) {
        seamPanel_->orderFront();
        seamPanel_->mouseView().update();
    }
}

void PetController::updateSeamShape(const std::vector<platform::PixelRect>& runs) {
    if (!seamPanel_) return;
    if (hasCompositor_) {
        seamPanel_->setShape(std::nullopt);
        return;
    }
    const QPoint shift = paintingShift(panel_->frame(), seamPanel_->frame());
    std::vector<platform::PixelRect> shape;
    shape.reserve(runs.size());
    for (const platform::PixelRect& run : runs) shape.push_back({run.x + shift.x(), run.y + shift.y(), run.width, run.height});
    seamPanel_->setShape(shape);
}

void PetController::seamDirty(const QRect& dirty) {
    if (!seamPanel_ || !seamPanel_->isOrderedFront()) return;
    seamPanel_->mouseView().updatePixels(dirty.translated(paintingShift(panel_->frame(), seamPanel_->frame())));
}

}  // namespace pelto::stage
