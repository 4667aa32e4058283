/*
 * Runs the built program as a child process with no display to reach, and checks its exit code and
 * both of its output streams.
 */
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include "app/base/build_config.hpp"

namespace pelto {
namespace {

struct Outcome {
    int exitCode;
    QByteArray out;
    QByteArray error;
};

// The display variables and the Qt platform choice are taken out of the child's environment, so
// that the result is the same inside a desktop session. The output is read after the child has
// ended, for which it gets 30 seconds.
Outcome runProgram(const QStringList& arguments) {
    QProcess process;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    process.setProcessEnvironment(environment);
    process.start(PELTO_PROGRAM, arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

TEST(Program, AnswersVersionWithoutADisplay) {
    const Outcome run = runProgram({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.toStdString(), "pelto " + std::string(build_config::version) + "\n");
    EXPECT_TRUE(run.error.isEmpty());
}

TEST(Program, WithoutADisplayTheStageSaysSoAndEnds) {
    const Outcome run = runProgram({"-debugState", "sit"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    // One newline means one line of error, with no further messages around it.
    EXPECT_EQ(run.error.count('\n'), 1);
    EXPECT_TRUE(run.error.contains("DISPLAY")) << run.error.toStdString();
}

}  // namespace
}  // namespace pelto
