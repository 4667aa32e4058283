#include "app/stage/pet_controller.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "app/base/timers.hpp"
#include "app/stage/overlay_panel.hpp"

namespace pelto::stage {

PetController::PetController(const std::vector<PetCharacter>& characters, const PetTuning& tuning,
                             const platform::ScreenInfo& screen, StageServices services, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      screen_(screen),
      sound_(services_.sound),
      tuning_(tuning) {
    shelf_ = std::make_unique<holding_box::ShelfController>(
        holding_box::ShelfServices{services_.platform, services_.overlay, services_.clock, services_.settings});
    if (characters.empty() || characters.size() > 2) {
        throw std::invalid_argument("the stage shows one or two characters, not " +
                                    std::to_string(characters.size()));
    }
    nextSeed_ = services_.seed;
    rng_ = Rng(nextSeed_++);
    preferredDisplayID_ = screen_.displayNumber;
    dockFrame_ = services_.platform.desktop().dock(screen_.displayNumber);

    panel_ = std::make_unique<OverlayPanel>(services_.overlay);
    panel_->mouseView().paintStage = [this](QPainter& painter, const QRect& dirty) {
        const double time = now();
        for (Pet* pet : stageOrder_) {
            // The seam panel draws those about the edge meanwhile.
            if (seamPaints_ && seamDraws(*pet)) continue;
            pet->renderer().view().paint(painter, dirty, time);
        }
    };
    panel_->mouseView().beforePaint = [this] {
        if (regionsStale_) updateRegions();
    };
    panel_->setFrame(screen_.frame, screen_.pixelRatio);
    hasCompositor_ = services_.overlay.hasCompositor();
    updateRegions();

    const double startX = startFraction();
    for (std::size_t i = 0; i < characters.size(); ++i) addPet(characters[i], static_cast<int>(i), startX);
    if (pets_.size() == 2) makeDuet();

    MouseView& view = panel_->mouseView();
    connect(&view, &MouseView::pressed, this, &PetController::mouseDown);
    connect(&view, &MouseView::dragged, this, &PetController::mouseDragged);
    connect(&view, &MouseView::released, this, &PetController::mouseUp);
    connect(&view, &MouseView::scrolled, this, &PetController::scrolled);
    hookUpShelf();
    observeSystem();
}

PetController::~PetController() {
    beat_.invalidate();
    pauseTimer_.invalidate();
    longPressTimer_.invalidate();
    for (TimerHandle& timer : debugTimers_) timer.invalidate();
    for (const auto& connection : connections_) QObject::disconnect(connection);
    services_.platform.setWatching(false);
    shelf_->monitor.reset();
    services_.platform.mouse().stop();
    // The pets' renderers report to the panel; they go first.
    stageOrder_.clear();
    pets_.clear();
    seamPanel_.reset();
}

double PetController::now() const { return services_.clock.mediaSeconds(); }

double PetController::startFraction() const {
    if (!services_.debugStartX) return 0.5;
    const std::string& text = *services_.debugStartX;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Only a whole, finite decimal counts: "inf" or "nan" would throw the pet
    // off every surface.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return 0.5;
    return value;
}

void PetController::addPet(const PetCharacter& character, int index, double startX) {
    placePet(character, [this, index, startX](const World& world) { return startSpot(world, index, startX); });
}

void PetController::placePet(const PetCharacter& character, const Pet::StartPoint& startPoint) {
    auto pet = std::make_unique<Pet>(
        character, tuning_, [this](Size size, Point anchor) { return makeWorld(size, anchor); }, startPoint, [this] { return now(); },
        Rng(nextSeed_++), services_.hasBoxPicture, screen_.pixelRatio);
    pet->adjustSetup([this](EngineSetup& setup) { setup.givesWay = !pets_.empty(); });
    Pet* raw = pet.get();
    LayerView& view = raw->renderer().view();
    view.setSize(panel_->frame().size);
    view.setDirtyHandler([this](const QRect& dirty) {
        panel_->mouseView().updatePixels(dirty);
        seamDirty(dirty);
        regionsStale_ = true;
    });
    frontPet_ = nullptr;
    pets_.push_back(std::move(pet));
    stageOrder_.push_back(raw);
    applyLocks(*raw);
}

Point PetController::startSpot(const World& world, int index, double startX) const {
    const double x = world.bounds.minX() + world.bounds.width() * startX + 260.0 * index;
    const Surface ground = world.groundAt(x);
    return {clamped(x, ground.xRange), ground.y};
}

bool PetController::isActive() const {
    return !isHiddenByUser_ && !pauseTimer_.isValid() && !isDisplayAsleep_ && !isSessionLocked_;
}

bool PetController::isShowing() const { return isActive() && !isBehindFullscreen_; }

PetController::Status PetController::currentStatus() const {
    Status status;
    status.isAsleep = true;
    for (const auto& pet : pets_) status.isAsleep = status.isAsleep && pet->engine.isDozing();
    status.isHiddenByUser = isHiddenByUser_;
    status.isPaused = pauseTimer_.isValid();
    status.isShowing = isShowing();
    status.screenID = screen_.displayNumber;
    return status;
}

void PetController::publishStatus() {
    const Status status = currentStatus();
    if (publishedStatus_ && *publishedStatus_ == status) return;
    publishedStatus_ = status;
    emit statusChanged(status);
}

void PetController::refresh() {
    applyVisibility();
    beat_.invalidate();
    if (isActive()) runBeat();
    publishStatus();
}

void PetController::applyVisibility() {
    // The layer looks for changes that raise no event only while the pets are
    // out, or while a sleeping display is all that keeps them in: nothing else
    // would notice it wake.
    const bool onlyAsleep = isDisplayAsleep_ && !isHiddenByUser_ && !pauseTimer_.isValid() && !isSessionLocked_;
    services_.platform.setWatching(isShowing() || onlyAsleep);
    // Behind a full-screen window the beat still looks for its end.
    services_.platform.desktop().followWindows(isActive());
    if (!isShowing()) {
        // Nothing wakes pets that do not show: not even a drag to follow.
        services_.platform.mouse().stop();
        panel_->orderOut();
        seamPanel_.reset();
        seamPaints_ = false;
        setPress(std::nullopt);
        for (const auto& pet : pets_) {
            pet->renderer().stop();
            pet->engine.endDrag(Velocity{});
        }
        return;
    }
    panel_->orderFront();
    services_.platform.mouse().start();
    forgetRenderedPoses();
}

void PetController::showOn(const platform::ScreenInfo& screen) {
    screen_ = screen;
    panel_->setFrame(screen.frame, screen.pixelRatio);
    for (const auto& pet : pets_) {
        pet->renderer().view().setSize(screen.frame.size);
        // Same size to the eye on a screen of another density.
        pet->setPixelRatio(screen.pixelRatio, tuning_.sizeStep);
    }
    forgetRenderedPoses();
    // The part of a pet on the screen just left shows there at once.
    updateSeamPanel();
}

void PetController::forgetRenderedPoses() {
    for (const auto& pet : pets_) pet->renderedPose.reset();
}

void PetController::resume() {
    bool changed = false;
    if (isHiddenByUser_) {
        isHiddenByUser_ = false;
        changed = true;
    }
    if (pauseTimer_.isValid()) {
        pauseTimer_.invalidate();
        changed = true;
    }
    if (changed) refresh();
}

void PetController::pauseEnded() {
    pauseTimer_ = TimerHandle();
    refresh();
}

void PetController::observeSystem() {
    // Start from what the session is now: a stage made while the screen is
    // locked must not show over the lock.
    isSessionLocked_ = services_.platform.session().isLocked();
    isDisplayAsleep_ = services_.platform.session().isAsleep();
    platform::PlatformEvents& events = services_.platform.events();
    connections_.push_back(connect(&events, &platform::PlatformEvents::sessionChanged, this,
                                   &PetController::sessionChanged));
    connections_.push_back(connect(&events, &platform::PlatformEvents::screensChanged, this, [this] {
        screenParametersChanged();
        refresh();
    }));
    connections_.push_back(connect(&events, &platform::PlatformEvents::windowGone, this, &PetController::windowGone));
    connections_.push_back(connect(&services_.overlay, &platform::OverlayWindowSystem::compositorChanged, this,
                                   &PetController::compositorChanged));
}

void PetController::sessionChanged() {
    isSessionLocked_ = services_.platform.session().isLocked();
    isDisplayAsleep_ = services_.platform.session().isAsleep();
    refresh();
}

void PetController::windowGone() {
    // Only a pet up on a window can lose its ground with it; the others wait
    // for the usual look at the window list.
    const bool up = std::any_of(pets_.begin(), pets_.end(), [](const auto& pet) {
        return pet->engine.isOnPlatform() || pet->engine.isAirborne();
    });
    if (!up || !isShowing()) return;
    lastWorldRefresh_ = -BehaviorEngine::infinity;
    beatNow();
}

void PetController::compositorChanged() {
    hasCompositor_ = services_.overlay.hasCompositor();
    // Without compositing each window shows its own side of the seam.
    if (!hasCompositor_) handBackFromSeam();
    updateRegions();
    panel_->mouseView().update();
}

}  // namespace pelto::stage
