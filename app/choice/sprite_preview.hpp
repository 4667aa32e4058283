#pragma once

#include <cstddef>

#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "app/base/clock.hpp"
#include "app/base/timer_handle.hpp"
#include "core/packs/sprite_animation.hpp"

namespace pelto::choice {

// Plays one clip of a character, endlessly, at a fixed scale, centred. The
// frame depends on the clock alone, so previews of equal rate step together. It
// wakes only at the clip's own rate; a clip without frames or without a
// positive rate draws nothing and keeps no timer.
//
// The clip is handed in from C++ (setAnimation), or from QML as `sprite`: a
// SpriteAnimation inside a QVariant that C++ gave it; QML places and sizes the
// item, whose implicit size is the frame's pixel size times pixelScale. A still
// preview shows the clip's first frame and keeps no timer.
class SpritePreview : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double pixelScale READ pixelScale WRITE setPixelScale NOTIFY pixelScaleChanged)
    Q_PROPERTY(bool isSmooth READ isSmooth WRITE setIsSmooth NOTIFY isSmoothChanged)
    Q_PROPERTY(QVariant sprite READ sprite WRITE setSprite NOTIFY spriteChanged)
    Q_PROPERTY(bool isStill READ isStill WRITE setIsStill NOTIFY isStillChanged)

public:
    explicit SpritePreview(QQuickItem* parent = nullptr);

    void setAnimation(SpriteAnimation animation);
    const SpriteAnimation& animation() const { return animation_; }
    // Tests hand in a ManualClock; the system clock otherwise. Kept by reference.
    void setClock(const Clock& clock);

    double pixelScale() const { return pixelScale_; }
    void setPixelScale(double scale);
    bool isSmooth() const { return isSmooth_; }
    void setIsSmooth(bool smooth);
    QVariant sprite() const { return QVariant::fromValue(animation_); }
    // Anything but a SpriteAnimation clears the clip.
    void setSprite(const QVariant& sprite);
    bool isStill() const { return isStill_; }
    void setIsStill(bool still);

    // The frame now shown.
    std::size_t frameIndex() const { return frameIndex_; }
    bool isTicking() const { return timer_.isValid(); }

    void paint(QPainter* painter) override;

signals:
    void pixelScaleChanged();
    void isSmoothChanged();
    void spriteChanged();
    void isStillChanged();

private:
    bool playable() const;
    void restart();
    void tick();
    void updateImplicitSize();

    SpriteAnimation animation_;
    const Clock* clock_;
    double pixelScale_ = 1;
    bool isSmooth_ = true;
    bool isStill_ = false;
    std::size_t frameIndex_ = 0;
    TimerHandle timer_;
};

}  // namespace pelto::choice

Q_DECLARE_METATYPE(pelto::SpriteAnimation)
