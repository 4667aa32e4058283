#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "app/base/resources.hpp"
#include "app/base/settings_store.hpp"
#include "app/choice/picker_model.hpp"
#include "app/stage/pet_stage.hpp"
#include "app/shell/saved_settings.hpp"
#include "pelto_app_export.hpp"

namespace pelto::shell {

class Analytics;
class ClipBuilder;
class PackCatalogue;
class SettingsState;

// The pets themselves: the main character and its friend, the stage that shows
// them, the requests that build their clips off the main thread and the saved
// character still waiting for its pack. The picker reads and changes them
// through it.
//
// Assigning the character or the friend always tells, even an equal one.
class PELTO_APP_EXPORT PetSession : public QObject, public choice::PickerModel {
    Q_OBJECT

public:
    struct Services {
        SettingsStore& settings;
        SettingsState& preferences;
        PackCatalogue& catalogue;
        Analytics& analytics;
        const Resources& resources;
        // Where installed packs go: a pack from there that fails to start goes
        // back to its preview.
        std::filesystem::path packsFolder;
    };

    // The services must outlive the session; `preferences` need not be built yet.
    PetSession(Services services, SavedSettings& saved, QObject* parent = nullptr);
    ~PetSession() override;

    // ---- Starting the pets ----
    // How the stage is built; the launcher sets it before the first start.
    void setStageFactory(stage::StageFactory factory) { stageFactory_ = std::move(factory); }
    // True when the pets now show the character. The first success builds the
    // stage on the user's last display, with the friend when there is one;
    // every later call reloads the main pet in place.
    bool startPet(const Character& character);
    // The saved character and friend, once their clips are built off the main
    // thread; `failed` runs when the character cannot start.
    void resumeSaved(bool withFriend, std::function<void()> failed);
    // None before the pets first started.
    stage::PetStage* stage() const { return petStage_.get(); }
    // Saves the screen the pets are on as the one to start on next time.
    void saveScreen();

    // ---- Choosing characters ----
    // Starts the pets with the character first and stores nothing unless that
    // succeeds.
    bool chooseCharacter(const Character& character);
    bool chooseCompanion(const Character& companion);
    // Clips are being built for a request or for the saved pets at launch.
    bool isBuildingClips() const;
    void setCharacter(std::optional<Character> character);
    void setCompanion(std::optional<Character> companion);
    // True once the pets have started; nothing sets it back.
    void markPetStarted();
    // A saved main character waiting for its pack's download; the picker
    // takes it.
    const std::optional<PendingRestore>& restoring() const { return restoring_; }

    // ---- What the picker reads and changes ----
    Ticket installPack(const Pack& pack, Progress progress, Completion completion) override;
    void cancelInstall(Ticket ticket) override;
    const std::vector<Pack>& packs() const override;
    const std::optional<Character>& character() const override { return character_; }
    const std::optional<Character>& companion() const override { return companion_; }
    bool hasPet() const override { return hasPet_; }
    bool canHaveFriend() const override;
    // As chooseCharacter and chooseCompanion, with the character's clips built
    // off the main thread first while the pets go on; `done` hears the outcome
    // on the main thread. A newer request of the same kind replaces one still
    // under way, whose `done` is never called.
    void requestCharacter(const Character& character, Chosen done) override;
    void requestCompanion(const Character& companion, Chosen done) override;
    // Takes the friend off the stage and forgets it, with its name, in the
    // model and the settings.
    void removeCompanion() override;
    std::optional<choice::RestoreTarget> takeRestoring() override;
    std::optional<std::string> debugDownload() const override;
    std::optional<std::string> debugPhoto() const override;
    void sendAnalytics(const QString& name, const std::map<QString, QString>& parameters) override;
    QString petName() const override;
    void setPetName(const QString& name) override;
    QString companionName() const override;
    void setCompanionName(const QString& name) override;

signals:
    void characterChanged();
    void companionChanged();
    void hasPetChanged();
    // The stage was just built and carries the settings, before its first beat.
    void stageBuilt(pelto::stage::PetStage& stage);
    // The stage has had its first beat with `main` as the main pet.
    void stageStarted(pelto::stage::PetStage& stage, const pelto::stage::PetCharacter& main);

private:
    // Forgets the friend in the model and the settings; the stage is the
    // caller's to clear.
    void releaseCompanion();
    void connectStage(stage::PetStage& stage);
    // A downloaded pack that fails to start goes back to its preview.
    void offerDownloadAgain(const Pack& pack, const std::exception& error);

    Services services_;
    std::optional<Character> character_;
    std::optional<Character> companion_;
    bool hasPet_ = false;
    std::optional<PendingRestore> restoring_;

    stage::StageFactory stageFactory_;
    ClipBuilder* clips_ = nullptr;
    std::unique_ptr<stage::PetStage> petStage_;
};

}  // namespace pelto::shell
