#include "app/shell/app_model.hpp"

namespace pelto {

void AppModel::openWindow(shell::UtilityWindowID id) {
    if (windows_) windows_->open(id);
}

void AppModel::closeWindow(shell::UtilityWindowID id) {
    if (windows_) windows_->close(id);
}

}  // namespace pelto
