#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <QAbstractListModel>
#include <QColor>
#include <QtQml/qqmlregistration.h>

#include "app/choice/palette_colors.hpp"

namespace pelto::choice {

struct VeilStop {
    double position = 0;  // 0 at the leading edge, 1 at the trailing edge
    double opacity = 0;
    friend bool operator==(const VeilStop&, const VeilStop&) = default;
};

// The veil over the photo: black in the dark look, white in the light one,
// strongest at the leading edge and gone from 0.72 of the width.
std::array<VeilStop, 3> veilStops(ColorScheme scheme, double leadingDarkness);
// The window colour laid over the photo before the veil, from the leading edge.
std::array<VeilStop, 2> windowShadeStops();
// The blur over the photo's leading part widens with the veil.
double leadingBlurRadius(double leadingDarkness);

// The photos a PhotoBackdrop stacks, oldest first. At rest it holds one; a new
// photo fades in over the older ones, which are dropped once its fade is done.
// A change during a fade stacks a further layer, and each completed fade drops
// only what lies below its own layer.
class BackdropLayers : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double leadingDarkness READ leadingDarkness WRITE setLeadingDarkness NOTIFY lookChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY lookChanged)
    Q_PROPERTY(double blurRadius READ blurRadius NOTIFY lookChanged)
    Q_PROPERTY(QColor veilColor READ veilColor NOTIFY lookChanged)
    Q_PROPERTY(double veilLeading READ veilLeading NOTIFY lookChanged)
    Q_PROPERTY(double veilMiddle READ veilMiddle NOTIFY lookChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    static constexpr double kFadeSeconds = 0.45;

    enum Role { LayerIDRole = Qt::UserRole + 1, SourceRole, IsShownRole };

    struct Layer {
        std::uint64_t id = 0;
        QString source;
        bool isShown = false;
    };

    explicit BackdropLayers(QObject* parent = nullptr);

    // An empty source keeps what is shown, as does the source already on top.
    Q_INVOKABLE void show(const QString& source, bool animated);
    const std::vector<Layer>& layers() const { return layers_; }
    int count() const { return static_cast<int>(layers_.size()); }

    double leadingDarkness() const { return leadingDarkness_; }
    void setLeadingDarkness(double darkness);
    bool dark() const { return scheme_ == ColorScheme::dark; }
    void setDark(bool dark);

    double blurRadius() const { return leadingBlurRadius(leadingDarkness_); }
    QColor veilColor() const { return dark() ? QColor(0, 0, 0) : QColor(255, 255, 255); }
    double veilLeading() const { return veilStops(scheme_, leadingDarkness_)[0].opacity; }
    double veilMiddle() const { return veilStops(scheme_, leadingDarkness_)[1].opacity; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void lookChanged();
    void countChanged();

private:
    void fadeFinished(std::uint64_t id);

    std::vector<Layer> layers_;
    std::uint64_t nextID_ = 1;
    double leadingDarkness_ = 0;
    ColorScheme scheme_ = ColorScheme::light;
};

}  // namespace pelto::choice
