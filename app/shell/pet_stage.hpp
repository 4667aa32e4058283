#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/platform/screen_info.hpp"
#include "app/shell/stage_settings.hpp"
#include "app/stage/pet_controller.hpp"

namespace pelto {

// The holding box as the model reads it.
struct HoldingBoxReading {
    bool isPinned = false;
    int itemCount = 0;
    // A file drag is being watched, which shows the box.
    bool isDragging = false;
};

// The model's hold on the desktop stage: the controller itself, and the stage
// operations the model calls by their own names, each a plain forward that
// tests may script.
class PetStage : public StageSettings {
public:
    using Character = stage::PetCharacter;

    explicit PetStage(std::unique_ptr<stage::PetController> controller);
    ~PetStage() override;

    stage::PetController& controller() { return *controller_; }
    const stage::PetController& controller() const { return *controller_; }

    // Reloads the pet at `index` with the character, in place; throws the load
    // error and then changes nothing.
    virtual void setCharacter(const Character& character, int index);
    // Adds the friend beside the first pet, or reloads the second pet with it;
    // throws the load error.
    virtual void addCompanion(const Character& companion);
    // Takes the second pet and the duet off the desktop.
    virtual void removeCompanion();
    // The pets show and the user touched the mouse or keyboard in the last 20 s.
    virtual bool isUserPresent() const;
    virtual void greet();
    // True when a pet started begging.
    virtual bool beg();
    // None while the stage has no holding box.
    virtual std::optional<HoldingBoxReading> holdingBox() const;
    // The holding box's change report; the handler may run for as long as the
    // stage lives.
    virtual void onHoldingBoxChange(std::function<void()> handler);

    // Whether the main character's pet plays with toys.
    bool firstPetPlaysWithToys() const;

    // ---- The user's settings, pushed in by the model ----
    void setTuning(const stage::PetTuning& tuning) override;
    void setPlaysSounds(bool enabled) override;
    void setRemindsBreaks(bool enabled) override;
    void setInteracts(bool enabled) override;

private:
    std::unique_ptr<stage::PetController> controller_;
};

// How the model finds the screens and builds its stage. Launch builds it over
// the platform; tests over the platform fakes.
struct StageFactory {
    using Make = std::function<std::unique_ptr<PetStage>(
        const std::vector<stage::PetCharacter>& characters, const stage::PetTuning& tuning,
        const platform::ScreenInfo& screen)>;

    // The system's screens in the system's order.
    std::function<std::vector<platform::ScreenInfo>()> screens;
    // Throws the error of the first character that cannot be built.
    Make make;

    // The real controller over the stage's services, which must outlive it.
    static StageFactory over(stage::StageServices services);
};

}  // namespace pelto
