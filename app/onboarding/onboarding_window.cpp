#include "app/onboarding/onboarding_window.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include "app/base/log.hpp"

Q_IMPORT_QML_PLUGIN(Pelto_ChoicePlugin)
Q_IMPORT_QML_PLUGIN(Pelto_OnboardingPlugin)

namespace pelto::onboarding {

OnboardingWindow::OnboardingWindow(std::unique_ptr<OnboardingModel> model, std::function<void()> close,
                                   OnboardingView::Step step, const Clock& clock, QWidget* parent)
    : QQuickWidget(parent), model_(std::move(model)) {
    // The close action may end this widget: it runs once the view's own call
    // has returned.
    view_ = new OnboardingView(
        *model_, [this, close = std::move(close)] { QMetaObject::invokeMethod(this, close, Qt::QueuedConnection); },
        step, clock, this);
    setObjectName(QStringLiteral("onboarding"));
    // The rule's size where the screen has room; in a window cut to a smaller
    // screen the root follows the window, and each step scrolls.
    setResizeMode(QQuickWidget::SizeRootObjectToView);
    resize(sizeHint());
    engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    auto* component = new QQmlComponent(engine(), QUrl(QStringLiteral("qrc:/qt/qml/Pelto/Onboarding/OnboardingWindow.qml")), this);
    QObject* root = component->isReady() ? component->beginCreate(engine()->rootContext()) : nullptr;
    if (root) {
        component->setInitialProperties(root, {{QStringLiteral("flow"), QVariant::fromValue(view_)},
                                               {QStringLiteral("host"), QVariant::fromValue<QObject*>(this)}});
        component->completeCreate();
        // Without a source: with one, the widget would build the root again,
        // without its state, once it is first drawn.
        setContent(QUrl(), component, root);
    }
    for (const QQmlError& error : component->errors()) {
        appLogger().error("Onboarding view: " + error.toString().toStdString());
    }
}

QSize OnboardingWindow::sizeHint() const { return {view_->windowWidth(), view_->windowHeight()}; }

void OnboardingWindow::mousePressEvent(QMouseEvent* event) {
    QQuickWidget::mousePressEvent(event);
    // Every press is the scene's: the scene moves the window itself once its
    // background is dragged. Passed on, a press on a card would start a move
    // of the whole window under the window manager, which then holds the
    // keyboard until a release that has already come.
    event->accept();
}

void OnboardingWindow::startMove() {
    if (QWindow* handle = window()->windowHandle()) handle->startSystemMove();
}

void OnboardingWindow::closeWindow() { window()->close(); }

bool OnboardingWindow::event(QEvent* event) {
    // Return and Escape belong to the window-wide shortcuts. Handed on, its override
    // request comes back accepted by the scene whenever an item there has the
    // focus (a card after a click), and the shortcut would never hear it.
    if (event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            event->ignore();
            return false;
        }
    }
    return QQuickWidget::event(event);
}

OnboardingWindow::~OnboardingWindow() {
    // The views go first, then the state they read; the model last.
    delete rootObject();
    delete view_;
}

}  // namespace pelto::onboarding
