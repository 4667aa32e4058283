#include "app/shell/utility_window.hpp"

#include <algorithm>

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace pelto::shell {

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
    if (frameless) {
        // The close button floats over the content's top-left corner, so the
        // window is exactly as large as its content.
        closeButton_ = new QToolButton(this);
        closeButton_->setObjectName(QStringLiteral("closeButton"));
        closeButton_->setAutoRaise(true);
        closeButton_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
        closeButton_->setToolTip(tr("Close"));
        closeButton_->move(8, 8);
        connect(closeButton_, &QToolButton::clicked, this, &QWidget::close);
    }
}

int UtilityWindow::cappedHeight(int wantedHeight, int availableHeight, int titleBarHeight) {
    return std::max(0, std::min(wantedHeight, availableHeight - titleBarHeight));
}

void UtilityWindow::setContent(QWidget* content) {
    delete content_;
    content_ = content;
    layout_->addWidget(content);
    if (closeButton_) closeButton_->raise();

    const QSize wanted = sizeHint();
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    int height = wanted.height();
    if (screen) {
        const int titleBar = frameless_ ? 0 : style()->pixelMetric(QStyle::PM_TitleBarHeight);
        height = cappedHeight(wanted.height(), screen->availableGeometry().height(), titleBar);
    }
    // Neither resized nor minimised: the size is the content's.
    setFixedSize(wanted.width(), height);
    if (screen) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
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
