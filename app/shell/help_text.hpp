#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelto::shell {

// One launch argument as `pelto --help` lists it: "-name value", then what it
// does.
struct LaunchArgument {
    std::string_view name;
    std::string_view value;
    std::string_view what;
};

// Every setting and diagnostic option the program reads, in the order --help
// lists them.
std::span<const LaunchArgument> launchArguments();

// What `pelto --help` prints: the program's own options and every launch
// argument, one line each.
std::string helpText();

// What an argument list asks to be answered before anything starts: --help
// (or -h) or --version anywhere in it, the first of them winning.
enum class EarlyAnswer { none, help, version };
EarlyAnswer earlyAnswer(const std::vector<std::string_view>& arguments);

}  // namespace pelto::shell
