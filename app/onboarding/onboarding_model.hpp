#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "app/choice/pack_install_source.hpp"
#include "app/stage/pet_character.hpp"
#include "core/packs/pack.hpp"

namespace pelto::onboarding {

// What the first-run window needs of the application model. The program hands
// in a binding over the model itself; tests hand in a small fake. Each change
// signal tells the steps to read again.
class OnboardingModel : public QObject, public choice::PackInstallSource {
    Q_OBJECT

public:
    using Character = stage::PetCharacter;
    // Hears on the main thread whether the pets now show the character.
    using Chosen = std::function<void(bool chosen)>;

    using QObject::QObject;

    virtual const std::vector<Pack>& packs() const = 0;
    virtual const std::optional<Character>& character() const = 0;
    // Starts the pets with the character (or moves them to it) and, only on
    // success, stores it and marks the user as onboarded. `chosen` may run
    // before this returns.
    virtual void chooseCharacter(const Character& character, Chosen chosen) = 0;
    virtual QString petName() const = 0;
    virtual void setPetName(const QString& name) = 0;
    // The keys that hide and show the pets as the menu quotes them; empty while
    // none are held (none set, or another program has them).
    virtual std::string shortcutHint() const = 0;
    // Whether a tray host shows the program's icon now. Without one, the menu
    // opens on a right-click on a pet, or when the program is started again.
    virtual bool hasTray() const = 0;
    // The program's own welcome picture; none when it is not installed.
    virtual std::optional<std::filesystem::path> welcomeImage() const = 0;

signals:
    void packsChanged();
    void characterChanged();
    void petNameChanged();
    void shortcutChanged();
};

}  // namespace pelto::onboarding
