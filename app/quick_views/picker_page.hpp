#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include <QWidget>


class QQuickWidget;

namespace pelto::choice {
class PickerState;
}

namespace pelto::shell {

class AppModel;

// The content of the "Choose a Character" window: the picker's Qt Quick view
// over its state, which reads and changes the model's pet session. It
// follows the model's packs and characters, takes the keyboard as soon as the
// window shows, and moves the frameless window when its background is dragged.
class PickerPage : public QWidget {
    Q_OBJECT

public:
    // `close` closes the window. The model outlives the page.
    PickerPage(AppModel& model, std::function<void()> close, QWidget* parent = nullptr);
    ~PickerPage() override;

    // The window-size rule's size; the page takes any size it is given.
    QSize sizeHint() const override;

    choice::PickerState& state() { return *state_; }
    QQuickWidget* view() const { return view_; }

private slots:
    void startWindowMove();
    void closeWindow();

private:
    void openPhotoDialog(std::function<void(const std::filesystem::path&)> chosen);
    void openColorDialog(const QColor& initial, const QString& title, std::function<void(const QColor&)> chosen);

    std::unique_ptr<choice::PickerState> state_;
    QQuickWidget* view_ = nullptr;
};

}  // namespace pelto::shell
