#pragma once

#include <string_view>

#include <QString>

namespace pelto::shell {

// A value of the build's configuration, overridden by the environment
// variable `variable` when that is set (even to an empty text), so tests can
// aim the application at loopback servers. No variable: the build's value.
QString configuredValue(const char* variable, std::string_view built);

}  // namespace pelto::shell
