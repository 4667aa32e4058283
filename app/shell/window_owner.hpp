#pragma once

#include <map>
#include <memory>

#include "app/shell/quick_views.hpp"
#include "app/shell/utility_window.hpp"
#include "app/shell/window_opener.hpp"

namespace pelto::shell {

class AppModel;

// Creates, raises and destroys the utility windows, each with the view that
// reads the model. One window per id: an open one is raised, a closed one gets
// its view built afresh. The owner goes before the model its views read.
class WindowOwner : public WindowOpener {
public:
    // The quick views build the picker and the welcome; they outlive the owner.
    WindowOwner(AppModel& model, QuickViews& quick);
    ~WindowOwner() override;

    bool open(UtilityWindowID id, OpenRequest request) override;
    void close(UtilityWindowID id) override;

    // The window kept for an id, open or closed; none when never opened.
    UtilityWindow* window(UtilityWindowID id) const;

private:
    AppModel& model_;
    QuickViews& quick_;
    std::map<UtilityWindowID, std::unique_ptr<UtilityWindow>> windows_;
};

}  // namespace pelto::shell
