#include <memory>
#include <string>

#include "app/base/log.hpp"
#include "app/base/program_module.hpp"
#include "app/shell/quick_views.hpp"

namespace pelto::shell {
namespace {

constexpr const char* kModuleFile = "libpelto-quick-views.so";

// Opens the module with the first window it draws and forwards to the views
// inside. A module that cannot be opened is said once; its windows stay shut.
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
        }
        return views_;
    }

    bool tried_ = false;
    std::unique_ptr<ProgramModule> module_;
    // The module's own, living as long as it.
    QuickViews* views_ = nullptr;
};

}  // namespace

std::unique_ptr<QuickViews> moduleQuickViews() { return std::make_unique<ModuleQuickViews>(); }

}  // namespace pelto::shell
