#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/base/clock.hpp"
#include "app/choice/cat_choice.hpp"
#include "app/choice/cat_grid_model.hpp"
#include "app/choice/download_card.hpp"
#include "app/choice/picker_model.hpp"
#include "app/choice/window_size.hpp"

namespace pelto::choice {

// The rules of the "Choose a Character" window: which slot and species are
// shown, the selection and each slot's unfinished choice, what the caption,
// buttons and name field read, confirming (through the download card for a
// preview pack) and removing the friend. The QML view only draws it.
class PickerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the window that shows the picker")
    Q_PROPERTY(int slot READ slotIndex WRITE setSlotIndex NOTIFY changed)
    Q_PROPERTY(int species READ speciesIndex WRITE setSpeciesIndex NOTIFY changed)
    Q_PROPERTY(pelto::choice::CatGridModel* grid READ grid CONSTANT)
    Q_PROPERTY(int columns READ columns CONSTANT)
    Q_PROPERTY(int windowWidth READ windowWidth CONSTANT)
    Q_PROPERTY(int windowHeight READ windowHeight CONSTANT)
    Q_PROPERTY(int panelWidth READ panelWidth CONSTANT)
    Q_PROPERTY(QString selectedID READ selectedIDText NOTIFY changed)
    Q_PROPERTY(QString hoveredID READ hoveredID WRITE setHoveredID NOTIFY changed)
    Q_PROPERTY(QString disabledPackID READ otherSlotPackIDText NOTIFY changed)
    Q_PROPERTY(QString shownChoiceID READ shownChoiceID NOTIFY changed)
    Q_PROPERTY(QString captionTitle READ captionTitle NOTIFY changed)
    Q_PROPERTY(QString choiceSubtitle READ choiceSubtitle NOTIFY changed)
    Q_PROPERTY(QString backdropPath READ backdropPath NOTIFY changed)
    Q_PROPERTY(bool showsSlotBlock READ showsSlotBlock NOTIFY changed)
    Q_PROPERTY(QString slotHint READ slotHint NOTIFY changed)
    Q_PROPERTY(bool showsSpeciesPicker READ showsSpeciesPicker NOTIFY changed)
    Q_PROPERTY(bool hasChoices READ hasChoices NOTIFY changed)
    Q_PROPERTY(QString placeholderText READ placeholderText NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString namePrompt READ namePrompt NOTIFY changed)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY changed)
    Q_PROPERTY(bool showsCancel READ showsCancel NOTIFY changed)
    Q_PROPERTY(bool showsRemoveFriend READ showsRemoveFriend NOTIFY changed)
    Q_PROPERTY(QString mainButtonTitle READ mainButtonTitle NOTIFY changed)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY changed)
    Q_PROPERTY(pelto::choice::DownloadCard* downloadCard READ downloadCard NOTIFY downloadCardChanged)

public:
    enum class Slot { first, friend_ };
    enum class PhotoStatus { matched, idle, analyzing, failed, notAPet, waitlisted };

    // The unfinished choice of a slot that is not shown.
    struct Draft {
        Species species = Species::cat;
        std::optional<std::string> packID;
        std::optional<std::string> variantID;
        std::optional<FurPalette> fur;
    };

    static inline const QString kLoadFailedText = QStringLiteral("This character couldn't be loaded. Choose another.");

    // `close` closes the window. The model outlives the state.
    PickerState(PickerModel& model, std::function<void()> close, const Clock& clock = systemClock(),
                QObject* parent = nullptr);
    ~PickerState() override;

    // ---- State ----
    Slot slot() const { return slot_; }
    Species species() const { return species_; }
    const std::optional<std::string>& packID() const { return packID_; }
    const std::optional<std::string>& variantID() const { return variantID_; }
    const std::optional<FurPalette>& fur() const { return fur_; }
    PhotoStatus photoStatus() const { return photoStatus_; }
    bool loadFailed() const { return loadFailed_; }
    const std::optional<Pack>& downloading() const { return downloading_; }
    DownloadCard* downloadCard() const { return card_; }
    CatGridModel* grid() { return &grid_; }

    // ---- Derived values ----
    const Pack* selectedPack() const;
    const Manifest::Variant* selectedVariant() const;
    std::optional<std::string> selectedID() const;
    std::optional<std::string> otherSlotPackID() const;
    std::vector<CatChoice> choices() const;
    std::optional<CatChoice> shownChoice() const;
    QString choiceSubtitle() const;
    QString captionTitle() const;
    QString shownChoiceID() const;
    QString backdropPath() const;
    bool showsSlotBlock() const;
    QString slotHint() const;
    bool showsSpeciesPicker() const;
    bool hasChoices() const { return !choices().empty(); }
    QString placeholderText() const;
    QString name() const;
    QString namePrompt() const;
    bool showsCancel() const { return model_.hasPet(); }
    bool showsRemoveFriend() const { return slot_ == Slot::friend_ && model_.companion().has_value(); }
    QString mainButtonTitle() const;
    bool canConfirm() const { return selectedVariant() != nullptr; }
    ChoiceWindowSize windowSize() const { return size_; }
    int columns() const { return size_.columns; }
    int windowWidth() const { return size_.width; }
    int windowHeight() const { return size_.height; }
    // The left panel: 356 with two columns, else the columns' own width.
    int panelWidth() const;

    // ---- Actions ----
    void setSlot(Slot slot);
    void setSpecies(Species species);
    void selectChoice(const CatChoice& choice);
    Q_INVOKABLE void selectChoiceID(const QString& choiceID);
    Q_INVOKABLE void confirmChoice();
    Q_INVOKABLE void removeFriend();
    Q_INVOKABLE void cancel();
    // Once, when the window first opens.
    void resumePendingChoice();
    // The window-wide keys: the card's while it is up, else the window's.
    Q_INVOKABLE bool pressEscape();
    Q_INVOKABLE bool pressReturn();
    // The model's packs or characters changed (a download installed a pack).
    void modelChanged();

    void setName(const QString& name);
    QString hoveredID() const { return QString::fromStdString(hoveredID_.value_or("")); }
    void setHoveredID(const QString& id);
    int slotIndex() const { return slot_ == Slot::friend_ ? 1 : 0; }
    void setSlotIndex(int index) { setSlot(index == 1 ? Slot::friend_ : Slot::first); }
    int speciesIndex() const { return static_cast<int>(species_); }
    void setSpeciesIndex(int index) { setSpecies(index == 1 ? Species::dog : Species::cat); }
    QString selectedIDText() const { return QString::fromStdString(selectedID().value_or("")); }
    QString otherSlotPackIDText() const { return QString::fromStdString(otherSlotPackID().value_or("")); }

signals:
    void changed();
    void downloadCardChanged();

private:
    const std::optional<PickerModel::Character>& slotCharacter(Slot slot) const;
    void takeDraft(Slot slot);
    void setSelection(std::optional<std::string> packID, std::optional<std::string> variantID,
                      std::optional<FurPalette> fur);
    void startDownload(const Pack& pack);
    void endDownload();
    void refreshGrid();

    PickerModel& model_;
    std::function<void()> close_;
    const Clock& clock_;
    ChoiceWindowSize size_;
    CatGridModel grid_;
    Slot slot_ = Slot::first;
    std::map<Slot, Draft> drafts_;
    Species species_ = Species::cat;
    std::optional<std::string> packID_;
    std::optional<std::string> variantID_;
    std::optional<FurPalette> fur_;
    PhotoStatus photoStatus_ = PhotoStatus::idle;
    bool loadFailed_ = false;
    std::optional<std::string> hoveredID_;
    std::optional<Pack> downloading_;
    QPointer<DownloadCard> card_;
};

}  // namespace pelto::choice
