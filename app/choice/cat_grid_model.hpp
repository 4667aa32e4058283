#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractListModel>
#include <QThreadPool>
#include <QtQml/qqmlregistration.h>

#include "app/base/clock.hpp"
#include "app/base/timer_handle.hpp"
#include "app/choice/cat_choice.hpp"
#include "core/packs/sprite_animation.hpp"

namespace pelto::choice {

// What a CatGrid shows: the choices in order, the preview poses of each, and
// the one 12 Hz tick its pose cycles redraw on. The tick runs only while at
// least one cycle is animating.
//
// Poses are read on worker threads of the model's own, a card at a time, and
// kept within a budget of decoded bytes: when a new read passes it, the poses
// least recently let go of that no card holds leave, to be read again when
// next asked for. A failed read is kept as an empty list and not retried.
//
// The owner of the window makes one per grid, fills it with setChoices and
// hands it to CatGrid's `model`.
class CatGridModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the window that shows the grid")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        ChoiceIDRole = Qt::UserRole + 1,
        PackIDRole,
        TitleRole,
        SubtitleRole,
        IsPreviewRole,
        IsSmoothRole,
    };

    static constexpr double kTickInterval = 1.0 / 12.0;
    static constexpr std::size_t kPreviewByteBudget = std::size_t{64} << 20;

    explicit CatGridModel(const Clock& clock = systemClock(), QObject* parent = nullptr,
                          std::size_t previewByteBudget = kPreviewByteBudget);
    // Waits for a read under way to reach its next file.
    ~CatGridModel() override;

    // Replaces the list (a pack installed replaces its preview under the same
    // ids); poses already read stay.
    void setChoices(std::vector<CatChoice> choices);
    const std::vector<CatChoice>& choices() const { return choices_; }
    int count() const { return static_cast<int>(choices_.size()); }
    // The row of the choice; -1 for an id not on the list.
    Q_INVOKABLE int indexOf(const QString& choiceID) const;

    using Poses = std::shared_ptr<const std::vector<SpriteAnimation>>;
    // The preview clips of a choice once read, the first clip's frames reduced
    // towards `pixelHeight`; none while they are read, which the first asking
    // starts, and none for an id not on the list. posesRead tells when they
    // are in. A caller keeps what it holds from leaving the budget.
    Poses poses(const QString& choiceID, int pixelHeight = 0);
    bool hasReadPoses(const QString& choiceID) const;
    // A card that held the choice's poses has let go of them: they are the
    // last to leave of those no card holds.
    void letGo(const QString& choiceID);
    // The decoded bytes of the poses kept now.
    std::size_t previewBytes() const { return previewBytes_; }

    const Clock& clock() const { return clock_; }
    // Pose cycles that animate hold the tick while they do.
    void holdTick();
    void releaseTick();
    bool isTicking() const { return tick_.isValid(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void tick();
    void countChanged();
    void posesRead(const QString& choiceID);

private:
    struct Entry {
        Poses poses;  // none while read
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;
    };
    void keep(const std::string& id, Poses poses);
    void evictBeyondBudget(const std::string& keep);

    const Clock& clock_;
    std::vector<CatChoice> choices_;
    std::map<std::string, Entry> poses_;
    std::size_t previewByteBudget_;
    std::size_t previewBytes_ = 0;
    std::uint64_t uses_ = 0;
    std::shared_ptr<std::atomic<bool>> closing_ = std::make_shared<std::atomic<bool>>(false);
    QThreadPool readers_;
    int tickHolders_ = 0;
    TimerHandle tick_;
};

}  // namespace pelto::choice
