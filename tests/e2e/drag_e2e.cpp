#include <gtest/gtest.h>

#include <memory>

#include "tests/e2e/support/x_test_support.hpp"

namespace pelto::testing::e2e {
namespace {

struct Started {
    long count = 0;
    std::vector<std::string> types;
};

class Drag : public ::testing::Test {
protected:
    void SetUp() override {
        platform = openTestPlatform();
        ASSERT_TRUE(platform);
        pasteboard = &platform->drag();
        QObject::connect(&platform->events(), &platform::PlatformEvents::dragStarted, &receiver,
                         [this](long count, const std::vector<std::string>& types) {
                             started.push_back({count, types});
                         });
    }

    // A drag from our source; waits until the watcher has told of it, then
    // lets go of the button.
    void drag(std::vector<std::string> arguments) {
        const std::size_t before = started.size();
        auto source = startDrag(std::move(arguments));
        ASSERT_TRUE(waitUntil([&] { return started.size() > before; }));
        ASSERT_EQ(run({"xdotool", "mouseup", "1"}), 0);
        EXPECT_TRUE(source->waitForLine("cancelled")) << "nothing here takes drops";
    }

    std::unique_ptr<platform::Platform> platform;
    platform::DragPasteboard* pasteboard = nullptr;
    QObject receiver;
    std::vector<Started> started;
};

TEST_F(Drag, AFileDragIsNoticedWithItsTypes) {
    const long before = pasteboard->changeCount();
    // Two types: the source keeps them out of XdndTypeList, so the watcher asks
    // the selection for its targets.
    drag({"--uri", "file:///tmp/report.pdf", "--types", "text/uri-list,text/plain"});
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].count, before + 1);
    EXPECT_EQ(started[0].types, (std::vector<std::string>{"text/uri-list", "text/plain"}));
    EXPECT_TRUE(platform::offersFilesOrLinks(started[0].types));
    EXPECT_EQ(pasteboard->changeCount(), before + 1);
    EXPECT_EQ(pasteboard->types(), started[0].types);

    // Four types travel in XdndTypeList; each new drag raises the count.
    drag({"--uri", "https://example.org/", "--types", "text/x-moz-url,text/uri-list,UTF8_STRING,text/plain"});
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1].count, before + 2);
    EXPECT_EQ(started[1].types,
              (std::vector<std::string>{"text/x-moz-url", "text/uri-list", "UTF8_STRING", "text/plain"}));
}

// The holding box judges a drag once, when it first sees its change count; the
// types must already be there by then, also when they take a round trip.
TEST_F(Drag, ANewChangeCountAlwaysComesWithItsTypes) {
    const long before = pasteboard->changeCount();
    std::vector<std::string> seen;
    auto source = startDrag({"--types", "text/uri-list,text/plain"});
    ASSERT_TRUE(waitUntil([&] {
        if (pasteboard->changeCount() == before) return false;
        seen = pasteboard->types();
        return true;
    }));
    EXPECT_EQ(seen, (std::vector<std::string>{"text/uri-list", "text/plain"}));
    ASSERT_EQ(run({"xdotool", "mouseup", "1"}), 0);
}

TEST_F(Drag, ATextDragOffersNoFilesOrLinks) {
    drag({"--types", "UTF8_STRING,text/plain", "--type-list"});
    ASSERT_EQ(started.size(), 1u);
    EXPECT_FALSE(platform::offersFilesOrLinks(started[0].types));
    EXPECT_TRUE(platform::offersText(started[0].types));
}

// The source is a real XDND source: a toolkit window takes its drop.
TEST_F(Drag, ADropReachesAToolkitWindow) {
    Process target({binPath("pelto-test-drop-target"), "--geometry", "400x300+300+200"});
    ASSERT_TRUE(target.awaitReady());
    auto source = startDrag({"--uri", "file:///tmp/report.pdf"}, 900, 500);
    ASSERT_TRUE(waitUntil([&] { return !started.empty(); }));
    EXPECT_TRUE(platform::offersFilesOrLinks(started.back().types));
    for (int i = 0; i < 12; ++i) ASSERT_EQ(run({"xdotool", "mousemove_relative", "--", "-30", "-15"}), 0);
    ASSERT_EQ(run({"xdotool", "mouseup", "1"}), 0);
    EXPECT_TRUE(target.waitForLine("dropped file:///tmp/report.pdf"));
    EXPECT_TRUE(source->waitForLine("dropped"));
}

}  // namespace
}  // namespace pelto::testing::e2e
