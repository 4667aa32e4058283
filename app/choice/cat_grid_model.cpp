/*
 * Backs a grid of cat choices with a Qt list model and a cache of preview poses bounded by decoded
 * bytes. The first call to poses for a listed id puts an empty entry in the cache and starts a
 * worker read; the result is queued back to the model's thread, where keep fills the entry, evicts
 * others if needed and emits posesRead, after which poses answers from the cache. Workers touch
 * neither the list, the cache nor the counters: they get copies of what they need and share only
 * the closing flag.
 */
#include "app/choice/cat_grid_model.hpp"

#include <algorithm>
#include <set>

#include "app/base/timers.hpp"
#include "app/choice/preview_poses.hpp"

namespace pelto::choice {

namespace {

// Two readers keep one very large pack from holding up every other card.
constexpr int kReaderThreads = 2;

// Adds up the pixel bytes, each bitmap once however many frames or clips share it: four frames
// over two bitmaps of 1000 bytes count 2000. Null frames count nothing.
std::size_t decodedBytes(const std::vector<SpriteAnimation>& poses) {
    std::set<const Bitmap*> counted;
    std::size_t bytes = 0;
    for (const auto& clip : poses) {
        for (std::size_t i = 0; i < clip.frames.size(); ++i) {
            const Image frame = clip.frames[i];
            if (frame && counted.insert(frame.get()).second) bytes += frame->bgra.size();
        }
    }
    return bytes;
}

}  // namespace

CatGridModel::CatGridModel(const Clock& clock, QObject* parent, std::size_t previewByteBudget)
    : QAbstractListModel(parent), clock_(clock), previewByteBudget_(previewByteBudget) {
    readers_.setMaxThreadCount(kReaderThreads);
}

CatGridModel::~CatGridModel() {
    // The flag goes up first so that a running read can stop early; then the reads not yet started
    // are dropped and the running ones waited for. They capture `this`, so none may outlast this
    // body.
    closing_->store(true);
    readers_.clear();
    readers_.waitForDone();
}

void CatGridModel::setChoices(std::vector<CatChoice> choices) {
    beginResetModel();
    choices_ = std::move(choices);
    endResetModel();
    emit countChanged();
}

int CatGridModel::indexOf(const QString& choiceID) const {
    const std::string id = choiceID.toStdString();
    const auto found = std::find_if(choices_.begin(), choices_.end(), [&](const auto& c) { return c.id() == id; });
    return found == choices_.end() ? -1 : static_cast<int>(found - choices_.begin());
}

CatGridModel::Poses CatGridModel::poses(const QString& choiceID, int pixelHeight) {
    const std::string id = choiceID.toStdString();
    // An entry whose read is still under way counts as found too: the caller gets null and no
    // second read starts. The height is not part of the key, so the first asking fixes it until
    // the entry is evicted.
    if (auto found = poses_.find(id); found != poses_.end()) {
        found->second.lastUse = ++uses_;
        return found->second.poses;
    }
    // An id not on the list is not remembered: it may arrive with the next list.
    const int index = indexOf(choiceID);
    if (index < 0) return nullptr;
    const CatChoice* choice = &choices_[static_cast<std::size_t>(index)];
    poses_.emplace(id, Entry{nullptr, 0, ++uses_});
    // The pack and variant id are copied into the task because setChoices may replace choices_
    // while it runs.
    readers_.start([this, id, pack = choice->pack, variantID = choice->variant.id, pixelHeight, closing = closing_] {
        auto read = std::make_shared<const std::vector<SpriteAnimation>>(
            previewPoses(pack, variantID, pixelHeight, kCardPreviewBytes, closing.get()));
        if (closing->load()) return;
        // The model outlives its readers, and a call queued to it is dropped when it goes.
        QMetaObject::invokeMethod(this, [this, id, read = std::move(read)]() mutable { keep(id, std::move(read)); },
                                  Qt::QueuedConnection);
    });
    return nullptr;
}

void CatGridModel::keep(const std::string& id, Poses poses) {
    const auto found = poses_.find(id);
    if (found == poses_.end()) return;
    // Counted before the move below, which leaves `poses` null.
    found->second.bytes = decodedBytes(*poses);
    found->second.poses = std::move(poses);
    previewBytes_ += found->second.bytes;
    evictBeyondBudget(id);
    emit posesRead(QString::fromStdString(id));
}

// Erases the entry with the lowest lastUse until the total fits. With a budget of 64, entries of
// 30, 30 and a new 20 make 80, and one erase brings it to 50. When no entry may leave, the total
// stays above the budget.
void CatGridModel::evictBeyondBudget(const std::string& keep) {
    while (previewBytes_ > previewByteBudget_) {
        auto oldest = poses_.end();
        for (auto it = poses_.begin(); it != poses_.end(); ++it) {
            // Zero bytes means a read under way or one that gave no pixels: erasing it would free
            // nothing and let the next asking start the read again.
            const Entry& entry = it->second;
            // Poses a card holds stay: dropping them here would free nothing.
            if (it->first == keep || entry.bytes == 0 || entry.poses.use_count() > 1) continue;
            if (oldest == poses_.end() || entry.lastUse < oldest->second.lastUse) oldest = it;
        }
        if (oldest == poses_.end()) return;
        previewBytes_ -= oldest->second.bytes;
        poses_.erase(oldest);
    }
}

bool CatGridModel::hasReadPoses(const QString& choiceID) const {
    const auto found = poses_.find(choiceID.toStdString());
    return found != poses_.end() && found->second.poses;
}

// The caller drops its own pointer before this call; otherwise the use count still shows the poses
// as held and they cannot leave.
void CatGridModel::letGo(const QString& choiceID) {
    if (auto found = poses_.find(choiceID.toStdString()); found != poses_.end()) found->second.lastUse = ++uses_;
    evictBeyondBudget({});
}

void CatGridModel::holdTick() {
    if (tickHolders_++ == 0) {
        tick_ = scheduleRepeating(*this, kTickInterval, [this] { emit tick(); }, Qt::PreciseTimer);
    }
}

void CatGridModel::releaseTick() {
    // A release without a hold is ignored, so the count never goes below zero and the next hold
    // still starts the timer.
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
