#pragma once

#include <optional>

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include "app/choice/cat_grid_model.hpp"
#include "app/choice/preview_poses.hpp"

namespace pelto::choice {

// A card's looping preview: the choice's calm poses one after another, the
// animal standing on the item's bottom edge at the item's height. The frame
// comes from the grid's clock plus `offset`, so neighbouring cards (2.6 s
// apart) show different poses. Redraws on the grid's 12 Hz tick; with reduced
// motion it shows a still first frame and holds no tick. Until the grid has
// read the poses the item stays empty.
class PoseCycle : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(pelto::choice::CatGridModel* grid READ grid WRITE setGrid NOTIFY gridChanged)
    Q_PROPERTY(QString choiceID READ choiceID WRITE setChoiceID NOTIFY choiceIDChanged)
    Q_PROPERTY(double offset READ offset WRITE setOffset NOTIFY offsetChanged)
    Q_PROPERTY(bool isSmooth READ isSmooth WRITE setIsSmooth NOTIFY isSmoothChanged)
    Q_PROPERTY(bool reducesMotion READ reducesMotion WRITE setReducesMotion NOTIFY reducesMotionChanged)
    Q_PROPERTY(int clipCount READ clipCount NOTIFY posesChanged)

public:
    explicit PoseCycle(QQuickItem* parent = nullptr);
    ~PoseCycle() override;

    CatGridModel* grid() const { return grid_; }
    void setGrid(CatGridModel* grid);
    const QString& choiceID() const { return choiceID_; }
    void setChoiceID(const QString& id);
    double offset() const { return offset_; }
    void setOffset(double offset);
    bool isSmooth() const { return isSmooth_; }
    void setIsSmooth(bool smooth);
    bool reducesMotion() const { return reducesMotion_; }
    void setReducesMotion(bool reduces);

    int clipCount() const { return poses_ ? static_cast<int>(poses_->size()) : 0; }
    // Whether the grid has handed over the poses (an empty list included).
    bool hasPoses() const { return poses_ != nullptr; }
    // What is shown now; none while there is nothing to show.
    std::optional<PoseFrame> shownFrame() const { return shown_; }

    void paint(QPainter* painter) override;

signals:
    void gridChanged();
    void choiceIDChanged();
    void offsetChanged();
    void isSmoothChanged();
    void reducesMotionChanged();
    void posesChanged();

protected:
    void componentComplete() override;

private:
    void reload();
    void letGo();
    void posesRead(const QString& choiceID);
    void rewire();
    void tick();

    QPointer<CatGridModel> grid_;
    QString choiceID_;
    double offset_ = 0;
    bool isSmooth_ = true;
    bool reducesMotion_ = false;
    bool holdsTick_ = false;
    QMetaObject::Connection tickConnection_;
    QMetaObject::Connection readConnection_;
    CatGridModel::Poses poses_;
    std::optional<PoseFrame> shown_;
};

}  // namespace pelto::choice
