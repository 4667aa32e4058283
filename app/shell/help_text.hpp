#pragma once

#include <string_view>

namespace pelto::shell {

// What `pelto --help` prints: the program's own options and the launch
// arguments that override a setting for one run.
std::string_view helpText();

}  // namespace pelto::shell
