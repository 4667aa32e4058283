#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace pelto::choice {

// A photo that covers the whole item, centred, with its aspect kept. It is
// decoded off the GUI thread, no larger than the window it shows in (in device
// pixels); until then, and for a photo that cannot be read or is refused, it
// draws nothing and reports !loaded.
class PhotoImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)

public:
    explicit PhotoImage(QQuickItem* parent = nullptr);

    // A local file path.
    const QString& source() const { return source_; }
    void setSource(const QString& source);
    bool loaded() const { return !image_.isNull(); }

    void paint(QPainter* painter) override;

signals:
    void sourceChanged();
    void loadedChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void load();
    void show(QImage image);

    QString source_;
    QImage image_;
    // Each load has its number; a decode of any but the latest is dropped.
    int requests_ = 0;
};

}  // namespace pelto::choice
