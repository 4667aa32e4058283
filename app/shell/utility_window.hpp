#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QToolButton;
class QVBoxLayout;

namespace pelto::shell {

// The host of one utility window's content. Closing it deletes the content and
// keeps the window, so that the next opening builds the content afresh.
//
// A decorated window (Settings, About) has a title bar and a close button and
// can be neither resized nor minimised. A frameless one (the picker and
// onboarding) draws its own close button, is dragged by its background and
// carries its title only in the X window name.
class UtilityWindow : public QWidget {
    Q_OBJECT

public:
    UtilityWindow(const QString& title, bool frameless);

    // Takes the content, fits the window to it within the screen under the
    // pointer (else the primary screen), and centres it there.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    bool isFrameless() const { return frameless_; }

    // The content height the window may take on a screen whose free area is
    // availableHeight tall, under a title bar titleBarHeight tall.
    static int cappedHeight(int wantedHeight, int availableHeight, int titleBarHeight);

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool frameless_ = false;
    QVBoxLayout* layout_ = nullptr;
    QToolButton* closeButton_ = nullptr;
    QPointer<QWidget> content_;
};

}  // namespace pelto::shell
