#include "app/selftest/self_test.hpp"

#include <cstdio>
#include <exception>

#include "app/base/log.hpp"
#include "app/selftest/self_test_script.hpp"

namespace pelto::selftest {

namespace {

constexpr double kFirstPause = 0.3;

}  // namespace

SelfTestRun::SelfTestRun(stage::PetController& controller, std::vector<stage::PetCharacter> characters,
                         std::optional<stage::PetCharacter> friendCharacter)
    : QObject(&controller),
      controller_(controller),
      characters_(std::move(characters)),
      friend_(std::move(friendCharacter)),
      harness_(controller, *this, [this](const std::string& line) { write(line); }) {}

// A run still under way stops where it is suspended; its timers go with this
// object, so nothing resumes it.
SelfTestRun::~SelfTestRun() = default;

void SelfTestRun::writeLine(const std::string& line) {
    const std::string whole = line + "\n";
    std::fwrite(whole.data(), 1, whole.size(), stdout);
    std::fflush(stdout);
}

void SelfTestRun::start() {
    if (task_) return;
    // Every line reaches a pipe as soon as it is complete.
    std::fflush(stdout);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // No drag made during the run may move the holding box; drops still work.
    controller_.shelf().stopWatching();
    task_.emplace(run());
    task_->start();
}

ScriptTask<> SelfTestRun::run() {
    bool passed = false;
    try {
        passed = co_await script();
    } catch (const std::exception& error) {
        appLogger().error(std::string("Self-test stopped: ") + error.what());
    }
    verdict_ = passed;
    onEnd(passed);
}

ScriptTask<bool> SelfTestRun::script() {
    co_await harness_.sleep(kFirstPause);
    const auto rested = co_await checkPointer(harness_);
    if (!rested) co_return false;
    const bool stretched = co_await checkPlay(harness_, *rested);
    co_await checkDesktop(harness_, stretched);
    co_await checkCompany(harness_, characters_, friend_);
    co_return harness_.passed();
}

SelfTestRun& runSelfTest(stage::PetController& controller, std::vector<stage::PetCharacter> characters,
                         std::optional<stage::PetCharacter> friendCharacter) {
    auto* run = new SelfTestRun(controller, std::move(characters), std::move(friendCharacter));
    run->start();
    return *run;
}

}  // namespace pelto::selftest
