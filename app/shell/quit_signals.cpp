/*
 * Carries a signal out of its handler into the Qt event loop through a pipe. The handler writes a
 * byte, the notifier sees the read end become readable, and drain() empties the pipe and calls the
 * callback. The pipe and the flag are file-level because a signal handler receives no object.
 */
#include "app/shell/quit_signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

#include <QSocketNotifier>

namespace pelto::shell {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};

int pipeEnds[2] = {-1, -1};
volatile std::sig_atomic_t signalsSeen = 0;

extern "C" void onQuitSignal(int signal) {
    if (signalsSeen > 0) {
        // Asked twice: stop waiting for the orderly way out.
        std::signal(signal, SIG_DFL);
        // The signal is blocked while its own handler runs, so this one takes its default action
        // once the handler returns.
        std::raise(signal);
        return;
    }
    signalsSeen = 1;
    const int savedErrno = errno;
    const char byte = 1;
    // Nothing more is safe in a signal handler; a full pipe already holds a wake-up.
    [[maybe_unused]] const auto written = ::write(pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

}  // namespace

QuitSignals::QuitSignals(std::function<void()> onQuitRequest, QObject* parent)
    : QObject(parent), onQuitRequest_(std::move(onQuitRequest)) {
    if (pipeEnds[0] >= 0) throw std::logic_error("QuitSignals exists already");
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("no pipe for quit signals");
    signalsSeen = 0;
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::drain);

    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

QuitSignals::~QuitSignals() {
    // Default handling comes back first, so that no handler writes to a closed pipe.
    for (int signal : kSignals) std::signal(signal, SIG_DFL);
    delete notifier_;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void QuitSignals::drain() {
    char bytes[16];
    while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
    }
    if (onQuitRequest_) onQuitRequest_();
}

}  // namespace pelto::shell
