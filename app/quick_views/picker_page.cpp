#include "app/quick_views/picker_page.hpp"

#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <QtQml/qqmlextensionplugin.h>

#include "app/base/log.hpp"
#include "app/choice/picker_state.hpp"
#include "app/shell/app_model.hpp"

Q_IMPORT_QML_PLUGIN(Pelto_ChoicePlugin)

namespace pelto::shell {

PickerPage::PickerPage(AppModel& model, std::function<void()> close, QWidget* parent)
    : QWidget(parent),
      state_(std::make_unique<choice::PickerState>(model.session(), std::move(close), model.clock())) {
    connect(&model, &AppModel::packsChanged, state_.get(), &choice::PickerState::modelChanged);
    for (const auto signal : {&PetSession::characterChanged, &PetSession::companionChanged, &PetSession::hasPetChanged}) {
        connect(&model.session(), signal, state_.get(), &choice::PickerState::modelChanged);
    }
    for (const auto signal : {&SettingsState::petNameChanged, &SettingsState::companionNameChanged}) {
        connect(&model.preferences(), signal, state_.get(), &choice::PickerState::modelChanged);
    }

    state_->setDialogs({[this](auto chosen) { openPhotoDialog(std::move(chosen)); },
                        [this](const QColor& initial, const QString& title, auto chosen) {
                            openColorDialog(initial, title, std::move(chosen));
                        }});

    view_ = new QQuickWidget(this);
    view_->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view_->setResizeMode(QQuickWidget::SizeRootObjectToView);
    // The rule's size where the screen has room; the window cuts it to the
    // screen's free area otherwise, and the view follows.
    view_->resize(sizeHint());

    const QUrl source(QStringLiteral("qrc:/qt/qml/Pelto/Choice/CharacterPicker.qml"));
    auto* component = new QQmlComponent(view_->engine(), source, view_);
    QObject* root = component->createWithInitialProperties({{QStringLiteral("picker"), QVariant::fromValue(state_.get())}});
    if (!root) {
        appLogger().error("The picker's view could not be built: " + component->errorString().toStdString());
    } else {
        // Without a source: a source would have the widget build the root
        // again, without the state, once it is shown.
        view_->setContent(QUrl(), component, root);
        connect(root, SIGNAL(backgroundPressed()), this, SLOT(startWindowMove()));
        connect(root, SIGNAL(closePressed()), this, SLOT(closeWindow()));
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    // The window's keys reach the view's root from the start.
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(view_);
    resize(sizeHint());

    // A saved character waiting for its download, or a diagnostic download,
    // starts as the window opens.
    state_->resumePendingChoice();
}

QSize PickerPage::sizeHint() const { return {state_->windowWidth(), state_->windowHeight()}; }

PickerPage::~PickerPage() {
    // The view reads the state, and the state the binding: they go in that order.
    delete view_;
    view_ = nullptr;
    state_.reset();
}

// Qt Quick's own dialogs cannot show from inside a widget, so the photo
// section's dialogs are widgets: the desktop's file dialog (through the portal
// where there is one), else Qt's. Window-modal, so the picker waits under them.
void PickerPage::openPhotoDialog(std::function<void(const std::filesystem::path&)> chosen) {
    auto* dialog = new QFileDialog(this, QStringLiteral("Choose Photo"));
    dialog->setObjectName(QStringLiteral("photoImporter"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // The formats the analysis reads.
    dialog->setNameFilter(QStringLiteral("Images (*.png *.jpg *.jpeg *.PNG *.JPG *.JPEG)"));
    connect(dialog, &QFileDialog::fileSelected, this, [chosen = std::move(chosen)](const QString& file) {
        if (!file.isEmpty()) chosen(std::filesystem::path(QFile::encodeName(file).toStdString()));
    });
    dialog->open();
}

void PickerPage::openColorDialog(const QColor& initial, const QString& title,
                                 std::function<void(const QColor&)> chosen) {
    auto* dialog = new QColorDialog(initial, this);
    dialog->setObjectName(QStringLiteral("colorDialog"));
    dialog->setWindowTitle(title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Fur has no opacity.
    dialog->setOption(QColorDialog::ShowAlphaChannel, false);
    connect(dialog, &QColorDialog::colorSelected, this, [chosen = std::move(chosen)](const QColor& color) {
        chosen(color);
    });
    dialog->open();
}

void PickerPage::closeWindow() { window()->close(); }

void PickerPage::startWindowMove() {
    if (auto* handle = window()->windowHandle()) handle->startSystemMove();
}

}  // namespace pelto::shell
