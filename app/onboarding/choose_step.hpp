#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>
#include <QString>

#include "app/base/clock.hpp"
#include "app/choice/cat_choice.hpp"
#include "app/choice/cat_grid_model.hpp"
#include "app/choice/download_card.hpp"
#include "app/onboarding/onboarding_model.hpp"
#include "app/onboarding/step_state.hpp"

namespace pelto::onboarding {

// The choice of the first character: one species (the first pack's), a
// selection, the card under the pointer, the caption and the backdrop photo of
// the focused card, the name, and Continue, which downloads a preview pack
// first and then makes the selection the pet.
class ChooseStep : public StepState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the onboarding window")
    Q_PROPERTY(pelto::choice::CatGridModel* grid READ grid CONSTANT)
    Q_PROPERTY(int columns READ columns CONSTANT)
    Q_PROPERTY(int panelWidth READ panelWidth CONSTANT)
    Q_PROPERTY(QString selectedID READ selectedIDText NOTIFY changed)
    Q_PROPERTY(QString hoveredID READ hoveredIDText WRITE setHoveredID NOTIFY changed)
    Q_PROPERTY(QString focusedID READ focusedIDText NOTIFY changed)
    Q_PROPERTY(QString captionTitle READ captionTitle NOTIFY changed)
    Q_PROPERTY(QString captionDetail READ captionDetail NOTIFY changed)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY changed)
    Q_PROPERTY(bool canContinue READ canContinue NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(pelto::choice::DownloadCard* downloadCard READ downloadCard NOTIFY downloadCardChanged)

public:
    static inline const QString kLoadFailedText = QStringLiteral("This cat couldn't be loaded. Choose another.");

    struct Actions {
        std::function<void()> back;
        std::function<void()> next;
        // The photo this step wants behind it; none for a pack without one.
        std::function<void(std::optional<std::filesystem::path>)> photo;
        // Makes the character the pet, as the model's chooseCharacter does.
        std::function<void(const OnboardingModel::Character&, OnboardingModel::Chosen)> choose;
    };

    // The model outlives the step. `selection` is the choice id to start with.
    ChooseStep(OnboardingModel& model, Actions actions, std::optional<std::string> selection,
               const Clock& clock = systemClock(), QObject* parent = nullptr);
    ~ChooseStep() override;

    // ---- Derived values ----
    std::vector<choice::CatChoice> choices() const;
    std::optional<choice::CatChoice> selectedChoice() const;
    // The card under the pointer, else the selected one, else the first.
    std::optional<choice::CatChoice> focusedChoice() const;
    const std::optional<std::string>& selectedID() const { return selectedID_; }
    const std::optional<std::string>& hoveredID() const { return hoveredID_; }
    QString captionTitle() const;
    QString captionDetail() const;
    bool loadFailed() const { return loadFailed_; }
    // A selection, and no start of the pets under way.
    bool canContinue() const { return selectedChoice().has_value() && !choosing_; }
    const std::optional<Pack>& downloading() const { return downloading_; }
    choice::DownloadCard* downloadCard() const { return card_; }
    choice::CatGridModel* grid() { return &grid_; }
    int columns() const { return columns_; }
    int panelWidth() const;
    QString name() const { return model_.petName(); }

    // ---- Actions ----
    // A click on a card.
    Q_INVOKABLE void select(const QString& choiceID);
    void setHoveredID(const QString& choiceID);
    void setName(const QString& name);
    // Continue, and again once a downloaded pack is installed.
    Q_INVOKABLE void commit();
    Q_INVOKABLE void goBack() { actions_.back(); }
    // Continue, or while the download card is up, the card's default button.
    bool pressReturn() override;
    // The download card's Cancel while it is up.
    bool pressEscape() override;
    void leave() override;

    QString selectedIDText() const { return QString::fromStdString(selectedID_.value_or("")); }
    QString hoveredIDText() const { return QString::fromStdString(hoveredID_.value_or("")); }
    QString focusedIDText() const;

signals:
    void changed();
    void downloadCardChanged();

protected:
    void appeared() override;

private:
    void refresh();
    void reportPhoto();
    void startDownload(const Pack& pack);
    void endDownload();

    OnboardingModel& model_;
    Actions actions_;
    const Clock& clock_;
    choice::CatGridModel grid_;
    int columns_ = 2;
    std::optional<std::string> selectedID_;
    std::optional<std::string> hoveredID_;
    bool loadFailed_ = false;
    bool choosing_ = false;
    // Once off screen, a late download's completion chooses nothing.
    bool left_ = false;
    std::optional<Pack> downloading_;
    QPointer<choice::DownloadCard> card_;
    // The photo last reported; the first report always goes out.
    std::optional<std::optional<std::filesystem::path>> reportedPhoto_;
};

}  // namespace pelto::onboarding
