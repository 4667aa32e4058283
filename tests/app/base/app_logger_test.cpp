/*
 * Checks the logger at both of its ends: a LogCapture collects the error lines logged while it
 * lives, the innermost one taking them, and with no capture alive a line goes to standard error
 * with a newline after it.
 */
#include "app/base/log.hpp"

#include <cstdio>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

namespace pelto {
namespace {

TEST(AppLogger, ACaptureTakesTheLinesWhileItLives) {
    LogCapture outer;
    appLogger().error("Karakter gagal dimuat: tidak ada");
    {
        LogCapture inner;
        appLogger().error(QStringLiteral("Teman gagal dimuat dan dilepas: %1").arg("rusak"));
        EXPECT_EQ(inner.lines(), std::vector<std::string>{"Teman gagal dimuat dan dilepas: rusak"});
    }
    appLogger().error("100% %s %n");  // no format directives reach the system log
    EXPECT_EQ(outer.lines(), (std::vector<std::string>{"Karakter gagal dimuat: tidak ada", "100% %s %n"}));
}

TEST(AppLogger, WritesEachLineToStandardError) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    std::fflush(stderr);
    const int savedError = dup(STDERR_FILENO);
    dup2(pipeEnds[1], STDERR_FILENO);
    appLogger().error("Pengujian log: satu baris");
    dup2(savedError, STDERR_FILENO);
    close(savedError);
    // This is the last open write end, so with it closed the read below meets the end of the pipe
    // instead of waiting when nothing was logged.
    close(pipeEnds[1]);

    std::string written(256, '\0');
    const auto size = read(pipeEnds[0], written.data(), written.size());
    close(pipeEnds[0]);
    ASSERT_GT(size, 0);
    written.resize(static_cast<std::size_t>(size));
    EXPECT_EQ(written, "Pengujian log: satu baris\n");
}

}  // namespace
}  // namespace pelto
