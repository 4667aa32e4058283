#include "app/platform/last_words.hpp"

#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "app/base/guarded_call.hpp"
#include "app/base/log.hpp"

// Last: Xlib's macros break Qt's headers.
#include <X11/Xlib.h>

namespace pelto::platform {
namespace {

bool wordsAlive = false;
std::function<void()> pendingWords;
XIOErrorHandler previousIOHandler = nullptr;
bool exitHookInstalled = false;

void speak() {
    // Taken out first: the words run once even when they end in exit() too.
    std::function<void()> words = std::move(pendingWords);
    pendingWords = nullptr;
    if (words) callGuarded(words, "saving before the end");
}

extern "C" void speakAtExit() { speak(); }

int onDisplayLost(Display* display) {
    appLogger().error("the connection to the X server broke; saving before the end");
    speak();
    // The toolkit's handler names the broken connection and ends the process;
    // without one, returning lets Xlib end it.
    return previousIOHandler ? previousIOHandler(display) : 0;
}

}  // namespace

LastWords::LastWords(std::function<void()> words) {
    if (wordsAlive) throw std::logic_error("LastWords exist already");
    wordsAlive = true;
    pendingWords = std::move(words);
    previousIOHandler = XSetIOErrorHandler(onDisplayLost);
    if (!exitHookInstalled) {
        std::atexit(speakAtExit);
        exitHookInstalled = true;
    }
}

LastWords::~LastWords() {
    wordsAlive = false;
    pendingWords = nullptr;
    XSetIOErrorHandler(previousIOHandler);
    previousIOHandler = nullptr;
}

}  // namespace pelto::platform
