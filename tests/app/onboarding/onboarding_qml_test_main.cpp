/*
 * Runs the QML tests of the onboarding window, giving them a `flows` object that makes real views
 * over the fake model. A QML test asks it for a view on a named step and reads `closes` to see
 * whether the window asked to close.
 */
#include <filesystem>

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include "app/onboarding/onboarding_view.hpp"
#include "core/packs/pack.hpp"
#include "tests/app/onboarding/onboarding_fixture.hpp"

// Statically linked QML plugins have to be named like this, or their types are not found at run
// time.
Q_IMPORT_QML_PLUGIN(Pelto_ChoicePlugin)
Q_IMPORT_QML_PLUGIN(Pelto_OnboardingPlugin)

namespace {

// Makes the window's state for the QML tests: over the painted cats, on the
// step named, with `closes` counting the window's close requests.
class Flows : public QObject {
    Q_OBJECT
    Q_PROPERTY(int closes MEMBER closes_ NOTIFY closed)

public:
    explicit Flows(QObject* parent) : QObject(parent) {
        const std::filesystem::path share = PELTO_TEST_PACKS_SHARE;
        model_.packList = pelto::loadPacks({share / "Packs"}, false, nullptr);
    }

    Q_INVOKABLE pelto::onboarding::OnboardingView* make(const QString& step) {
        // A name that is no step gives no value, and the view then opens on the welcome step.
        const auto parsed = pelto::choice::parseOnboardingStep(step.toStdString());
        // The view's parent is this object, which keeps the QML engine from collecting it as
        // garbage. All views made here share one model and one count.
        return new pelto::onboarding::OnboardingView(
            model_,
            [this] {
                ++closes_;
                emit closed();
            },
            parsed.value_or(pelto::choice::OnboardingStep::welcome), pelto::systemClock(), this);
    }

signals:
    void closed();

private:
    pelto::testing::FakeOnboardingModel model_;
    int closes_ = 0;
};

class OnboardingTestSetup : public QObject {
    Q_OBJECT
public slots:
    // Qt Quick Test calls this slot by name, once for each QML test file, so each file starts with
    // its own `flows` and a count of zero.
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->rootContext()->setContextProperty(QStringLiteral("flows"), new Flows(engine));
    }
};

}  // namespace

QUICK_TEST_MAIN_WITH_SETUP(pelto_onboarding_views, OnboardingTestSetup)

#include "onboarding_qml_test_main.moc"
