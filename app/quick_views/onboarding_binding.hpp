#pragma once

#include "app/onboarding/onboarding_model.hpp"

namespace pelto::shell {

class AppModel;

// The first-run window's view of the application model: it forwards, and tells
// the window when the packs, the character, the name or the hiding keys change.
class OnboardingBinding : public onboarding::OnboardingModel {
    Q_OBJECT

public:
    // The model must outlive the binding.
    explicit OnboardingBinding(AppModel& model);

    const std::vector<Pack>& packs() const override;
    const std::optional<Character>& character() const override;
    void chooseCharacter(const Character& character, Chosen chosen) override;
    QString petName() const override;
    void setPetName(const QString& name) override;
    std::string shortcutHint() const override;
    bool hasTray() const override;
    std::optional<std::filesystem::path> welcomeImage() const override;
    Ticket installPack(const Pack& pack, Progress progress, Completion completion) override;
    void cancelInstall(Ticket ticket) override;

private:
    AppModel& model_;
};

}  // namespace pelto::shell
