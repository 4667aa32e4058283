/*
 * Starts a separate writer program on a settings file, kills it with SIGKILL after a varying
 * pause, and reads the file back through SettingsStore. The payload must match the round number
 * stored with it, so a mix of two writes fails as surely as a torn file.
 */
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "app/base/settings_store.hpp"
#include "tests/support/temp_dir.hpp"

extern char** environ;

namespace pelto {
namespace {

namespace fs = std::filesystem;

TEST(SettingsStoreCrash, AWriterKilledAtAnyMomentLeavesAWholeFile) {
    testing::TempDir folder;
    const fs::path file = folder / "settings.json";
    for (int kill = 0; kill < 12; ++kill) {
        SCOPED_TRACE(kill);
        std::string program = PELTO_SETTINGS_WRITER;
        std::string path = file.string();
        char* arguments[] = {program.data(), path.data(), nullptr};
        pid_t writer = 0;
        ASSERT_EQ(posix_spawn(&writer, program.c_str(), nullptr, nullptr, arguments, environ), 0);

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The folder is shared by all rounds: the first one waits here for the file to appear,
        // later ones find the file already there.
        while (!fs::exists(file) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Vary the moment of death across rounds.
        std::this_thread::sleep_for(std::chrono::microseconds(700 * kill));
        ::kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself";

        const SettingsStore store(file);
        const auto state = store.value("state");
        ASSERT_TRUE(state.has_value()) << "the settings file is torn";
        const auto round = state->at("round").get<std::int64_t>();
        // The payload is 256 KiB of one letter chosen by the round: round 27 gives 27 % 26 = 1,
        // the letter b.
        EXPECT_EQ(state->at("payload"), std::string(256 * 1024, static_cast<char>('a' + round % 26)));
    }
}

}  // namespace
}  // namespace pelto
