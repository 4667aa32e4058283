#pragma once

#include <sys/types.h>

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/platform/platform.hpp"
#include "tests/support/test_deadlines.hpp"

// Helpers for tests that run inside the X test stack (scripts/x-stack). Every
// wait here ends as soon as what it waits for holds; the deadlines only bound a
// failure (tests/support/test_deadlines.hpp).
namespace pelto::testing::e2e {

using std::chrono::milliseconds;

// The folder holding our helper programs and pelto-desktop.
std::string binPath(const std::string& program);

// Pelto started by a test runs with a seed of the harness's choosing (unless
// the test gives "-debugSeed"), and a failed test prints each such run's seed
// and the command that replays it. main() installs this once.
void reportSeedsOfFailedTests();

// A program started for a test, its standard output read line by line. It is
// stopped by its pid when the value goes away, whatever the test's outcome.
class Process {
public:
    explicit Process(std::vector<std::string> argv);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    // The next line of output, or none when none came within the time or the
    // output ended.
    std::optional<std::string> readLine(milliseconds within = reactionDeadline());
    // Every line until one contains the text, or none after the time (saying
    // on the error output what it waited for and the last line it read).
    std::optional<std::string> waitForLine(const std::string& containing, milliseconds within = reactionDeadline());
    // The "ready" line our helper programs print once their windows are up.
    bool awaitReady();
    // The last line read, for failure messages.
    const std::string& lastLine() const { return lastLine_; }
    // Writes a line to the program's standard input.
    void writeLine(const std::string& line);
    void stop();
    // The exit status once the program has ended (as signalAndWait tells it),
    // none while it runs; never waits.
    std::optional<int> exitStatus();
    // Sends the signal and waits for the end: the exit status (or 128 plus the
    // signal that ended it), none when it still runs after the time.
    std::optional<int> signalAndWait(int signal, milliseconds within = reactionDeadline());

private:
    // Waits for the program to end; its wait status, none after the time.
    std::optional<int> reap(milliseconds within);

    pid_t pid_ = -1;
    int exited_ = -1;  // readable once the program has ended
    int out_ = -1;
    int in_ = -1;
    std::string buffer_;
    std::string lastLine_;
    std::string name_;
};

// The program's mapped window that covers a whole monitor of the stack: the
// pets' overlay, not the second panel it shows over the neighbouring monitor
// while a pet reaches over the edge. Empty while there is none.
std::string overlayWindow(const Process& program);

// Runs a program to its end; its exit status (-1 when it could not run).
int run(std::vector<std::string> argv);

// What a shell command prints on standard output.
std::string capture(const std::string& command);

// A test window of ours; the id it reports once mapped.
struct TestWindow {
    explicit TestWindow(std::vector<std::string> arguments);
    std::unique_ptr<Process> process;
    unsigned long id = 0;
    std::string hexId() const;
};

// Our drag source with the given arguments, its item under the pointer at root
// (x, y), pressed and moved until the drag is under way (the left button stays
// down: `xdotool mouseup 1` drops).
std::unique_ptr<Process> startDrag(std::vector<std::string> arguments, int x = 50, int y = 50);

// Runs Qt's event loop, so that the platform's pump works as in the
// application, until the check holds. A failure tells how long it waited and,
// given `seen`, what it saw last; the caller adds what it waited for.
::testing::AssertionResult waitUntil(const std::function<bool()>& check, const std::function<std::string()>& seen = {},
                                     milliseconds within = reactionDeadline());
// Runs the event loop for that long: for a pace that is itself under test.
void pumpFor(double seconds);
// Runs the event loop until it has woken `count` times: proof that a timer of
// the code under test, which shows nothing when all is well, had its turns.
::testing::AssertionResult awaitWakeUps(int count, milliseconds within = reactionDeadline());

// The platform of the stack's display; fails the test when there is none.
std::unique_ptr<platform::Platform> openTestPlatform();

// Every signal of the platform, in the order they came.
struct EventLog : QObject {
    explicit EventLog(platform::PlatformEvents& events);
    std::vector<std::string> shortcuts;
    std::vector<Point> releases;
    std::vector<Point> motions;
    std::vector<std::vector<std::string>> drags;
    int screenChanges = 0;
    int sessionChanges = 0;
    // A signal that came on another thread than the main one.
    bool offMainThread = false;
};

// Proves that nothing is still on its way: binds a shortcut of its own, presses
// it and waits for its release. The server sends events in order, so whatever
// the test did before has arrived once the sentinel has.
class Sentinel {
public:
    explicit Sentinel(platform::Platform& platform);
    ~Sentinel();
    bool pass();

private:
    platform::Platform& platform_;
    EventLog log_;
};

// Another program holding Ctrl+Alt+Super+H (the stack's keymap: Alt is Mod1,
// Super is Mod4) for as long as the value lives; it holds nothing when some
// program already had those keys.
class ForeignKeyGrab {
public:
    ForeignKeyGrab();
    ~ForeignKeyGrab();
    ForeignKeyGrab(const ForeignKeyGrab&) = delete;
    ForeignKeyGrab& operator=(const ForeignKeyGrab&) = delete;
    bool holds() const { return display_ != nullptr; }

private:
    void* display_ = nullptr;
};

// The sound server's events, from once the listener is surely subscribed: a
// sink of its own, loaded and unloaded, must have been heard first.
std::unique_ptr<Process> listenToSounds();

// The next button press xev reports, at its root coordinates; none when none
// came.
std::optional<QPoint> nextPress(Process& xev);

// The root window's pixels now, as the screen shows them: read straight from
// the server, a few milliseconds where a screenshot program takes the better
// part of a second to start. A null image when the display cannot be read.
QImage grabRootWindow();

// A window's place and size on the root window, as xdotool reads them.
QRect windowGeometry(const std::string& window);

// _NET_FRAME_EXTENTS of a client (left, right, top, bottom), read directly.
std::vector<long> frameExtents(unsigned long window);

}  // namespace pelto::testing::e2e
