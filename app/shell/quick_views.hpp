#pragma once

#include <functional>
#include <memory>

#include <QtPlugin>

#include "app/base/build_config.hpp"

class QWidget;

namespace pelto::shell {

class AppModel;

// The windows drawn with Qt Quick, the character picker and the welcome, as the
// window owner builds them. Qt Quick and QML cost several MiB from the moment
// they load while most sessions never open either window, so the program
// reaches them through a plugin opened with the first of them
// (moduleQuickViews); tests link them in (app/quick_views/linked_quick_views.hpp).
class QuickViews {
public:
    virtual ~QuickViews() = default;

    // The picker's content; `close` closes its window. Null when the views
    // cannot be had, said in the log.
    virtual QWidget* makePicker(AppModel& model, std::function<void()> close) = 0;
    // The welcome's content, at the step the model's settings ask for.
    virtual QWidget* makeOnboarding(AppModel& model, std::function<void()> close) = 0;
};

// The views from the program's quick views module, opened on the first call.
std::unique_ptr<QuickViews> moduleQuickViews();

}  // namespace pelto::shell

Q_DECLARE_INTERFACE(pelto::shell::QuickViews, PELTO_QUICK_VIEWS_IID)
