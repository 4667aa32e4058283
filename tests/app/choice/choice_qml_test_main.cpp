#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(Pelto_ChoicePlugin)

// The QML tests import Pelto.Choice from the program's own resources.
class ChoiceTestSetup : public QObject {
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(QStringLiteral("qrc:/qt/qml")); }
};

QUICK_TEST_MAIN_WITH_SETUP(pelto_choice_views, ChoiceTestSetup)

#include "choice_qml_test_main.moc"
