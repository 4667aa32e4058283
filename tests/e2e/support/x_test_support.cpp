#include "tests/e2e/support/x_test_support.hpp"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

// Last: Xlib's macros (None, Bool) break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace pelto::testing::e2e {
namespace {

pid_t spawn(const std::vector<std::string>& argv, int stdoutFd, int stdinFd = -1) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (stdoutFd >= 0) dup2(stdoutFd, STDOUT_FILENO);
        const int input = stdinFd >= 0 ? stdinFd : open("/dev/null", O_RDONLY);
        if (input >= 0) dup2(input, STDIN_FILENO);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}

}  // namespace

std::string binPath(const std::string& program) { return std::string(PELTO_TEST_BIN_DIR) + "/" + program; }

Process::Process(std::vector<std::string> argv) {
    int fds[2], inputs[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    if (pipe2(inputs, O_CLOEXEC) != 0) {
        close(fds[0]);
        close(fds[1]);
        return;
    }
    pid_ = spawn(argv, fds[1], inputs[0]);
    close(fds[1]);
    close(inputs[0]);
    out_ = fds[0];
    in_ = inputs[1];
}

Process::~Process() { stop(); }

std::string capture(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        ::pclose(pipe);
    }
    return out;
}

std::optional<int> Process::signalAndWait(int signal, double seconds) {
    if (pid_ <= 0) return std::nullopt;
    kill(pid_, signal);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

void Process::stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    if (out_ >= 0) {
        close(out_);
        out_ = -1;
    }
    if (in_ >= 0) {
        close(in_);
        in_ = -1;
    }
}

void Process::writeLine(const std::string& line) {
    const std::string text = line + "\n";
    if (in_ >= 0 && write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        ADD_FAILURE() << "could not write to the program";
    }
}

std::optional<std::string> Process::readLine(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        const auto newline = buffer_.find('\n');
        if (newline != std::string::npos) {
            std::string line = buffer_.substr(0, newline);
            buffer_.erase(0, newline + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || out_ < 0) return std::nullopt;
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
        char chunk[4096];
        const ssize_t n = read(out_, chunk, sizeof chunk);
        if (n <= 0) return std::nullopt;
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

std::optional<std::string> Process::waitForLine(const std::string& containing, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return std::nullopt;
        auto line = readLine(left);
        if (!line) return std::nullopt;
        if (line->find(containing) != std::string::npos) return line;
    }
}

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
    if (auto line = process->waitForLine("ready")) id = std::stoul(line->substr(line->find("0x")), nullptr, 16);
}

std::string TestWindow::hexId() const {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%lx", id);
    return buffer;
}

std::unique_ptr<Process> startDrag(std::vector<std::string> arguments, int x, int y) {
    const std::string at = std::to_string(x) + "," + std::to_string(y);
    arguments.insert(arguments.begin(), {binPath("pelto-test-drag-source"), "--at", at});
    auto source = std::make_unique<Process>(std::move(arguments));
    EXPECT_TRUE(source->waitForLine("ready"));
    EXPECT_EQ(run({"xdotool", "mousemove", std::to_string(x), std::to_string(y)}), 0);
    EXPECT_EQ(run({"xdotool", "mousedown", "1"}), 0);
    EXPECT_EQ(run({"xdotool", "mousemove_relative", "10", "0"}), 0);
    EXPECT_TRUE(source->waitForLine("dragging"));
    return source;
}

bool waitUntil(const std::function<bool()>& check, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        if (check()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // A real, blocking loop: the pump also runs when the loop goes to sleep.
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void pumpFor(double seconds) { waitUntil([] { return false; }, seconds); }

std::unique_ptr<platform::Platform> openTestPlatform() {
    try {
        return platform::openPlatform();
    } catch (const platform::NoDisplayError& error) {
        ADD_FAILURE() << error.what();
        return nullptr;
    }
}

EventLog::EventLog(platform::PlatformEvents& events) {
    using platform::PlatformEvents;
    auto onMain = [this] {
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
const platform::KeyCombination kSentinelKeys{
    platform::KeyCombination::control | platform::KeyCombination::alt | platform::KeyCombination::super, "K"};

}  // namespace

Sentinel::Sentinel(platform::Platform& platform) : platform_(platform), log_(platform.events()) {
    EXPECT_TRUE(platform_.shortcuts().bind(kSentinel, kSentinelKeys));
}

Sentinel::~Sentinel() { platform_.shortcuts().unbind(kSentinel); }

bool Sentinel::pass() {
    const std::size_t before = log_.shortcuts.size();
    if (run({"xdotool", "key", "ctrl+alt+super+k"}) != 0) return false;
    return waitUntil([&] {
        for (std::size_t i = before; i < log_.shortcuts.size(); ++i) {
            if (log_.shortcuts[i] == kSentinel) return true;
        }
        return false;
    }, 10);
}

ForeignKeyGrab::ForeignKeyGrab() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    const KeyCode h = XKeysymToKeycode(display, XStringToKeysym("h"));
    XGrabKey(display, h, ControlMask | Mod1Mask | Mod4Mask, DefaultRootWindow(display), True, GrabModeAsync,
             GrabModeAsync);
    XSync(display, False);
    display_ = display;
}

ForeignKeyGrab::~ForeignKeyGrab() {
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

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
        const long* values = reinterpret_cast<const long*>(data);
        out.assign(values, values + 4);
    }
    if (data) XFree(data);
    XCloseDisplay(display);
    return out;
}

}  // namespace pelto::testing::e2e
