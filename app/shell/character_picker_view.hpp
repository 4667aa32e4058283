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

// Every variant of every pack of the catalogue, in catalogue order.
std::vector<CharacterChoice> characterChoices(const std::vector<Pack>& packs);

// The first choice of a pack, or of one pack and variant; none when the
// catalogue has no such pack (or variant).
std::optional<std::size_t> findChoice(const std::vector<CharacterChoice>& choices, const std::vector<Pack>& packs,
                                      const std::string& packID, const std::optional<std::string>& variant);

// The list of characters and the button that makes one the pet, downloading
// a preview pack first with a progress bar. On first appearance it confirms a
// pending restore, else the pack the launch option "debugDownload" names.
class CharacterPickerView : public QWidget {
    Q_OBJECT

public:
    // The model outlives the view; close asks the window to go.
    CharacterPickerView(AppModel& model, std::optional<std::string> initialPhoto, std::function<void()> close,
                        QWidget* parent = nullptr);
    ~CharacterPickerView() override;

    // Makes the selected character the pet.
    void confirm();
    bool isBusy() const { return ticket_.has_value(); }
    // For a list embedded elsewhere (onboarding), which confirms nothing by itself.
    void skipPreselection();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void choose(const stage::PetCharacter& character);
    void fail(const QString& why);
    void confirmPreselection();

    AppModel& model_;
    std::optional<std::string> initialPhoto_;
    std::function<void()> close_;
    std::vector<CharacterChoice> choices_;
    QListWidget* list_ = nullptr;
    QPushButton* chooseButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* notice_ = nullptr;
    bool appeared_ = false;
    std::optional<PackInstaller::Ticket> ticket_;
};

}  // namespace pelto::shell
