#pragma once

#include <functional>

namespace pelto::platform {

// When the X server goes away under the program (a logout, a server that was
// killed), the program is ended from deep inside the event loop: by Xlib's I/O
// error handler, or by the toolkit, whose own connection breaks and which then
// calls exit(). The ordinary way out never runs. While a LastWords lives, its
// words run once just before such an end, and before any other exit() that
// skips the way out: the moment to save what must not be lost. One at a time;
// main thread. Needs a QApplication, whose I/O error handler it takes over.
class LastWords {
public:
    explicit LastWords(std::function<void()> words);
    ~LastWords();
    LastWords(const LastWords&) = delete;
    LastWords& operator=(const LastWords&) = delete;
};

}  // namespace pelto::platform
