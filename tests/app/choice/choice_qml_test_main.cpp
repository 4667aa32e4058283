#include <filesystem>

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include "app/choice/cat_choice.hpp"
#include "app/choice/cat_grid_model.hpp"
#include "core/packs/pack.hpp"

Q_IMPORT_QML_PLUGIN(Pelto_ChoicePlugin)

// The QML tests import Pelto.Choice from the program's resources, and find the
// painted cats, their preview pack among them, as `catGrid`, and the folder
// they were painted into as `packsShare`.
class ChoiceTestSetup : public QObject {
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        const std::filesystem::path share = PELTO_TEST_PACKS_SHARE;
        auto packs = pelto::loadPacks({share / "Packs"}, false, nullptr);
        const auto previews = pelto::loadPacks({share / "Previews"}, true, nullptr);
        packs.insert(packs.end(), previews.begin(), previews.end());
        auto* grid = new pelto::choice::CatGridModel(pelto::systemClock(), engine);
        grid->setChoices(pelto::choice::CatChoice::choices(pelto::Species::cat, packs));
        engine->rootContext()->setContextProperty(QStringLiteral("catGrid"), grid);
        engine->rootContext()->setContextProperty(QStringLiteral("packsShare"), QString::fromStdString(share.string()));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(pelto_choice_views, ChoiceTestSetup)

#include "choice_qml_test_main.moc"
