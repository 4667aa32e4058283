/*
 * Compares a drag's offered types with fixed lists, where one exact, case-sensitive match is
 * enough. That is why the utf-8 form stands beside plain "text/plain"; an empty offer matches
 * nothing.
 */
#include "app/platform/drag_pasteboard.hpp"

#include <algorithm>

namespace pelto::platform {
namespace {

bool offersAny(std::span<const std::string> types, std::initializer_list<std::string_view> wanted) {
    return std::any_of(types.begin(), types.end(), [&](const std::string& type) {
        return std::find(wanted.begin(), wanted.end(), type) != wanted.end();
    });
}

}  // namespace

bool offersFilesOrLinks(std::span<const std::string> types) {
    return offersAny(types, {"text/uri-list", "text/x-moz-url"});
}

bool offersText(std::span<const std::string> types) {
    return offersAny(types, {"text/plain", "text/plain;charset=utf-8", "UTF8_STRING", "STRING", "TEXT"});
}

}  // namespace pelto::platform
