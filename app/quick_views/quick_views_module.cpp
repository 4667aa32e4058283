// The entry of the quick views module (see app/shell/quick_views.hpp): the
// program opens it with the first picker or welcome and asks it for its views.
#include "app/quick_views/linked_quick_views.hpp"

extern "C" __attribute__((visibility("default"))) pelto::shell::QuickViews* pelto_quick_views() {
    return &pelto::shell::linkedQuickViews();
}
