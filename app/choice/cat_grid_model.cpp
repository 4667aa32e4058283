#include "app/choice/cat_grid_model.hpp"

#include <algorithm>

#include "app/base/timers.hpp"
#include "app/choice/preview_poses.hpp"

namespace pelto::choice {

CatGridModel::CatGridModel(const Clock& clock, QObject* parent) : QAbstractListModel(parent), clock_(clock) {}

void CatGridModel::setChoices(std::vector<CatChoice> choices) {
    beginResetModel();
    choices_ = std::move(choices);
    endResetModel();
    emit countChanged();
}

const std::vector<SpriteAnimation>& CatGridModel::poses(const QString& choiceID) {
    static const std::vector<SpriteAnimation> none;
    const std::string id = choiceID.toStdString();
    if (auto found = poses_.find(id); found != poses_.end()) return found->second;
    // An id not on the list is not remembered: it may arrive with the next list.
    const auto choice = std::find_if(choices_.begin(), choices_.end(), [&](const auto& c) { return c.id() == id; });
    if (choice == choices_.end()) return none;
    return poses_.emplace(id, previewPoses(choice->pack, choice->variant.id)).first->second;
}

bool CatGridModel::hasReadPoses(const QString& choiceID) const {
    return poses_.count(choiceID.toStdString()) > 0;
}

void CatGridModel::holdTick() {
    if (tickHolders_++ == 0) {
        tick_ = scheduleRepeating(*this, kTickInterval, [this] { emit tick(); }, Qt::PreciseTimer);
    }
}

void CatGridModel::releaseTick() {
    if (tickHolders_ == 0) return;
    if (--tickHolders_ == 0) tick_.invalidate();
}

int CatGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(choices_.size());
}

QVariant CatGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const CatChoice& choice = choices_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case ChoiceIDRole: return QString::fromStdString(choice.id());
    case PackIDRole: return QString::fromStdString(choice.pack.id());
    case Qt::DisplayRole:
    case TitleRole: return QString::fromStdString(choice.title());
    case SubtitleRole: return QString::fromStdString(choice.subtitle());
    case IsPreviewRole: return choice.pack.isPreview();
    case IsSmoothRole: return choice.pack.manifest().render.filter == Manifest::Render::Filter::linear;
    default: return {};
    }
}

QHash<int, QByteArray> CatGridModel::roleNames() const {
    return {{ChoiceIDRole, "choiceID"}, {PackIDRole, "packID"},       {TitleRole, "title"},
            {SubtitleRole, "subtitle"}, {IsPreviewRole, "isPreview"}, {IsSmoothRole, "isSmooth"}};
}

}  // namespace pelto::choice
