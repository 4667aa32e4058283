#include <QTimer>

#include <algorithm>
#include <cmath>

#include "app/stage/overlay_panel.hpp"
#include "app/stage/pet_controller.hpp"

// A pet that reaches across the edge of the stage's screen is drawn by one
// window over both sides of that edge. Two windows, one a side, reach the
// screen at different moments, and a busy machine widens the gap until the
// pet shows cut in two along the edge; one window changes all at once. The
// window covers a band about the edge rather than both screens, whose picture
// would hold some 8 MiB. While it shows the pets inside it, the stage's own
// panel draws only the others (with a compositing manager; without one, each
// window shows its own side).
namespace pelto::stage {
namespace {

// Painting coordinates (y down from a panel's top-left) of the main panel
// become those of a panel at `other` by this shift.
QPoint paintingShift(const Rect& main, const Rect& other) {
    return QPoint(static_cast<int>(std::lround(main.minX() - other.minX())),
                  static_cast<int>(std::lround(other.maxY() - main.maxY())));
}

// The seam panel is up in time for a pet within this many of its own widths
// (and heights) of the edge: mapping a window may take a while on a busy
// desktop, and a walking pet must not reach the edge before it is there. It
// goes once every pet is a little further off, so that one pacing about the
// edge does not map and unmap it over and over.
constexpr double kShowWithin = 1.5;
constexpr double kHideBeyond = 2.0;
// The band reaches this many of the largest pet's sizes each way from the
// edge: a pet near enough to keep it up lies inside it with one size to spare
// all round for what it draws about itself (badges, snore letters, the react
// effect).
constexpr double kBandReach = kHideBeyond + 2.0;

// A rectangle of the global space (y up) in the pixels of a panel at
// `frame` (y down from its top-left).
QRect pixelsIn(const Rect& r, const Rect& frame) {
    return QRect(static_cast<int>(std::lround(r.minX() - frame.minX())),
                 static_cast<int>(std::lround(frame.maxY() - r.maxY())), static_cast<int>(std::lround(r.width())),
                 static_cast<int>(std::lround(r.height())));
}

}  // namespace

std::optional<platform::ScreenInfo> PetController::screenUnderSeam() const {
    if (!isShowing()) return std::nullopt;
    const double reach = seamPanel_ ? kHideBeyond : kShowWithin;
    for (const auto& pet : pets_) {
        const Rect sprite = pet->spriteRect();
        const Rect near = sprite.insetBy(-sprite.width() * reach, -sprite.height() * reach);
        for (const platform::ScreenInfo& other : screens_) {
            if (other.displayNumber == screen_.displayNumber) continue;
            if (!near.intersection(other.frame).isEmpty()) return other;
        }
    }
    return std::nullopt;
}

Rect PetController::seamFrameFor(const Rect& beside) const {
    double size = 0;
    for (const auto& pet : pets_) size = std::max({size, pet->spriteSize().width, pet->spriteSize().height});
    const double reach = size * kBandReach;
    const Rect band = screen_.frame.insetBy(-reach, -reach).intersection(beside.insetBy(-reach, -reach));
    return band.intersection(screen_.frame.united(beside));
}

bool PetController::seamDraws(const Pet& pet) const {
    if (!seamPanel_) return false;
    const Rect sprite = pet.spriteRect();
    // Nothing beyond the screens shows, so only what lies on them counts.
    const Rect drawn =
        sprite.insetBy(-sprite.width(), -sprite.height()).intersection(screen_.frame.united(seamBeside_));
    return seamPanel_->frame().contains(drawn);
}

void PetController::updateSeamPanel() {
    const std::optional<platform::ScreenInfo> beside = screenUnderSeam();
    if (!beside) {
        if (seamPanel_) {
            // The stage's panel draws the pets again before this one goes.
            // It goes whole: a window spanning two screens holds a picture
            // of both (some 8 MiB) for as long as it exists.
            handBackFromSeam();
            seamPanel_.reset();
        }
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
            for (Pet* pet : stageOrder_) {
                if (seamDraws(*pet)) pet->renderer().view().paint(painter, dirty.translated(-shift), time);
            }
            // Its first picture is on its way to the screen: the stage's
            // panel may stop drawing the pets, in requests that follow it.
            if (!seamPaints_ && !handOverPending_ && hasCompositor_) {
                handOverPending_ = true;
                QTimer::singleShot(0, this, [this] { handOverToSeam(); });
            }
        };
    }
    seamBeside_ = beside->frame;
    const Rect frame = seamFrameFor(beside->frame);
    const bool moved = seamPanel_->frame() != frame;
    if (moved) {
        handBackFromSeam();
        seamPanel_->setFrame(frame, screen_.pixelRatio);
    }
    const QPoint shift = paintingShift(panel_->frame(), frame);
    const bool shifted = shift != seamShift_;
    seamShift_ = shift;
    updateSeamShape(paintedRuns());
    if (moved || shifted || !seamPanel_->isOrderedFront()) {
        seamPanel_->orderFront();
        seamPanel_->mouseView().update();
    }
}

void PetController::handOverToSeam() {
    handOverPending_ = false;
    if (seamPaints_ || !hasCompositor_ || !seamPanel_ || !seamPanel_->isOrderedFront()) return;
    seamPaints_ = true;
    panel_->mouseView().update();
}

void PetController::handBackFromSeam() {
    if (!seamPaints_) return;
    seamPaints_ = false;
    // At once, so that the stage's pictures reach the server before the seam
    // panel moves or goes.
    panel_->mouseView().repaint();
}

void PetController::updateSeamShape(const std::vector<platform::PixelRect>& runs) {
    if (!seamPanel_) return;
    if (hasCompositor_) {
        seamPanel_->setShape(std::nullopt);
        return;
    }
    // Each window shows the pets on its own side: the server cuts the stage's
    // panel off at its screen's edge, and this one is cut to the neighbour.
    const QPoint shift = paintingShift(panel_->frame(), seamPanel_->frame());
    const QRect beside = pixelsIn(seamBeside_, seamPanel_->frame());
    std::vector<platform::PixelRect> shape;
    shape.reserve(runs.size());
    for (const platform::PixelRect& run : runs) {
        const QRect placed = QRect(run.x + shift.x(), run.y + shift.y(), run.width, run.height).intersected(beside);
        if (!placed.isEmpty()) shape.push_back({placed.x(), placed.y(), placed.width(), placed.height()});
    }
    seamPanel_->setShape(shape);
}

void PetController::seamDirty(const QRect& dirty) {
    if (!seamPanel_ || !seamPanel_->isOrderedFront()) return;
    seamPanel_->mouseView().updatePixels(dirty.translated(seamShift_));
}

}  // namespace pelto::stage
