#include "app/shell/launcher.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include <QPointer>

#include "app/base/build_config.hpp"
#include "app/selftest/stage_runs.hpp"
#include "app/base/timers.hpp"
#include "app/shell/analytics.hpp"
#include "app/shell/daily_routine_rules.hpp"
#include "app/shell/menu_status.hpp"
#include "app/shell/pet_session.hpp"
#include "app/shell/settings_keys.hpp"
#include "app/shell/settings_state.hpp"
#include "app/shell/usage_tracker.hpp"

namespace pelto::shell {
namespace {

constexpr double kRoutineInterval = 60;

RoutineMarks readRoutineMarks(const SettingsStore& settings) {
    RoutineMarks marks;
    marks.greetedDay = settings.text(keys::greetedDay);
    marks.mealHours = readMealHours(settings.value(keys::mealHours).value_or(nlohmann::json()));
    marks.mealMark = settings.text(keys::mealMark);
    marks.begMark = settings.text(keys::begMark);
    return marks;
}

}  // namespace

bool isSelfTest(const SettingsStore& settings) { return settings.boolean(keys::debugSelfTest).value_or(false); }

Launcher::Launcher(Services services, QObject* parent) : QObject(parent), services_(std::move(services)) {
    connect(&services_.session, &PetSession::stageBuilt, this, &Launcher::applyDiagnosticLocks);
    connect(&services_.session, &PetSession::stageStarted, this, &Launcher::startRunning);
}

// ---- The desktop ----

void Launcher::attachDesktop(stage::StageServices services) {
    desktop_.emplace(services);
    services_.session.setStageFactory(stage::StageFactory::over(std::move(services)));
    if (!shortcut_) {
        shortcut_ = new VisibilityShortcut(services_.settings, desktop_->platform.shortcuts(),
                                           desktop_->platform.events(), this);
    }
}

std::vector<platform::ScreenInfo> Launcher::screens() const {
    if (!desktop_) return {};
    return desktop_->platform.desktop().screens();
}

std::optional<QRect> Launcher::freeAreaUnderPointer() const {
    // The toolkit's free area ignores panels on a desktop of several monitors;
    // the platform's screens are less their docks' struts.
    if (!desktop_) return std::nullopt;
    platform::Desktop& desktop = desktop_->platform.desktop();
    const std::vector<platform::ScreenInfo> screens = desktop.screens();
    if (screens.empty()) return std::nullopt;
    const Point pointer = desktop.pointerPosition();
    const auto under = std::find_if(screens.begin(), screens.end(),
                                    [&](const platform::ScreenInfo& s) { return s.frame.contains(pointer); });
    const platform::ScreenInfo& screen = under == screens.end() ? screens.front() : *under;
    const Rect root = desktop_->overlay.coordinates().toRoot(screen.visibleFrame);
    return QRect(static_cast<int>(std::lround(root.minX())), static_cast<int>(std::lround(root.minY())),
                 static_cast<int>(std::lround(root.width())), static_cast<int>(std::lround(root.height())));
}

// ---- Launch ----

void Launcher::launch() {
    services_.analytics.configure(services_.preferences.sendsTelemetry());
    if (shortcut_) {
        // The launcher lives as long as the process; the shortcut dies with it.
        // A refused grab is logged by the shortcut, and the menu then names no keys.
        shortcut_->activate([this] { handleVisibilityShortcut(); });
    }
    PetSession& session = services_.session;
    const bool onboarded = services_.settings.boolean(keys::hasOnboarded).value_or(false);
    if (session.character() && onboarded) {
        // The saved pets come once their clips are built off the main thread.
        session.resumeSaved(!isSelfTest(services_.settings),
                            [this] { services_.openWindow(UtilityWindowID::picker, OpenRequest::user); });
    } else if (!services_.openWindow(onboarded ? UtilityWindowID::picker : UtilityWindowID::onboarding,
                                     OpenRequest::user)) {
        // Its window was said to be missing; a pet on the desktop still beats
        // a program that shows nothing at all.
        startDefaultCat();
    }
    applyDebugOpen();
}

void Launcher::startDefaultCat() {
    const auto& all = services_.session.packs();
    const auto cat = std::find_if(all.begin(), all.end(), [](const Pack& pack) {
        return !pack.isPreview() && pack.manifest().species == Species::cat && !pack.manifest().variants.empty();
    });
    if (cat == all.end()) return;
    services_.session.requestCharacter(Character{*cat, cat->manifest().variants.front().id, std::nullopt}, nullptr);
}

void Launcher::handleVisibilityShortcut() {
    auto* pets = services_.session.stage();
    if (!pets) return;
    if (!services_.status.isHidden() && !services_.status.isPaused()) {
        services_.usage.recordHidden(QStringLiteral("hotkey"));
        pets->setHiddenByUser(true);
    } else {
        pets->setHiddenByUser(false);
    }
}

void Launcher::clickStatusItem() {
    if (statusItemClick_) statusItemClick_();
}

void Launcher::requestQuit() {
    if (quitRequest_) quitRequest_();
}

LaunchAtLogin Launcher::loginItem() const { return loginItem_ ? *loginItem_ : LaunchAtLogin::forRunningProgram(); }

// ---- Diagnostic options ----

void Launcher::applyDebugOpen() {
    const auto open = services_.settings.text("debugOpen");
    if (!open) return;
    if (const auto window = utilityWindowNamed(*open)) {
        // A view that cannot be built has said why where it failed.
        services_.openWindow(*window, OpenRequest::launchOption);
    } else if (*open == "menu") {
        scheduleOnce(*this, 1.5, [this] { clickStatusItem(); });
    } else if (*open == "shelf") {
        scheduleOnce(*this, 1.5, [this] { showSampleShelf(); });
    }
}

void Launcher::showSampleShelf() {
    auto* stage = services_.session.stage();
    // The saved pets' pictures are still being built: they bring the box.
    sampleShelfPending_ = !stage;
    if (!stage) return;
    using Item = Shelf::Item;
    std::vector<Item> samples{Item::file(services_.resources.shareFolder().lexically_normal())};
    // A build without a site of its own has no address worth a link.
    if (!build_config::website.empty()) samples.push_back(Item::link(std::string(build_config::website)));
    samples.push_back(Item::text("Catatan contoh"));
    stage->deposit(samples);
}

std::vector<Launcher::Character> Launcher::selfTestCharacters(const Character& main) const {
    std::vector<Character> characters;
    const std::string& mainPack = main.pack.manifest().id;
    for (const auto& pack : services_.session.packs()) {
        if (pack.isPreview()) continue;
        for (const auto& variant : pack.manifest().variants) {
            if (pack.manifest().id != mainPack || variant.id != main.variant) {
                characters.push_back({pack, variant.id, std::nullopt});
                break;
            }
        }
    }
    return characters;
}

std::optional<Launcher::Character> Launcher::selfTestFriend(const Character& main,
                                                            const std::vector<Character>& characters) {
    // Only a cat keeps a friend, and the friend is a cat of another pack.
    if (main.pack.manifest().species != Species::cat) return std::nullopt;
    for (const auto& character : characters) {
        if (character.pack.manifest().id != main.pack.manifest().id &&
            character.pack.manifest().species == Species::cat) {
            return character;
        }
    }
    return std::nullopt;
}

void Launcher::applyDiagnosticLocks(stage::PetStage& stage) {
    const bool selfTest = isSelfTest(services_.settings);
    const SettingsStore& settings = services_.settings;
    if (const auto state = settings.text(keys::debugState)) {
        stage.applyDebugState(*state);
    } else if (selfTest) {
        stage.applyDebugState("idle");
    }
    const auto pose = [&settings] {
        return static_cast<int>(std::clamp<std::int64_t>(settings.integer(keys::debugPose).value_or(0), 0, INT_MAX));
    };
    if (selfTest) {
        stage.lockPose(pose());
        stage.skipTransitions();
    } else if (settings.contains(keys::debugPose)) {
        stage.lockPose(pose());
    }
}

void Launcher::startRunning(stage::PetStage& stage, const Character& main) {
    routine_ = scheduleRepeating(*this, kRoutineInterval, [launcher = QPointer<Launcher>(this)] {
        if (launcher) launcher->runRoutine();
    });
    startDiagnosticRuns(stage, main);
    if (sampleShelfPending_) showSampleShelf();
}

// Once the stage runs: the films, each of which ends the event loop itself, then
// the self-test. A name that matches no case exactly starts nothing.
void Launcher::startDiagnosticRuns(stage::PetStage& stage, const Character& main) {
    const SettingsStore& settings = services_.settings;
    if (const auto name = settings.text("debugDuet")) {
        if (const auto scene = parseDuetScene(*name)) selftest::filmDuet(stage, *scene);
    }
    if (const auto name = settings.text("debugCommand")) {
        if (const auto command = parseCommand(*name)) selftest::filmCommand(stage, *command);
    }
    if (const auto name = settings.text("debugToy")) {
        if (const auto toy = parsePlaything(*name)) selftest::filmToy(stage, *toy);
    }
    if (!isSelfTest(settings)) return;
    auto characters = selfTestCharacters(main);
    auto friendCharacter = selfTestFriend(main, characters);
    // The run ends the event loop itself, with its verdict as the status.
    selftest::runSelfTest(stage, std::move(characters), std::move(friendCharacter));
}

// ---- The daily routine ----

void Launcher::runRoutine() {
    auto* stage = services_.session.stage();
    if (!stage || !services_.session.hasPet()) return;
    if (isSelfTest(services_.settings)) return;
    const RoutineStep step = decideRoutine(services_.clock.localCalendar(), readRoutineMarks(services_.settings),
                                           stage->isUserPresent(), false);
    if (step.greet) stage->greet();
    if (step.greetedDay) services_.settings.set(keys::greetedDay, *step.greetedDay);
    // A refusal leaves the slot open for the next tick.
    if (step.begSlot && stage->beg()) services_.settings.set(keys::begMark, *step.begSlot);
}

void Launcher::recordMeal() {
    const auto meal = shell::recordMeal(services_.clock.localCalendar(), readRoutineMarks(services_.settings),
                                        isSelfTest(services_.settings));
    if (!meal) return;
    services_.settings.set(keys::mealHours, mealHoursJson(meal->mealHours));
    services_.settings.set(keys::mealMark, meal->mealMark);
}

}  // namespace pelto::shell
