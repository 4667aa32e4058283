/*
 * Keeps the stack of backdrop photos as a list model and works out the gradients laid over them.
 * show() either replaces the stack or adds a layer on top and schedules fadeFinished(), which
 * later removes the layers beneath it. The darkness and the scheme are shared inputs: changing
 * either raises lookChanged(), on which the derived veil and blur properties are read again.
 */
#include "app/choice/backdrop_layers.hpp"

#include <algorithm>

#include "app/base/timers.hpp"

namespace pelto::choice {

std::array<VeilStop, 3> veilStops(ColorScheme scheme, double leadingDarkness) {
    // The light look gets a stronger veil, capped at 0.92. A darkness of 0.5 gives 0.65 at the
    // edge and 0.5525 at 0.45 of the width; 0.8 gives 0.92, not 0.95.
    const double base = scheme == ColorScheme::dark ? leadingDarkness : std::min(leadingDarkness + 0.15, 0.92);
    return {VeilStop{0, base}, VeilStop{0.45, 0.85 * base}, VeilStop{0.72, 0}};
}

std::array<VeilStop, 2> windowShadeStops() { return {VeilStop{0, 0.35}, VeilStop{0.6, 0}}; }

double leadingBlurRadius(double leadingDarkness) { return 28 + 20 * leadingDarkness; }

BackdropLayers::BackdropLayers(QObject* parent) : QAbstractListModel(parent) {}

void BackdropLayers::show(const QString& source, bool animated) {
    if (source.isEmpty()) return;
    // Compared with the top layer alone: a photo still lying further down can be stacked again.
    if (!layers_.empty() && layers_.back().source == source) return;
    // Rows shift when lower layers go, so a pending fade finds its layer by id.
    const std::uint64_t id = nextID_++;
    if (!animated) {
        beginResetModel();
        layers_ = {Layer{id, source, true}};
        endResetModel();
        emit countChanged();
        return;
    }
    const int row = count();
    beginInsertRows({}, row, row);
    layers_.push_back(Layer{id, source, false});
    endInsertRows();
    emit countChanged();
    // The view made the layer hidden; showing it now is what its fade animates.
    layers_.back().isShown = true;
    emit dataChanged(index(row), index(row), {IsShownRole});
    scheduleOnce(*this, kFadeSeconds, [this, id] { fadeFinished(id); });
}

void BackdropLayers::fadeFinished(std::uint64_t id) {
    const auto found = std::find_if(layers_.begin(), layers_.end(), [id](const Layer& layer) { return layer.id == id; });
    // The layer may be gone after a reset or a later fade, or have nothing beneath it. With layers
    // 1, 2 and 3, the end of 2's fade drops 1, and the end of 3's drops 2.
    if (found == layers_.end() || found == layers_.begin()) return;
    const int below = static_cast<int>(found - layers_.begin());
    beginRemoveRows({}, 0, below - 1);
    layers_.erase(layers_.begin(), found);
    endRemoveRows();
    emit countChanged();
}

void BackdropLayers::setLeadingDarkness(double darkness) {
    if (darkness == leadingDarkness_) return;
    leadingDarkness_ = darkness;
    emit lookChanged();
}

void BackdropLayers::setDark(bool dark) {
    const ColorScheme scheme = dark ? ColorScheme::dark : ColorScheme::light;
    if (scheme == scheme_) return;
    scheme_ = scheme;
    emit lookChanged();
}

int BackdropLayers::rowCount(const QModelIndex& parent) const {
    // A flat list: no row has children.
    return parent.isValid() ? 0 : static_cast<int>(layers_.size());
}

QVariant BackdropLayers::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const Layer& layer = layers_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case LayerIDRole: return QVariant::fromValue<qulonglong>(layer.id);
    case SourceRole: return layer.source;
    case IsShownRole: return layer.isShown;
    default: return {};
    }
}

QHash<int, QByteArray> BackdropLayers::roleNames() const {
    return {{LayerIDRole, "layerID"}, {SourceRole, "source"}, {IsShownRole, "isShown"}};
}

}  // namespace pelto::choice
