#pragma once

#include <QCoreApplication>
#include <QObject>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/base/timer_handle.hpp"

namespace pelto::stage {
class PetController;
}

namespace pelto::selftest {

// One film of the live pets: it waits, asks the pets to act once, and takes a
// picture every half second until the pets have been found settled at four
// pictures in a row from picture 15 on, or until picture 161. Either way it then
// ends the program with status 0. The pets and the menu stay live meanwhile.
//
// The controller owns the recorder, so the recorder and its timers never
// outlive the pets they film.
class FilmRecorder : public QObject {
    Q_OBJECT

public:
    struct Script {
        // The folder's name: the kind's prefix and the case name.
        std::string name{};
        // Scene films first walk the pets to the middle of their ground.
        bool isScene = false;
        std::function<void()> action{};
        std::function<bool()> isSettled{};
        // Points beside the pets, left and right, in every picture.
        double margin = 0;
    };

    static constexpr double kWalkDelay = 1.5;
    static constexpr double kActionDelay = 6;
    static constexpr double kFrameInterval = 0.5;
    // The settled predicate is first asked at this picture...
    static constexpr int kFirstSettledFrame = 15;
    // ...and the film ends once it has held at this many pictures in a row.
    static constexpr int kSettledRun = 4;
    static constexpr int kLastFrame = 161;

    // `folder` none: the pictures have nowhere to go, but the film still runs
    // and ends as usual.
    FilmRecorder(stage::PetController& controller, Script script, std::optional<std::filesystem::path> folder);

    // How the film ends the program. Leaving the event loop, rather than the
    // process, lets everything be torn down as on any other quit.
    std::function<void(int status)> onEnd = [](int status) { QCoreApplication::exit(status); };

    // Prepares the folder, names it on standard output and starts the timers.
    void start();
    // One tick of the frame timer: the next picture, then whether it ends.
    void captureFilmFrame();

    const std::string& name() const { return script_.name; }
    bool isScene() const { return script_.isScene; }
    double margin() const { return script_.margin; }
    const std::optional<std::filesystem::path>& folder() const { return folder_; }
    int frameCounter() const { return frameCounter_; }
    int settledCounter() const { return settledCounter_; }
    bool hasEnded() const { return ended_; }

private:
    void walkToMiddle();
    void end();

    stage::PetController& controller_;
    Script script_;
    std::optional<std::filesystem::path> folder_;
    int frameCounter_ = 0;
    int settledCounter_ = 0;
    bool ended_ = false;
    TimerHandle walkTimer_;
    TimerHandle actionTimer_;
    TimerHandle frameTimer_;
};

}  // namespace pelto::selftest
