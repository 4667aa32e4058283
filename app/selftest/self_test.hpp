#pragma once

#include <QCoreApplication>
#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/selftest/script_task.hpp"
#include "app/selftest/self_test_harness.hpp"
#include "app/stage/pet_controller.hpp"

namespace pelto::selftest {

// One self-test of the live pets: a scripted run of checks that drives the
// controller's own operations, prints one line per check and ends the program
// with status 0 when every check passed, else 1. The run is one sequence on
// the main thread that suspends itself while it sleeps or waits, so the stage
// keeps beating meanwhile.
//
// The controller owns the run, so the run and its timers never outlive the
// pets it drives.
class SelfTestRun : public QObject {
    Q_OBJECT

public:
    // `characters`: the other characters to switch through; `friendCharacter`:
    // the friend to bring in, if any.
    SelfTestRun(stage::PetController& controller, std::vector<stage::PetCharacter> characters,
                std::optional<stage::PetCharacter> friendCharacter);
    ~SelfTestRun() override;

    // Where the lines go: standard output, one whole line per write.
    Harness::Writer write = writeLine;
    // How the run ends the program. Leaving the event loop, rather than the
    // process, lets everything be torn down as on any other quit.
    std::function<void(bool passed)> onEnd = [](bool passed) { QCoreApplication::exit(passed ? 0 : 1); };

    // Runs the script up to its first pause; the timers do the rest.
    void start();
    // The verdict once the run has ended.
    const std::optional<bool>& verdict() const { return verdict_; }

    const std::vector<stage::PetCharacter>& characters() const { return characters_; }
    const std::optional<stage::PetCharacter>& friendCharacter() const { return friend_; }

    static void writeLine(const std::string& line);

private:
    ScriptTask<> run();
    ScriptTask<bool> script();

    stage::PetController& controller_;
    std::vector<stage::PetCharacter> characters_;
    std::optional<stage::PetCharacter> friend_;
    Harness harness_;
    std::optional<ScriptTask<>> task_;
    std::optional<bool> verdict_;
};

// Starts the self-test on the live controller, which owns it.
SelfTestRun& runSelfTest(stage::PetController& controller, std::vector<stage::PetCharacter> characters,
                         std::optional<stage::PetCharacter> friendCharacter);

}  // namespace pelto::selftest
