// The root of the quick views plugin (see app/shell/quick_views.hpp): the
// program opens it with the first picker or welcome and asks it for its views.
#include <QObject>

#include "app/base/log.hpp"
#include "app/quick_views/linked_quick_views.hpp"
#include "core/packs/frame_store.hpp"

namespace pelto::shell {
namespace {

class QuickViewsPlugin : public QObject, public QuickViews {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PELTO_QUICK_VIEWS_IID)
    Q_INTERFACES(pelto::shell::QuickViews)

public:
    // The plugin holds its own copy of the core, so the frames its previews
    // decode report to the log as the program's own do.
    QuickViewsPlugin() {
        setFrameFailureReporter([](const std::string& line) { appLogger().error(line); });
    }

    QWidget* makePicker(AppModel& model, std::function<void()> close) override {
        return linkedQuickViews().makePicker(model, std::move(close));
    }
    QWidget* makeOnboarding(AppModel& model, std::function<void()> close) override {
        return linkedQuickViews().makeOnboarding(model, std::move(close));
    }
};

}  // namespace
}  // namespace pelto::shell

#include "quick_views_module.moc"
