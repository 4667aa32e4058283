// pelto-test-drop-target: a window that takes file and link drops, as any
// toolkit application would, to check our drag source against.
//   pelto-test-drop-target [--geometry WxH+X+Y]
// Prints "ready 0x<id>" once its window is on screen, "over" once it has sent
// its answer to a position of a drag it accepts, and "dropped <url> <url>..."
// per drop.
#include <QApplication>
#include <QGuiApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstring>

namespace {

class DropTarget : public QWidget {
public:
    DropTarget() { setAcceptDrops(true); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (event->mimeData()->hasUrls()) event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (!event->mimeData()->hasUrls()) return;
        event->acceptProposedAction();
        // The toolkit answers the position once this returns; "over" waits
        // until that answer has left, so that a release the test makes after
        // reading it comes after the answer.
        QTimer::singleShot(0, this, [] {
            if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) xcb_flush(x11->connection());
            say("over");
        });
    }
    void dropEvent(QDropEvent* event) override {
        std::string line = "dropped";
        for (const QUrl& url : event->mimeData()->urls()) line += " " + url.toString().toStdString();
        say(line);
        event->acceptProposedAction();
    }

public:
    static void say(const std::string& line) {
        std::puts(line.c_str());
        std::fflush(stdout);
    }
};

// Says "ready" once the window is exposed, that is mapped and drawable.
class ReadyWhenExposed : public QObject {
public:
    explicit ReadyWhenExposed(QWidget& widget) : widget_(widget) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Expose && !said_ && widget_.windowHandle()->isExposed()) {
            said_ = true;
            char line[64];
            std::snprintf(line, sizeof line, "ready 0x%llx", static_cast<unsigned long long>(widget_.winId()));
            DropTarget::say(line);
        }
        return false;
    }

private:
    QWidget& widget_;
    bool said_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int x = 100, y = 100;
    unsigned width = 400, height = 300;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--geometry") == 0) std::sscanf(argv[i + 1], "%ux%u+%d+%d", &width, &height, &x, &y);
    }
    DropTarget target;
    target.setWindowTitle("pelto drop target");
    target.setGeometry(x, y, static_cast<int>(width), static_cast<int>(height));
    target.winId();
    ReadyWhenExposed ready(target);
    target.windowHandle()->installEventFilter(&ready);
    target.show();
    return app.exec();
}
