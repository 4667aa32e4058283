#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "app/shell/pack_installer.hpp"
#include "app/stage/pet_tuning.hpp"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabBar;

namespace pelto {
class AppModel;
}

namespace pelto::shell {

// One pickable character: a pack and one of its variants.
struct CharacterChoice {
    std::size_t packIndex = 0;
    std::string variant;
    // "Siamese — Realistic cats", with " (Download)" for a preview.
    std::string title;
};

// A window's big bold first line.
QLabel* headingLabel(const QString& text, double scale, QWidget* parent);

// Every variant of every pack of the catalogue, in catalogue order; only
// those of one species when it is given.
std::vector<CharacterChoice> characterChoices(const std::vector<Pack>& packs,
                                              std::optional<Species> species = std::nullopt);

// The first choice of a pack, or of one pack and variant; none when the
// catalogue has no such pack (or variant).
std::optional<std::size_t> findChoice(const std::vector<CharacterChoice>& choices, const std::vector<Pack>& packs,
                                      const std::string& packID, const std::optional<std::string>& variant);

// The list of characters and the button that makes one the pet, or the friend
// while a cat runs and another cat pack exists, downloading a preview pack
// first with a progress bar. On first appearance it confirms a pending
// restore, else the pack the launch option "debugDownload" names.
class CharacterPickerView : public QWidget {
    Q_OBJECT

public:
    enum class Slot { first, friend_ };

    // The model outlives the view; close asks the window to go.
    CharacterPickerView(AppModel& model, std::optional<std::string> initialPhoto, std::function<void()> close,
                        QWidget* parent = nullptr);
    ~CharacterPickerView() override;

    Slot slot() const { return slot_; }
    // Only while the friend's slot is offered; otherwise the first pet's.
    void setSlot(Slot slot);
    // Makes the selected character the pet, or the friend in its slot.
    void confirm();
    // Takes the friend off the desktop and forgets it.
    void removeFriend();
    bool isBusy() const { return ticket_.has_value(); }
    // For the list inside onboarding: it chooses the first pet only and
    // confirms nothing by itself.
    void embedInOnboarding();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Key {
        std::string pack;
        std::string variant;
    };

    bool offersFriend() const;
    // Rebuilds the slot choice, the list and the buttons from the model,
    // keeping the selection when the list still has it.
    void refresh();
    void fillList(const std::optional<Key>& keep);
    std::optional<Key> selectedKey() const;
    void updateButtons();
    void choose(const stage::PetCharacter& character, Slot slot);
    void fail(const QString& why);
    void confirmPreselection();

    AppModel& model_;
    std::optional<std::string> initialPhoto_;
    std::function<void()> close_;
    Slot slot_ = Slot::first;
    bool embedded_ = false;
    std::vector<CharacterChoice> choices_;
    QTabBar* slots_ = nullptr;
    QLabel* slotHint_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* removeButton_ = nullptr;
    QPushButton* chooseButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* notice_ = nullptr;
    bool appeared_ = false;
    std::optional<PackInstaller::Ticket> ticket_;
};

}  // namespace pelto::shell
