#pragma once

#include <optional>

#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace pelto::shell {

// The host of one utility window's content. Closing it deletes the content and
// keeps the window, so that the next opening builds the content afresh.
//
// A decorated window (Settings, About) has a title bar and a close button and
// can be neither resized nor minimised; its content scrolls when the screen is
// too short for it. A frameless one (the picker and onboarding) has its close
// button drawn by its content, is dragged by its background, carries its title
// only in the X window name and is cut to the screen's free area, where its
// content scrolls.
class UtilityWindow : public QWidget {
    Q_OBJECT

public:
    UtilityWindow(const QString& title, bool frameless);

    // Takes the content, fits the window with its frame into `area` (the free
    // part of a screen, in the toolkit's coordinates) and centres it there.
    // Without an area: the toolkit's free area of the screen under the pointer,
    // else of the primary screen.
    void setContent(QWidget* content, std::optional<QRect> area = std::nullopt);
    QWidget* content() const { return content_; }
    bool isFrameless() const { return frameless_; }
    // Where the window must stay; empty without a screen.
    QRect area() const { return area_; }

    // The content height the window may take on a screen whose free area is
    // availableHeight tall, under a title bar titleBarHeight tall.
    static int cappedHeight(int wantedHeight, int availableHeight, int titleBarHeight);

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // Sizes and places the window for the frame margins given.
    void fit(QMargins frame);

    bool frameless_ = false;
    QVBoxLayout* layout_ = nullptr;
    QWidget* scroller_ = nullptr;
    QPointer<QWidget> content_;
    QRect area_;
    // Until the window manager has framed the window, its margins are a guess;
    // the first move with real margins fits it again.
    bool awaitingFrame_ = false;
};

}  // namespace pelto::shell
