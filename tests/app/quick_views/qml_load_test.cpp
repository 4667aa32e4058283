#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Pelto_ChoicePlugin)
Q_IMPORT_QML_PLUGIN(Pelto_OnboardingPlugin)

namespace {

// A module that is not installed only shows when a file importing it loads,
// which for a window is when the user first opens it; here every type of the
// program's QML modules is compiled at once, so a missing package fails the
// test run rather than a user's click.
TEST(ShippedQml, EveryFileLoadsWithAllItsImports) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QStringList files;
    QDirIterator found(QStringLiteral(":/qt/qml/Pelto"), {QStringLiteral("*.qml")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (found.hasNext()) files << found.next();
    ASSERT_TRUE(files.contains(QStringLiteral(":/qt/qml/Pelto/Choice/PhotoSection.qml"))) << files.join(' ').toStdString();
    ASSERT_TRUE(files.contains(QStringLiteral(":/qt/qml/Pelto/Onboarding/OnboardingWindow.qml")))
        << files.join(' ').toStdString();

    for (const QString& file : files) {
        // Each type through its module, as the program reaches it.
        const QFileInfo info(file);
        const QString module = info.path().mid(QStringLiteral(":/qt/qml/").size()).replace('/', '.');
        QFile source(file);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const bool singleton = source.readAll().contains("pragma Singleton");
        const QString type = info.baseName();
        const QString probe = singleton ? QStringLiteral("import QtQml\nimport %1\nQtObject { property var probe: %2 }")
                                        : QStringLiteral("import %1\n%2 {}");
        QQmlComponent component(&engine);
        component.setData(probe.arg(module, type).toUtf8(), QUrl(QStringLiteral("qrc:/probe.qml")));
        EXPECT_EQ(component.status(), QQmlComponent::Ready)
            << file.toStdString() << ": " << component.errorString().toStdString();
    }
}

}  // namespace
