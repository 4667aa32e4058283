#pragma once

#include <optional>
#include <vector>

#include "app/selftest/script_task.hpp"
#include "app/stage/pet.hpp"

namespace pelto::selftest {

class Harness;

// The self-test's script, one stretch after the other on the same live pets.

// Start-up, click-through, clicks, drag, fall, throw and stroking. None: the
// run must end at once, failed (no test pixel to aim at). Otherwise whether the
// pet came back to idle without hearts after the stroking, a result the next
// stretch reports as its first line.
ScriptTask<std::optional<bool>> checkPointer(Harness& harness);

// Tickling, toys, tricks, the long press, the break call, typing, fetch or the
// laser, food and sleep. `restedAfterPetting` is the result it reports first;
// gives whether the pet was idle again after the last waking, for the next
// stretch to report.
ScriptTask<bool> checkPlay(Harness& harness, bool restedAfterPetting);

// Hiding, pausing, the other ground, calling, the holding box and the size
// step; reports `stretched` first.
ScriptTask<> checkDesktop(Harness& harness, bool stretched);

// Every character in turn, the friend with a scene together, and the way to
// the next monitor and back. Ends early, without failing, where there is no
// friend, no neighbouring monitor or nothing to grab.
ScriptTask<> checkCompany(Harness& harness, const std::vector<stage::PetCharacter>& characters,
                          const std::optional<stage::PetCharacter>& friendCharacter);

}  // namespace pelto::selftest
