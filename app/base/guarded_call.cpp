/*
 * Runs a callback behind a noexcept boundary, logging a standard exception with its message and
 * anything else thrown with a generic line.
 */
#include "app/base/guarded_call.hpp"

#include <exception>
#include <string>

#include "app/base/log.hpp"

namespace pelto {

void callGuarded(const std::function<void()>& work, std::string_view what) noexcept {
    try {
        work();
    } catch (const std::exception& error) {
        appLogger().error(std::string(what) + " failed: " + error.what());
    } catch (...) {
        appLogger().error(std::string(what) + " failed with an exception of unknown type");
    }
}

}  // namespace pelto
