#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "app/choice/pack_install_source.hpp"
#include "app/stage/pet_character.hpp"
#include "core/packs/fur_palette.hpp"
#include "core/packs/pack.hpp"

namespace pelto::choice {

// A saved main character whose pack must be downloaded first, with the fur
// colours the user had given it.
struct RestoreTarget {
    std::string pack;
    std::string variant;
    std::optional<FurPalette> fur;
};

// What the "Choose a Character" window needs of the application model. The
// program hands in the model itself; tests hand in a small fake.
class PickerModel : public PackInstallSource {
public:
    using Character = stage::PetCharacter;

    virtual const std::vector<Pack>& packs() const = 0;
    virtual const std::optional<Character>& character() const = 0;
    virtual const std::optional<Character>& companion() const = 0;
    // True once the pets have started.
    virtual bool hasPet() const = 0;
    virtual bool canHaveFriend() const = 0;
    // Hears on the main thread whether the pets now show the character.
    using Chosen = std::function<void(bool chosen)>;
    // Makes the character the pet (or the friend) once its clips are built
    // while the pets go on; nothing is stored unless `chosen` hears true. A
    // newer request replaces one still under way, whose `chosen` is dropped.
    virtual void requestCharacter(const Character& character, Chosen chosen) = 0;
    virtual void requestCompanion(const Character& companion, Chosen chosen) = 0;
    // Takes the friend off the desktop and forgets it with its name.
    virtual void removeCompanion() = 0;
    // The pending restore, cleared by taking it: only the first picker gets it.
    virtual std::optional<RestoreTarget> takeRestoring() = 0;
    // The pack id of the launch option "debugDownload".
    virtual std::optional<std::string> debugDownload() const = 0;
    // The photo of the launch option "debugPhoto": a path or a file URL.
    virtual std::optional<std::string> debugPhoto() const = 0;
    // A usage signal; dropped while analytics is off.
    virtual void sendAnalytics(const QString& name, const std::map<QString, QString>& parameters) = 0;
    virtual QString petName() const = 0;
    virtual void setPetName(const QString& name) = 0;
    virtual QString companionName() const = 0;
    virtual void setCompanionName(const QString& name) = 0;
};

}  // namespace pelto::choice
