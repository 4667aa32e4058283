#include "app/shell/utility_window.hpp"

#include <algorithm>

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

namespace pelto::shell {
namespace {

// The last frame a window manager gave one of our decorated windows: the best
// guess for the next one before it is framed.
QMargins lastFrame;

}  // namespace

UtilityWindow::UtilityWindow(const QString& title, bool frameless) : frameless_(frameless) {
    setWindowTitle(title);
    // Takes the focus itself when new, so no field starts focused.
    setFocusPolicy(Qt::StrongFocus);
    if (frameless) {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    } else {
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    }
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
}

int UtilityWindow::cappedHeight(int wantedHeight, int availableHeight, int titleBarHeight) {
    return std::max(0, std::min(wantedHeight, availableHeight - titleBarHeight));
}

void UtilityWindow::setContent(QWidget* content, std::optional<QRect> area) {
    delete content_;
    delete scroller_;
    scroller_ = nullptr;
    content_ = content;
    if (frameless_) {
        layout_->addWidget(content);
    } else {
        auto* scroller = new QScrollArea(this);
        scroller->setObjectName(QStringLiteral("contentScroller"));
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidgetResizable(true);
        scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setWidget(content);
        layout_->addWidget(scroller);
        scroller_ = scroller;
    }

    if (area) {
        area_ = *area;
    } else {
        QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen) screen = QGuiApplication::primaryScreen();
        area_ = screen ? screen->availableGeometry() : QRect();
    }
    QMargins frame;
    if (!frameless_) {
        frame = lastFrame.isNull() ? QMargins(1, style()->pixelMetric(QStyle::PM_TitleBarHeight), 1, 1) : lastFrame;
        awaitingFrame_ = true;
    }
    fit(frame);
}

void UtilityWindow::fit(QMargins frame) {
    const QSize wanted = frameless_ ? sizeHint() : content_ ? content_->sizeHint() : QSize();
    int width = wanted.width();
    int height = wanted.height();
    if (area_.isValid()) {
        height = cappedHeight(wanted.height(), area_.height(), frame.top() + frame.bottom());
        // A cut content scrolls, and its scroll bar takes room beside it.
        if (scroller_ && height < wanted.height()) width += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        width = std::min(width, area_.width() - frame.left() - frame.right());
    }
    // Neither resized nor minimised: the size is the content's.
    setFixedSize(width, height);
    if (!area_.isValid()) return;
    // The position names the frame's corner: centred, and never above or left
    // of the free area.
    QRect outer(QPoint(), QSize(width + frame.left() + frame.right(), height + frame.top() + frame.bottom()));
    outer.moveCenter(area_.center());
    outer.moveTopLeft(QPoint(std::max(outer.left(), area_.left()), std::max(outer.top(), area_.top())));
    move(outer.topLeft());
}

void UtilityWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (!awaitingFrame_ || !isVisible()) return;
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    if (outer == inner) return;  // not framed yet
    awaitingFrame_ = false;
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    lastFrame = frame;
    if (area_.isValid() && !area_.contains(outer)) fit(frame);
}

void UtilityWindow::closeEvent(QCloseEvent* event) {
    // The content, and everything it holds, goes now; the window stays for the
    // model to find closed.
    if (content_) content_->deleteLater();
    content_ = nullptr;
    QWidget::closeEvent(event);
}

void UtilityWindow::mousePressEvent(QMouseEvent* event) {
    if (frameless_ && event->button() == Qt::LeftButton && windowHandle()) {
        windowHandle()->startSystemMove();
        return;
    }
    QWidget::mousePressEvent(event);
}

}  // namespace pelto::shell
