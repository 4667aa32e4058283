// pelto-test-drop-target: a window that takes file and link drops, as any
// toolkit application would, to check our drag source against.
//   pelto-test-drop-target [--geometry WxH+X+Y]
// Prints "ready 0x<id>" once shown and "dropped <url> <url>..." per drop.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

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
        if (event->mimeData()->hasUrls()) event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override {
        std::string line = "dropped";
        for (const QUrl& url : event->mimeData()->urls()) line += " " + url.toString().toStdString();
        std::puts(line.c_str());
        std::fflush(stdout);
        event->acceptProposedAction();
    }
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
    target.show();
    std::printf("ready 0x%llx\n", static_cast<unsigned long long>(target.winId()));
    std::fflush(stdout);
    return app.exec();
}
