/*
 * Runs a film from timers that are all set at the start: an optional walk, one action and a
 * repeating picture tick. The tick also decides when the film is over, by counting pictures and
 * the settled ones in a row. Ending stops the timers before it reports through the callback.
 */
#include "app/selftest/film_recorder.hpp"

#include <array>
#include <cstdio>
#include <limits>

#include "app/base/log.hpp"
#include "app/base/timers.hpp"
#include "app/selftest/film_folder.hpp"
#include "app/selftest/film_frame.hpp"
#include "app/stage/pet_controller.hpp"

namespace pelto::selftest {

FilmRecorder::FilmRecorder(stage::PetController& controller, Script script,
                           std::optional<std::filesystem::path> folder)
    : QObject(&controller), controller_(controller), script_(std::move(script)), folder_(std::move(folder)) {}

void FilmRecorder::start() {
    if (folder_) {
        if (const auto problem = prepareFilmFolder(*folder_)) {
            appLogger().error("Film folder could not be made: " + *problem);
        }
        // Line buffering first, so that the line reaches a pipe at once.
        std::fflush(stdout);
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
        std::printf("film: %s\n", folder_->c_str());
    }
    frameCounter_ = 0;
    settledCounter_ = 0;
    // Nobody dozes off in the middle of a film.
    for (const auto& pet : controller_.pets()) {
        // An infinite limit is never reached. The recorder does not put the old value back.
        pet->adjustSetup([](EngineSetup& setup) { setup.config.sleepAfter = std::numeric_limits<double>::infinity(); });
    }

    // The delays count from the same moment, so a scene has 4.5 seconds to walk before its action.
    // The action at 6 seconds falls near picture 12, ahead of the first settled test at picture
    // 15, 7.5 seconds in.
    if (script_.isScene) walkTimer_ = scheduleOnce(*this, kWalkDelay, [this] { walkToMiddle(); });
    actionTimer_ = scheduleOnce(*this, kActionDelay, [this] { script_.action(); });
    frameTimer_ = scheduleRepeating(*this, kFrameInterval, [this] { captureFilmFrame(); }, Qt::PreciseTimer);
}

void FilmRecorder::walkToMiddle() {
    const auto pets = controller_.petsView();
    if (pets.empty()) return;
    // The target comes from the front pet's world alone.
    controller_.walk(pets.front().get().world.bounds.midX());
}

void FilmRecorder::captureFilmFrame() {
    if (ended_) return;
    const int frame = ++frameCounter_;
    if (folder_) {
        // Three digits cover the last picture, 161, and keep the names in order when sorted:
        // picture 7 becomes 007.png.
        std::array<char, 16> file{};
        std::snprintf(file.data(), file.size(), "%03d.png", frame);
        renderFilmFrame(*folder_ / file.data(), script_.margin, controller_);
    }
    // Before picture 15 the predicate is not asked, since pets still waiting for the action could
    // pass as settled. Settled at 15 to 18 ends the film at 18; a miss at 17 restarts the count,
    // so the end comes at 21 at the earliest.
    if (frame >= kFirstSettledFrame && script_.isSettled()) {
        if (++settledCounter_ >= kSettledRun) return end();
    } else {
        settledCounter_ = 0;
    }
    if (frame >= kLastFrame) end();
}

void FilmRecorder::end() {
    // Set before the callback, so a late tick returns at once and cannot end the film twice.
    ended_ = true;
    // The loop may still turn once before it is left; no picture comes after the last.
    walkTimer_.invalidate();
    actionTimer_.invalidate();
    frameTimer_.invalidate();
    onEnd(0);
}

}  // namespace pelto::selftest
