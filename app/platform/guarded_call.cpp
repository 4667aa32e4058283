#include "app/platform/guarded_call.hpp"

#include <QtGlobal>

#include <exception>

namespace pelto::platform {

void callGuarded(const std::function<void()>& work) noexcept {
    try {
        work();
    } catch (const std::exception& error) {
        qCritical("Pelto: a platform event handler failed: %s", error.what());
    } catch (...) {
        qCritical("Pelto: a platform event handler failed with an exception of unknown type");
    }
}

}  // namespace pelto::platform
