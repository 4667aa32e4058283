/*
 * Runs a callback inside a catch-all: a std::exception is logged with its what() text, anything
 * else under a fixed line, and the caller carries on.
 */
#include "app/platform/guarded_call.hpp"

#include <exception>
#include <string>

#include "app/platform/log.hpp"

namespace pelto::platform {

void callGuarded(const std::function<void()>& work) noexcept {
    try {
        work();
    } catch (const std::exception& error) {
        appLogger().error(std::string("a platform event handler failed: ") + error.what());
    } catch (...) {
        appLogger().error("a platform event handler failed with an exception of unknown type");
    }
}

}  // namespace pelto::platform
