#pragma once

#include <sys/types.h>

#include <QObject>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/platform/platform.hpp"

// Helpers for tests that run inside the X test stack (scripts/x-stack).
namespace pelto::testing::e2e {

// The folder holding our helper programs and pelto-desktop.
std::string binPath(const std::string& program);

// A program started for a test, its standard output read line by line. It is
// stopped by its pid when the value goes away, whatever the test's outcome.
class Process {
public:
    explicit Process(std::vector<std::string> argv);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    // The next line of output, or none when none came within the time.
    std::optional<std::string> readLine(double seconds = 10);
    // Every line until one contains the text, or none after the time.
    std::optional<std::string> waitForLine(const std::string& containing, double seconds = 10);
    // Writes a line to the program's standard input.
    void writeLine(const std::string& line);
    void stop();
    // Sends the signal and waits for the end: the exit status (or 128 plus the
    // signal that ended it), none when it still runs after the time.
    std::optional<int> signalAndWait(int signal, double seconds = 10);

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int in_ = -1;
    std::string buffer_;
};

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
// application, until the check holds; false when it still fails after the time.
bool waitUntil(const std::function<bool()>& check, double seconds = 5);
// Runs the event loop for that long.
void pumpFor(double seconds);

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
// Super is Mod4) for as long as the value lives.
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

// _NET_FRAME_EXTENTS of a client (left, right, top, bottom), read directly.
std::vector<long> frameExtents(unsigned long window);

}  // namespace pelto::testing::e2e
