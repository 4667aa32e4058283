#pragma once

#include <map>
#include <string>
#include <vector>

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include "app/base/clock.hpp"
#include "app/base/timer_handle.hpp"
#include "app/choice/cat_choice.hpp"
#include "core/packs/sprite_animation.hpp"

namespace pelto::choice {

// What a CatGrid shows: the choices in order, the preview poses of each (read
// once per choice id for the life of this model, a failed read kept as an empty
// list), and the one 12 Hz tick its pose cycles redraw on. The tick runs only
// while at least one cycle is animating.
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

    explicit CatGridModel(const Clock& clock = systemClock(), QObject* parent = nullptr);

    // Replaces the list (a pack installed replaces its preview under the same
    // ids); poses already read stay.
    void setChoices(std::vector<CatChoice> choices);
    const std::vector<CatChoice>& choices() const { return choices_; }
    int count() const { return static_cast<int>(choices_.size()); }

    // The preview clips of a choice, read on first asking; empty for an unknown id.
    const std::vector<SpriteAnimation>& poses(const QString& choiceID);
    bool hasReadPoses(const QString& choiceID) const;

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

private:
    const Clock& clock_;
    std::vector<CatChoice> choices_;
    std::map<std::string, std::vector<SpriteAnimation>> poses_;
    int tickHolders_ = 0;
    TimerHandle tick_;
};

}  // namespace pelto::choice
