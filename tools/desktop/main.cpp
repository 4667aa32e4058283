// pelto-desktop: what Pelto sees of this desktop. Plain text by default, one
// JSON object with --json; --watch then keeps printing global input events.
#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/platform/platform.hpp"
#include "tools/desktop/desktop_report.hpp"

namespace {

using namespace pelto;
using namespace pelto::platform;

// Flushed line by line, because standard output into a pipe is block buffered and events would
// otherwise show up late.
void say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::string pointText(Point p) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g,%g", p.x, p.y);
    return buffer;
}

// Returns the exit status, so main can end with it directly. The text goes to standard error and
// leaves standard output to the report.
int usage() {
    std::fputs("usage: pelto-desktop [--json] [--watch]\n", stderr);
    return 2;
}

// Prints each global event as it comes.
void watchEvents(Platform& platform, QObject& context) {
    // The connections are tied to the context object and end when it is destroyed.
    PlatformEvents& events = platform.events();
    // The signal carries the name of whichever shortcut was released; names other than
    // kToggleVisibility are ignored.
    QObject::connect(&events, &PlatformEvents::shortcutReleased, &context, [](const QString& name) {
        if (name.toStdString() == kToggleVisibility) say("shortcut " + kToggleVisibilityDefault.description() + " released");
    });
    QObject::connect(&events, &PlatformEvents::mouseReleased, &context,
                     [](Point at) { say("mouse-release at " + pointText(at)); });
    QObject::connect(&events, &PlatformEvents::dragMotion, &context,
                     [](Point at) { say("drag-motion at " + pointText(at)); });
    QObject::connect(&events, &PlatformEvents::dragStarted, &context,
                     [](long count, const std::vector<std::string>& types) {
                         std::string line = "drag-start #" + std::to_string(count) + " types";
                         for (const auto& type : types) line += " " + type;
                         say(line + (offersFilesOrLinks(types) ? " (files or links)" : ""));
                     });
    QObject::connect(&events, &PlatformEvents::screensChanged, &context, [] { say("screens changed"); });
    // The signal brings no values, so both flags are read afresh when it arrives. The platform is
    // captured by reference and has to outlive the connection.
    QObject::connect(&events, &PlatformEvents::sessionChanged, &context, [&platform] {
        SessionState& session = platform.session();
        say(std::string("session locked ") + (session.isLocked() ? "yes" : "no") + ", asleep " +
            (session.isAsleep() ? "yes" : "no"));
    });
}

}  // namespace

int main(int argc, char** argv) {
    bool json = false;
    bool watch = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0) {
            json = true;
        } else if (std::strcmp(argv[i], "--watch") == 0) {
            watch = true;
        } else {
            // One unknown argument stops the program before it opens the display.
            return usage();
        }
    }

    // Declared before the platform, so it is destroyed after it.
    QCoreApplication app(argc, argv);
    std::unique_ptr<Platform> platform;
    try {
        platform = openPlatform();
    } catch (const NoDisplayError& error) {
        // A missing display gives status 1, apart from the 2 of a wrong command line.
        std::fprintf(stderr, "pelto-desktop: %s\n", error.what());
        return 1;
    }

    const auto report = desktop_tool::DesktopReport::read(platform->desktop(), platform->session());
    if (json) {
        say(report.toJson().dump(2));
    } else {
        // The text already ends in a newline, so say() would add an empty line.
        std::fputs(report.toText().c_str(), stdout);
        std::fflush(stdout);
    }
    if (!watch) return 0;

    // The handlers are connected before the mouse starts reporting, so its first events find a
    // receiver.
    watchEvents(*platform, app);
    platform->mouse().start();
    // Like the stage while the pets show: monitors that come and go without an
    // event are noticed too.
    platform->setWatching(true);
    // The grab is in force once bind() returns, so a key pressed after this
    // line is seen.
    const KeyCombination keys = kToggleVisibilityDefault;
    // A refused shortcut is reported but does not end the program; the other events are still
    // printed.
    if (platform->shortcuts().bind(kToggleVisibility, keys)) {
        say("watching; shortcut " + keys.description() + " is ours");
    } else {
        say("watching; shortcut " + keys.description() + " unavailable: another program holds it");
    }
    // Runs the event loop that delivers the events, until the application quits.
    return app.exec();
}
