/*
 * Renders one film picture from the live stage into an image and saves it as PNG. Positions pass
 * through three systems: screen points become panel points with y up by subtracting the panel's
 * origin, then painting coordinates with y down, then pixels at two per point. The stage is
 * painted first and the holding box, grabbed from its own panel, goes on top.
 */
#include "app/selftest/film_frame.hpp"

#include <QColorSpace>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QString>

#include "app/base/log.hpp"
#include "app/rendering/layer.hpp"
#include "app/rendering/layer_view.hpp"
#include "app/stage/overlay_panel.hpp"
#include "app/stage/pet_controller.hpp"

namespace pelto::selftest {

namespace {

constexpr double kVerticalMargin = 70;
constexpr double kPixelsPerPoint = 2;
// QImage's own limit on a side.
constexpr double kLargestSide = 32767;

}  // namespace

Rect filmArea(stage::PetController& controller, double margin) {
    const Rect frame = controller.panel().frame();
    // The union starts from null, not from an empty rectangle at the origin, which could pull the
    // panel's corner into the picture.
    Rect area = Rect::null();
    for (const stage::Pet& pet : controller.petsView()) {
        area = area.united(pet.spriteRect().offsetBy(-frame.minX(), -frame.minY()));
    }
    // Negative insets grow the area: a sprite 100 wide with a margin of 280 gives 660 points, or
    // 1320 pixels.
    return area.insetBy(-margin, -kVerticalMargin);
}

void renderFilmFrame(const std::filesystem::path& url, double margin, stage::PetController& controller) {
    const Rect area = filmArea(controller, margin);
    if (area.isNull()) return;
    const double width = kPixelsPerPoint * area.width();
    const double height = kPixelsPerPoint * area.height();
    // Written as a negated whole so that a NaN side is turned away too. It must stand before the
    // casts, as converting a double that does not fit an int is undefined.
    if (!(width >= 1 && height >= 1 && width <= kLargestSide && height <= kLargestSide)) return;
    QImage picture(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return;
    picture.setColorSpace(QColorSpace::SRgb);
    picture.fill(QColor::fromRgbF(0.93f, 0.93f, 0.93f));

    stage::OverlayPanel& panel = controller.panel();
    const double panelHeight = panel.frame().height();
    const QTransform toPainting = panelToPainting(panelHeight);
    QPainter painter(&picture);
    // The panel's painting coordinates (y down from its top) into the picture:
    // the area's top-left corner lands on the picture's.
    painter.scale(kPixelsPerPoint, kPixelsPerPoint);
    // Set after the scale, so it counts in points. In a panel 1000 high, an area whose top is at
    // 300 starts 700 below the panel's top, and the shift of 300 - 1000 = -700 brings it to 0.
    painter.translate(-area.minX(), area.maxY() - panelHeight);
    panel.mouseView().paintStage(painter, toPainting.mapRect(toQRectF(area)).toAlignedRect());

    holding_box::ShelfController& shelf = controller.shelf();
    if (shelf.isPanelVisible()) {
        const QPixmap box = shelf.panel().grab();
        if (!box.isNull()) {
            const Rect frame = panel.frame();
            const Rect place = shelf.panelFrame().offsetBy(-frame.minX(), -frame.minY());
            painter.drawPixmap(toPainting.mapRect(toQRectF(place)), box, QRectF(box.rect()));
        }
    }
    // Ended by hand so that the painter is no longer active on the picture when it is saved.
    painter.end();
    if (!picture.save(QString::fromStdString(url.string()), "PNG")) {
        appLogger().error("Film picture could not be written: " + url.string());
    }
}

}  // namespace pelto::selftest
