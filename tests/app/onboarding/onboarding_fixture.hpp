#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/onboarding/onboarding_model.hpp"
#include "core/packs/pack.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::testing {

// The application model as far as onboarding sees it. Choosing answers at once
// unless `holdChoices` keeps the answers for the test to give; a preview install
// answers at once by putting the installed pack in the preview's place, as the
// catalogue does.
class FakeOnboardingModel : public onboarding::OnboardingModel {
public:
    std::vector<Pack> packList;
    std::optional<Character> main;
    bool chooseSucceeds = true;
    bool holdChoices = false;
    std::vector<Chosen> heldChoices;
    std::vector<Character> chosen;
    QString name;
    std::string hint = "Ctrl+Alt+Super+H";
    std::optional<std::filesystem::path> welcome;
    int installs = 0;
    bool installFails = false;

    const std::vector<Pack>& packs() const override { return packList; }
    const std::optional<Character>& character() const override { return main; }
    void chooseCharacter(const Character& character, Chosen done) override;
    QString petName() const override { return name; }
    void setPetName(const QString& value) override;
    std::string shortcutHint() const override { return hint; }
    bool tray = true;
    bool hasTray() const override { return tray; }
    std::optional<std::filesystem::path> welcomeImage() const override { return welcome; }
    Ticket installPack(const Pack& pack, Progress progress, Completion completion) override;
    void cancelInstall(Ticket) override {}

    // The character as the picker would set it, elsewhere.
    void setCharacterElsewhere(const Character& character);
};

// A pack with a walk, written under `folder`: cat or dog, `variants` variants
// "v1", "v2", ..., frames `frameWidth` px wide, with a photo.jpg when asked.
Pack writeWalkingPack(const std::filesystem::path& folder, const std::string& id, Species species = Species::cat,
                      int variants = 1, bool photo = true, int frameWidth = 8, bool preview = false);

}  // namespace pelto::testing
