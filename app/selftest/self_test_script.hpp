#pragma once

#include <optional>

#include "app/selftest/script_task.hpp"

namespace pelto::selftest {

class Harness;

// The self-test's script, one stretch after the other on the same live pets.

// Start-up, click-through, clicks, drag, fall, throw and stroking. None: the
// run must end at once, failed (no test pixel to aim at). Otherwise whether the
// pet came back to idle without hearts after the stroking, a result the next
// stretch reports as its first line.
ScriptTask<std::optional<bool>> checkPointer(Harness& harness);

}  // namespace pelto::selftest
