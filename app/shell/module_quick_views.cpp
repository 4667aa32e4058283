#include <memory>
#include <string>

#include <QMessageBox>

#include "app/base/log.hpp"
#include "app/base/program_module.hpp"
#include "app/shell/quick_views.hpp"

namespace pelto::shell {
namespace {

constexpr const char* kModuleFile = "libpelto-quick-views.so";

// Opens the module with the first window it draws and forwards to the views
// inside. A module that cannot be opened is said once, to the user as well as
// the log; its windows stay shut.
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
            module_ = std::make_unique<ProgramModule>(kModuleFile);
            views_ = module_->function<QuickViews* (*)()>("pelto_quick_views")();
        } catch (const std::exception& error) {
            appLogger().error(std::string("The character picker and the welcome cannot open: ") + error.what());
            sayMissing(error.what());
        }
        return views_;
    }

    // Not modal: the pets go on while it is up.
    static void sayMissing(const std::string& reason) {
        const std::string file = (besideProgram("lib") / "pelto" / kModuleFile).string();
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
    std::unique_ptr<ProgramModule> module_;
    // The module's own, living as long as it.
    QuickViews* views_ = nullptr;
};

}  // namespace

std::unique_ptr<QuickViews> moduleQuickViews() { return std::make_unique<ModuleQuickViews>(); }

}  // namespace pelto::shell
