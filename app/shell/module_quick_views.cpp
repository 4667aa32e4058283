#include <memory>
#include <string>

#include <QMessageBox>

#include "app/base/log.hpp"
#include "app/base/program_module.hpp"
#include "app/base/program_plugin.hpp"
#include "app/shell/quick_views.hpp"

namespace pelto::shell {
namespace {

constexpr const char* kModuleFile = "libpelto-quick-views.so";

// Opens the plugin with the first window it draws and forwards to the views
// inside. A plugin that cannot be opened, or is of another version, is said
// once, to the user as well as the log; its windows stay shut.
class ModuleQuickViews : public QuickViews {
public:
    QWidget* makePicker(AppModel& model, std::function<void()> close) override {
        QuickViews* views = opened();
        return views != nullptr ? views->makePicker(model, std::move(close)) : nullptr;
    }

    QWidget* makeOnboarding(AppModel& model, std::function<void()> close) override {
        QuickViews* views = opened();
        return views != nullptr ? views->makeOnboarding(model, std::move(close)) : nullptr;
    }

private:
    QuickViews* opened() {
        if (tried_) return views_;
        tried_ = true;
        try {
            views_ = loadPlugin<QuickViews>(programModulePath(kModuleFile));
        } catch (const std::exception& error) {
            appLogger().error(std::string("The character picker and the welcome cannot open: ") + error.what());
            sayMissing(error.what());
        }
        return views_;
    }

    // Not modal: the pets go on while it is up.
    static void sayMissing(const std::string& reason) {
        const std::string file = programModulePath(kModuleFile).string();
        auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Pelto"),
                                    QStringLiteral("Pelto cannot open %1, so the character picker and the welcome "
                                                   "window are turned off. Your pets still run; reinstalling Pelto "
                                                   "brings the windows back.")
                                        .arg(QString::fromLocal8Bit(file)));
        box->setObjectName(QStringLiteral("missingModule"));
        box->setTextFormat(Qt::PlainText);
        box->setDetailedText(QString::fromLocal8Bit(reason));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
    }

    bool tried_ = false;
    // The plugin's own, living until exit.
    QuickViews* views_ = nullptr;
};

}  // namespace

std::unique_ptr<QuickViews> moduleQuickViews() { return std::make_unique<ModuleQuickViews>(); }

}  // namespace pelto::shell
