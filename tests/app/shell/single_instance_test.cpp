#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/shell/single_instance.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::shell {
namespace {

// What another process finds: flock locks belong to open files, so a second
// open in this process would not show the conflict a second Pelto meets.
SingleInstance::Outcome outcomeInChild(const std::filesystem::path& lockFile) {
    const pid_t child = fork();
    if (child == 0) {
        SingleInstance other(lockFile);
        _exit(static_cast<int>(other.outcome()));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return static_cast<SingleInstance::Outcome>(WEXITSTATUS(status));
}

TEST(SingleInstance, OnlyTheFirstPeltoHoldsTheLock) {
    testing::TempDir dir;
    const auto lock = dir / "pelto-_0.lock";
    {
        SingleInstance first(lock);
        EXPECT_EQ(first.outcome(), SingleInstance::Outcome::acquired);
        EXPECT_EQ(outcomeInChild(lock), SingleInstance::Outcome::alreadyRunning);
    }
    // Ended (or crashed): the next one starts.
    EXPECT_EQ(outcomeInChild(lock), SingleInstance::Outcome::acquired);
}

TEST(SingleInstance, AMissingFolderSaysWhy) {
    testing::TempDir dir;
    SingleInstance instance(dir / "absent/pelto.lock");
    EXPECT_EQ(instance.outcome(), SingleInstance::Outcome::unavailable);
    EXPECT_NE(instance.error().find("absent"), std::string::npos) << instance.error();
}

TEST(SingleInstance, LockNamesOneFilePerDisplay) {
    EXPECT_EQ(SingleInstance::defaultLockFile(":0").filename(), "pelto-_0.lock");
    EXPECT_EQ(SingleInstance::defaultLockFile("localhost:10.0").filename(), "pelto-localhost_10.0.lock");
    EXPECT_EQ(SingleInstance::defaultLockFile("../x").filename(), "pelto-.._x.lock");
}

}  // namespace
}  // namespace pelto::shell
