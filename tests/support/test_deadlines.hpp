#pragma once

#include <chrono>

// How long a test waits for something that must come. A wait ends as soon as
// its condition holds, so these bounds cost a passing test nothing; they are
// generous because a sanitized build on a machine busy with other work can be
// many times slower than on a quiet one.
namespace pelto::testing {

// PELTO_TEST_TIME_SCALE, a positive number (1 when unset), for machines slower
// still. Any other value ends the test program with a message saying so.
double timeScale();

// For a program, or a whole desktop, to come up.
std::chrono::milliseconds startupDeadline();
// For a reaction to something the test did.
std::chrono::milliseconds reactionDeadline();

// The deadline in seconds, for messages.
double inSeconds(std::chrono::milliseconds deadline);

}  // namespace pelto::testing
