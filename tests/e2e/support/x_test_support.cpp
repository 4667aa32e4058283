/*
 * Runs programs as child processes, steers the X server with xdotool and Xlib, and collects what
 * comes back: printed lines, exit codes, platform events, window geometry and pictures of the root
 * window. Process is the centre: its constructor hands pelto a seed and starts it, waits for
 * output go through its line reader, and exits are collected in one place that forgets the pid.
 * Waits on conditions run a Qt event loop between checks, so queued events keep arriving
 * meanwhile. Seeds gather in one list that a test listener empties as each test starts and prints
 * when it fails.
 */
#include "tests/e2e/support/x_test_support.hpp"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>

// Last: Xlib's macros (None, Bool) break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace pelto::testing::e2e {
namespace {

// Starts argv[0], looked up in PATH, and returns at once. A program that cannot be run shows up as
// a child ending with 127; the parent sees -1 only when fork itself fails. The pointers in `args`
// borrow from argv's strings, and execvp needs the closing null.
pid_t spawn(const std::vector<std::string>& argv, int stdoutFd, int stdinFd = -1) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The copy made by dup2 survives the exec, while the pipe ends opened with O_CLOEXEC close
        // there.
        if (stdoutFd >= 0) dup2(stdoutFd, STDOUT_FILENO);
        // Without a pipe the program reads end of file at once instead of taking input meant for
        // the test run.
        const int input = stdinFd >= 0 ? stdinFd : open("/dev/null", O_RDONLY);
        if (input >= 0) dup2(input, STDIN_FILENO);
        execvp(args[0], args.data());
        // _exit rather than exit: the child holds a copy of the test process, whose exit handlers
        // and unwritten stdio buffers must not run or be flushed a second time.
        _exit(127);
    }
    return pid;
}

// The seeds of the current test's runs of pelto, each with its replay command.
std::vector<std::string>& seededRuns() {
    static std::vector<std::string> runs;
    return runs;
}

// Gives a run of pelto a seed of its own, remembered for the test's report.
void seedPelto(std::vector<std::string>& argv) {
    // The file name must be exactly "pelto": a path ending in /pelto gets a seed,
    // pelto-test-window is left as it is.
    if (argv.empty() || std::filesystem::path(argv.front()).filename() != "pelto") return;
    const auto given = std::find(argv.begin(), argv.end(), "-debugSeed");
    std::string seed;
    // A seed the test chose itself is kept and only recorded.
    if (given != argv.end() && given + 1 != argv.end()) {
        seed = *(given + 1);
    } else {
        std::random_device device;
        // The first draw fills the upper 32 bits and the second the lower: draws of 1 and 2 give
        // 4294967298.
        seed = std::to_string((static_cast<std::uint64_t>(device()) << 32) ^ device());
        argv.insert(argv.end(), {"-debugSeed", seed});
    }
    std::string replay = "scripts/x-stack run --";
    for (const auto& argument : argv) {
        // Arguments the shell would split or interpret go in single quotes: -debugSeed stays bare,
        // a b becomes 'a b'. An empty one needs quotes too, or it would vanish from the replay
        // command.
        const bool plain = !argument.empty() && argument.find_first_of(" '\"\\$`*?[]#;&|<>()") == std::string::npos;
        replay += " " + (plain ? argument : "'" + argument + "'");
    }
    seededRuns().push_back("seed: " + seed + " (replay: " + replay + ")");
}

// Clearing at the start keeps the list to one test, so runs started before it, as in a suite's
// set-up, are not reported.
class SeedReport : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { seededRuns().clear(); }
    void OnTestEnd(const ::testing::TestInfo& test) override {
        if (!test.result()->Failed()) return;
        for (const auto& run : seededRuns()) std::printf("pelto ran with %s\n", run.c_str());
        std::fflush(stdout);
    }
};

}  // namespace

// The listener list takes ownership of the report, hence no delete. It has to be appended before
// the tests run to hear of them.
void reportSeedsOfFailedTests() { ::testing::UnitTest::GetInstance()->listeners().Append(new SeedReport); }

std::string binPath(const std::string& program) { return std::string(PELTO_TEST_BIN_DIR) + "/" + program; }

namespace {

// Milliseconds left until the deadline, for poll().
int millisecondsLeft(std::chrono::steady_clock::time_point deadline) {
    // The cast drops fractions, so less than a millisecond counts as none left. A passed deadline
    // gives 0 and not a negative number, which poll() would take as waiting forever.
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<long long>(0, left.count()));
}

}  // namespace

Process::Process(std::vector<std::string> argv) : name_(argv.empty() ? "" : argv.front()) {
    seedPelto(argv);
    int fds[2], inputs[2];
    // Close-on-exec keeps these ends out of programs started later. One that inherited the write
    // end would hold the pipe open after this program had ended.
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    if (pipe2(inputs, O_CLOEXEC) != 0) {
        close(fds[0]);
        close(fds[1]);
        return;
    }
    pid_ = spawn(argv, fds[1], inputs[0]);
    // The child's ends are closed here so that reading `out_` can come to an end of file; with a
    // write end still open in the test it never would.
    close(fds[1]);
    close(inputs[0]);
    out_ = fds[0];
    in_ = inputs[1];
    // A descriptor that becomes readable when the program ends, so that
    // waiting for the end needs no polling.
    if (pid_ > 0) exited_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
}

Process::~Process() { stop(); }

// The command goes through the shell, so redirections work, and the call blocks until its output
// ends. The text keeps its newlines. The exit status is dropped: a command that cannot start and
// one that prints nothing both give an empty string.
std::string capture(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        ::pclose(pipe);
    }
    return out;
}

// Collects the ended child and returns its raw wait status. That works once: afterwards `pid_` is
// -1, so no later signal can reach another process that was given the same number. The child is
// asked for before the clock is read, which makes a limit of 0 a plain check.
std::optional<int> Process::reap(milliseconds within) {
    if (pid_ <= 0) return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (true) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            if (exited_ >= 0) close(exited_);
            exited_ = -1;
            return status;
        }
        const int left = millisecondsLeft(deadline);
        // Without the descriptor there is nothing to sleep on, so the one check above has to do.
        if (left == 0 || exited_ < 0) return std::nullopt;
        pollfd ended{exited_, POLLIN, 0};
        // The result of poll does not matter: an end, a timeout and an interruption all lead back
        // to waitpid and the clock.
        poll(&ended, 1, left);
    }
}

namespace {

// Follows the shell's convention: exit(3) gives 3, a program killed by signal 9 gives 128 + 9 =
// 137.
int exitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

}  // namespace

// Does not wait, and hands out the code once: nothing means that the program still runs or that
// its end was already collected.
std::optional<int> Process::exitStatus() {
    const auto status = reap(milliseconds(0));
    if (!status) return std::nullopt;
    return exitCode(*status);
}

// An ended child keeps its number until it is reaped, so the signal cannot hit a stranger. When
// time runs out `pid_` stays set, and stop() can still end the program.
std::optional<int> Process::signalAndWait(int signal, milliseconds within) {
    if (pid_ <= 0) return std::nullopt;
    kill(pid_, signal);
    const auto status = reap(within);
    if (!status) {
        std::fprintf(stderr, "%s still ran %.0f s after signal %d\n", name_.c_str(), inSeconds(within), signal);
        return std::nullopt;
    }
    return exitCode(*status);
}

// May be called again, as the destructor does after an explicit stop: by then the pid and the
// descriptors are all -1.
void Process::stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // A program that does not end on its own within a moment is stopped
        // hard: a test's leftovers must not outlive it.
        if (!reap(milliseconds(2000))) {
            kill(pid_, SIGKILL);
            // Waiting without a limit is fine here because SIGKILL cannot be caught or ignored; it
            // also clears the zombie.
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    for (int* fd : {&exited_, &out_, &in_}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

void Process::writeLine(const std::string& line) {
    const std::string text = line + "\n";
    // A short write fails the test like an error does, since the program would be left with part
    // of a line.
    if (in_ >= 0 && write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        ADD_FAILURE() << "could not write to the program";
    }
}

// Bytes beyond the first newline stay in `buffer_` for the next call: after reading "a\nb\nc" two
// calls return a and b without touching the pipe, and c waits for its newline. Lines already
// buffered are returned even with no time left or after the program has ended; an unfinished last
// line is not.
std::optional<std::string> Process::readLine(milliseconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (true) {
        const auto newline = buffer_.find('\n');
        if (newline != std::string::npos) {
            lastLine_ = buffer_.substr(0, newline);
            buffer_.erase(0, newline + 1);
            return lastLine_;
        }
        const int left = millisecondsLeft(deadline);
        if (left == 0 || out_ < 0) return std::nullopt;
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, left) <= 0) return std::nullopt;
        char chunk[4096];
        const ssize_t n = read(out_, chunk, sizeof chunk);
        // 0 means that every write end is closed, usually because the program ended.
        if (n <= 0) return std::nullopt;
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

// Lines that do not match are consumed, so waits must follow the order in which the program
// prints: waiting for "dragging" first throws away an earlier "ready". All lines share one
// deadline, and the wait ends sooner when the output closes.
std::optional<std::string> Process::waitForLine(const std::string& containing, milliseconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (auto line = readLine(std::max(milliseconds(0), std::chrono::duration_cast<milliseconds>(
                                                             deadline - std::chrono::steady_clock::now())))) {
        if (line->find(containing) != std::string::npos) return line;
    }
    std::fprintf(stderr, "waited %.0f s for a line with '%s' from %s; the last line was '%s'\n", inSeconds(within),
                 containing.c_str(), name_.c_str(), lastLine_.c_str());
    return std::nullopt;
}

bool Process::awaitReady() { return waitForLine("ready", startupDeadline()).has_value(); }

// Returns the id, as xdotool prints it, of the program's first visible window that is 1280 wide
// and not described as a "Pelto seam"; an empty string when there is none.
std::string overlayWindow(const Process& program) {
    const std::string ids =
        capture("xdotool search --onlyvisible --pid " + std::to_string(program.pid()) + " 2>/dev/null");
    std::size_t start = 0;
    while (start < ids.size()) {
        const std::size_t end = ids.find('\n', start);
        // On a last line without a newline `end` is npos, and substr then takes all that is left.
        const std::string id = ids.substr(start, end - start);
        const std::string info = id.empty() ? "" : capture("xwininfo -id " + id);
        if (info.find("Width: 1280") != std::string::npos && info.find("Pelto seam") == std::string::npos) return id;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

// Waits without a time limit, the output going where the test's own goes. -1 stands for a failed
// start or an end by signal, 127 for a program that could not be run.
int run(std::vector<std::string> argv) {
    const pid_t pid = spawn(argv, -1);
    if (pid < 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TestWindow::TestWindow(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), binPath("pelto-test-window"));
    process = std::make_unique<Process>(std::move(arguments));
    // The number is read from "0x" on: a line "ready 0x1a" gives 26. Without a ready line `id` is
    // not assigned.
    if (auto line = process->waitForLine("ready", startupDeadline())) id = std::stoul(line->substr(line->find("0x")), nullptr, 16);
}

std::string TestWindow::hexId() const {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%lx", id);
    return buffer;
}

// The order matters: the source must be ready before the pointer presses on it, and the drag
// begins with the 10 pixels moved while the button is down. The button is still held on return, so
// the release is left to the caller. Failed steps are recorded, but the process is returned all
// the same.
std::unique_ptr<Process> startDrag(std::vector<std::string> arguments, int x, int y) {
    const std::string at = std::to_string(x) + "," + std::to_string(y);
    // The source gives up on its own only when a test has long failed; the
    // test's own --seconds come later and win.
    const std::string patience = std::to_string(static_cast<long>(inSeconds(startupDeadline())));
    arguments.insert(arguments.begin(), {binPath("pelto-test-drag-source"), "--at", at, "--seconds", patience});
    auto source = std::make_unique<Process>(std::move(arguments));
    EXPECT_TRUE(source->awaitReady());
    EXPECT_EQ(run({"xdotool", "mousemove", std::to_string(x), std::to_string(y)}), 0);
    EXPECT_EQ(run({"xdotool", "mousedown", "1"}), 0);
    EXPECT_EQ(run({"xdotool", "mousemove_relative", "10", "0"}), 0);
    EXPECT_TRUE(source->waitForLine("dragging"));
    return source;
}

namespace {

// Runs the event loop until the check holds or the deadline passes.
bool pumpUntil(const std::function<bool()>& check, std::chrono::steady_clock::time_point deadline) {
    // The check comes before the clock, so it runs at least once even when the deadline has
    // passed, and once more after the last sleep.
    while (true) {
        const auto checked = std::chrono::steady_clock::now();
        if (check()) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        // A real, blocking loop: the pump also runs when the loop goes to sleep.
        // A costly check (a picture of the screen, a program started) waits
        // as long as it took, up to a quarter second, so that waiting takes
        // about half a core at most from the program under test and the tests
        // beside it.
        const auto took = std::chrono::duration_cast<milliseconds>(now - checked);
        QEventLoop loop;
        // A check of 5 ms is followed by a wait of 20, one of 100 ms by 100, one of 400 ms by 250.
        QTimer::singleShot(std::clamp(took, milliseconds(20), milliseconds(250)), &loop, &QEventLoop::quit);
        loop.exec();
    }
}

}  // namespace

::testing::AssertionResult waitUntil(const std::function<bool()>& check, const std::function<std::string()>& seen,
                                     milliseconds within) {
    if (pumpUntil(check, std::chrono::steady_clock::now() + within)) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "not so after " << inSeconds(within) << " s";
    // `seen` is called only after a failed wait, so it may be costly and describes the state at
    // the end.
    if (seen) failure << "; last seen: " << seen();
    return failure;
}

void pumpFor(double seconds) {
    // A check that never holds uses up the whole time. The deadline is looked at between sleeps of
    // 20 ms, so 0.05 s lasts about 60 ms.
    pumpUntil([] { return false; },
              std::chrono::steady_clock::now() + std::chrono::duration_cast<milliseconds>(std::chrono::duration<double>(seconds)));
}

::testing::AssertionResult awaitWakeUps(int count, milliseconds within) {
    auto* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    int wakeUps = 0;
    QEventLoop loop;
    // The dispatcher signals awake when the loop returns from blocking, so this counts wake-ups,
    // not events. The handler refers to locals, hence the disconnect before they go.
    auto counting = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, &loop, [&] {
        if (++wakeUps >= count) loop.quit();
    });
    QTimer::singleShot(within, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(counting);
    if (wakeUps >= count) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the loop woke " << wakeUps << " of " << count << " times in "
                                         << inSeconds(within) << " s";
}

// Having no display becomes a test failure and a null pointer, which callers must check for. Other
// exceptions pass through.
std::unique_ptr<platform::Platform> openTestPlatform() {
    try {
        return platform::openPlatform();
    } catch (const platform::NoDisplayError& error) {
        ADD_FAILURE() << error.what();
        return nullptr;
    }
}

// Entries are appended as they arrive and not cleared here, so a test that wants only new ones
// notes the size beforehand, as Sentinel::pass does. With `this` as the receiver the connections
// end with the log.
EventLog::EventLog(platform::PlatformEvents& events) {
    using platform::PlatformEvents;
    auto onMain = [this] {
        // The flag is not reset here: a single handler run outside the application's thread marks
        // the log for good.
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) offMainThread = true;
    };
    connect(&events, &PlatformEvents::shortcutReleased, this, [this, onMain](const QString& name) {
        onMain();
        shortcuts.push_back(name.toStdString());
    });
    connect(&events, &PlatformEvents::mouseReleased, this, [this, onMain](Point at) {
        onMain();
        releases.push_back(at);
    });
    connect(&events, &PlatformEvents::dragMotion, this, [this, onMain](Point at) {
        onMain();
        motions.push_back(at);
    });
    connect(&events, &PlatformEvents::dragStarted, this,
            [this, onMain](long, const std::vector<std::string>& types) {
                onMain();
                drags.push_back(types);
            });
    connect(&events, &PlatformEvents::screensChanged, this, [this, onMain] {
        onMain();
        ++screenChanges;
    });
    connect(&events, &PlatformEvents::sessionChanged, this, [this, onMain] {
        onMain();
        ++sessionChanges;
    });
}

namespace {

constexpr std::string_view kSentinel = "sentinel";
// Must stay the same combination as the one xdotool presses in Sentinel::pass, or the wait there
// times out.
const platform::KeyCombination kSentinelKeys{
    platform::KeyCombination::control | platform::KeyCombination::alt | platform::KeyCombination::super, "K"};

}  // namespace

Sentinel::Sentinel(platform::Platform& platform) : platform_(platform), log_(platform.events()) {
    EXPECT_TRUE(platform_.shortcuts().bind(kSentinel, kSentinelKeys));
}

// Calls into the platform, which therefore has to outlive the sentinel.
Sentinel::~Sentinel() { platform_.shortcuts().unbind(kSentinel); }

bool Sentinel::pass() {
    // Only entries from here on count, so a press reported to an earlier pass cannot satisfy this
    // one: with 2 entries logged the search starts at index 2.
    const std::size_t before = log_.shortcuts.size();
    if (run({"xdotool", "key", "ctrl+alt+super+k"}) != 0) return false;
    return waitUntil([&] {
        for (std::size_t i = before; i < log_.shortcuts.size(); ++i) {
            if (log_.shortcuts[i] == kSentinel) return true;
        }
        return false;
    });
}

namespace {

// An Xlib error handler gets no pointer of the caller's, so its finding travels through this
// variable.
bool refused = false;
int noteRefusal(Display*, XErrorEvent* error) {
    if (error->error_code == BadAccess) refused = true;
    return 0;
}

}  // namespace

ForeignKeyGrab::ForeignKeyGrab() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    const KeyCode h = XKeysymToKeycode(display, XStringToKeysym("h"));
    // The server refuses a grab that another client holds.
    refused = false;
    // Xlib's default handler would end the whole test process on a refused grab.
    const XErrorHandler before = XSetErrorHandler(noteRefusal);
    XGrabKey(display, h, ControlMask | Mod1Mask | Mod4Mask, DefaultRootWindow(display), True, GrabModeAsync,
             GrabModeAsync);
    // XGrabKey gets no reply. The round trip makes a refusal arrive while noteRefusal is still
    // installed.
    XSync(display, False);
    XSetErrorHandler(before);
    if (refused) {
        XCloseDisplay(display);
        return;
    }
    // Set only when the grab was granted. The connection stays open because the server drops the
    // grab when it closes, which is also how the destructor lets go.
    display_ = display;
}

ForeignKeyGrab::~ForeignKeyGrab() {
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

// Gives the widths of the window's frame as left, right, top, bottom, or four zeros when the
// display, the property or its expected form is missing.
std::vector<long> frameExtents(unsigned long window) {
    std::vector<long> out{0, 0, 0, 0};
    Display* display = XOpenDisplay(nullptr);
    if (!display) return out;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_FRAME_EXTENTS", False), 0, 4, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 4) {
        // Xlib hands out 32-bit properties as an array of C longs, 8 bytes each on 64-bit Linux,
        // so reading them as 32-bit integers would give wrong values.
        const long* values = reinterpret_cast<const long*>(data);
        out.assign(values, values + 4);
    }
    // Data can be returned even when the type or count does not fit, so it is freed outside the
    // check.
    if (data) XFree(data);
    XCloseDisplay(display);
    return out;
}

// The subscription does not tell when it has begun to listen, so a silent sink is loaded and
// unloaded until a line about it arrives. Only that first line is consumed; more from the probing
// may follow, and callers should expect them.
std::unique_ptr<Process> listenToSounds() {
    auto events = std::make_unique<Process>(std::vector<std::string>{"pactl", "subscribe"});
    const auto deadline = std::chrono::steady_clock::now() + reactionDeadline();
    while (true) {
        const std::string module = capture("pactl load-module module-null-sink sink_name=pelto_probe");
        // load-module prints the index of the new module, which unload-module takes without the
        // newline.
        run({"pactl", "unload-module", module.substr(0, module.find('\n'))});
        if (events->readLine(std::chrono::milliseconds(500))) return events;
        if (std::chrono::steady_clock::now() > deadline) break;
    }
    ADD_FAILURE() << "pactl subscribe heard nothing";
    return events;
}

// The press and its position are on separate lines, read in that order: "root:(412,300)" after a
// ButtonPress gives the point 412, 300. Everything printed before them is consumed.
std::optional<QPoint> nextPress(Process& xev) {
    if (!xev.waitForLine("ButtonPress")) return std::nullopt;
    const auto line = xev.waitForLine("root:(");
    if (!line) return std::nullopt;
    int x = 0, y = 0;
    if (std::sscanf(line->c_str() + line->find("root:("), "root:(%d,%d)", &x, &y) != 2) return std::nullopt;
    return QPoint(x, y);
}

namespace {

// Where a colour channel sits in a pixel value, as the visual's mask says.
int maskShift(unsigned long mask) { return mask == 0 ? 0 : __builtin_ctzl(mask); }

}  // namespace

namespace {

bool attachRefused = false;
int noteAttachRefusal(Display*, XErrorEvent*) {
    // Any error counts as a refusal here, whatever its code, because the picture can still be
    // taken the ordinary way.
    attachRefused = true;
    return 0;
}

// Lets go of a shared image's segment (on the server's side too, once it was
// attached) and frees the image, whose data is the segment's.
void destroySharedImage(Display* display, XImage* image, XShmSegmentInfo& segment, bool attached) {
    if (attached) XShmDetach(display, &segment);
    if (segment.shmaddr) shmdt(segment.shmaddr);
    // XDestroyImage would pass the data to free(), but it belongs to the segment and was never
    // allocated that way.
    image->data = nullptr;
    XDestroyImage(image);
}

// The root window's picture through a shared memory segment, which spares the
// 8 MB of a picture the trip through the socket and the client library's
// buffers; null where the server offers no shared memory (or refuses it).
// The segment is gone once the image is destroyed and the connection closed.
XImage* sharedRootImage(Display* display, const XWindowAttributes& attributes, XShmSegmentInfo& segment) {
    if (!XShmQueryExtension(display)) return nullptr;
    // The image keeps a pointer to `segment`, so the caller must hold it for as long as the image
    // lives. It starts without data, since the segment's size follows from the image's layout.
    XImage* image = XShmCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap,
                                    nullptr, &segment, static_cast<unsigned>(attributes.width),
                                    static_cast<unsigned>(attributes.height));
    if (!image) return nullptr;
    // bytes_per_line includes padding: 1280 by 800 pixels of 4 bytes take 5120 * 800 = 4096000
    // bytes.
    segment.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * image->height, IPC_CREAT | 0600);
    segment.shmaddr = segment.shmid < 0 ? nullptr : static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    // shmat reports failure as the address -1, turned into null so that one test covers every
    // failure.
    if (segment.shmaddr == reinterpret_cast<char*>(-1)) segment.shmaddr = nullptr;
    bool attached = false;
    if (segment.shmaddr) {
        image->data = segment.shmaddr;
        segment.readOnly = False;
        attachRefused = false;
        const XErrorHandler before = XSetErrorHandler(noteAttachRefusal);
        // XShmAttach returning true only means that the request was sent. The server's refusal
        // comes as an error, which XSync brings in before the flag is read.
        attached = XShmAttach(display, &segment) && (XSync(display, False), !attachRefused);
        XSetErrorHandler(before);
    }
    // Marked for removal once the server holds it: it goes when both let go.
    if (segment.shmid >= 0) shmctl(segment.shmid, IPC_RMID, nullptr);
    if (attached && XShmGetImage(display, DefaultRootWindow(display), image, 0, 0, AllPlanes)) return image;
    destroySharedImage(display, image, segment, attached);
    return nullptr;
}

}  // namespace

QImage grabRootWindow() {
    // A connection per picture: a test that takes the server away must not
    // leave a broken connection behind for the next one.
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        ADD_FAILURE() << "cannot open the display to take a picture";
        return {};
    }
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    XShmSegmentInfo segment{};
    const bool described = XGetWindowAttributes(display, root, &attributes);
    XImage* image = described ? sharedRootImage(display, attributes, segment) : nullptr;
    // Remembered because the two kinds of image are freed differently.
    const bool shared = image != nullptr;
    if (described && !shared) {
        image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                          static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    }
    QImage picture;
    if (image) {
        picture = QImage(image->width, image->height, QImage::Format_RGB32);
        // In this layout a pixel already matches QRgb except for its top byte, so whole values can
        // be copied. Setting that byte makes the pixel opaque: 0x00123456 becomes 0xff123456.
        const bool plain = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                           image->red_mask == 0xff0000 && image->green_mask == 0xff00 && image->blue_mask == 0xff;
        for (int y = 0; y < image->height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            if (plain) {
                const auto* from = reinterpret_cast<const std::uint32_t*>(image->data + y * image->bytes_per_line);
                for (int x = 0; x < image->width; ++x) line[x] = 0xff000000u | from[x];
                continue;
            }
            // Any other layout, a pixel at a time through the visual's masks
            // (8-bit channels: the stack's screens are 24 bits deep).
            for (int x = 0; x < image->width; ++x) {
                const unsigned long value = XGetPixel(image, x, y);
                // With a green mask of 0xff00 the value 0x123456 gives 0x3400, shifted by 8 to
                // 0x34.
                line[x] = qRgb(static_cast<int>((value & image->red_mask) >> maskShift(image->red_mask)),
                               static_cast<int>((value & image->green_mask) >> maskShift(image->green_mask)),
                               static_cast<int>((value & image->blue_mask) >> maskShift(image->blue_mask)));
            }
        }
        if (shared) {
            destroySharedImage(display, image, segment, true);
        } else {
            XDestroyImage(image);
        }
    } else {
        ADD_FAILURE() << "the server gave no picture of the root window";
    }
    // Comes after the image is freed, because detaching a shared segment still needs the
    // connection.
    XCloseDisplay(display);
    return picture;
}

// Reads KEY=VALUE lines in any order: moving an edge keeps the size, and setting a size keeps the
// left and top edges. X=10 and WIDTH=200 give a box from 10 to 209. No output leaves an empty box.
QRect windowGeometry(const std::string& window) {
    std::istringstream lines(capture("xdotool getwindowgeometry --shell " + window));
    QRect box;
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        const int value = std::atoi(line.c_str() + equals + 1);
        if (key == "X") box.moveLeft(value);
        if (key == "Y") box.moveTop(value);
        if (key == "WIDTH") box.setWidth(value);
        if (key == "HEIGHT") box.setHeight(value);
    }
    return box;
}

}  // namespace pelto::testing::e2e
