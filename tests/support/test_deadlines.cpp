/*
 * Turns two base times in seconds into millisecond deadlines, multiplied by a scale that is read
 * from the environment once per process.
 */
#include "tests/support/test_deadlines.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace pelto::testing {
namespace {

constexpr double kStartupSeconds = 60;
constexpr double kReactionSeconds = 20;

double readScale() {
    const char* text = std::getenv("PELTO_TEST_TIME_SCALE");
    if (!text || !*text) return 1;
    char* end = nullptr;
    const double scale = std::strtod(text, &end);
    // strtod leaves end at the first character it did not use, so "2x" and "abc" fail here, as do
    // "inf", "nan", 0 and negative numbers.
    if (*end != '\0' || !std::isfinite(scale) || scale <= 0) {
        std::fprintf(stderr, "PELTO_TEST_TIME_SCALE must be a positive number, not '%s'\n", text);
        std::exit(2);
    }
    return scale;
}

std::chrono::milliseconds scaled(double seconds) {
    // With a scale of 1.5 the 20 second base becomes 30000 ms.
    return std::chrono::milliseconds(static_cast<long long>(std::llround(seconds * timeScale() * 1000)));
}

}  // namespace

double timeScale() {
    static const double scale = readScale();
    return scale;
}

std::chrono::milliseconds startupDeadline() { return scaled(kStartupSeconds); }
std::chrono::milliseconds reactionDeadline() { return scaled(kReactionSeconds); }

double inSeconds(std::chrono::milliseconds deadline) { return std::chrono::duration<double>(deadline).count(); }

}  // namespace pelto::testing
