/*
 * Checks how the updater compares versions, answers a check asked for by the user, and runs its
 * quiet schedule. A recorded HTTP feed supplies the answers, and the results are read from the
 * message boxes on screen. Requests finish in the event loop, so the tests run events until a
 * dialog or an answer arrives. A manual scheduler stands in for real time where the daily checks
 * matter. Reading a dialog also closes it, so one announcement cannot be counted in two steps.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>

#include "app/base/manual_scheduler.hpp"
#include "app/shell/update_feed.hpp"
#include "app/shell/updater.hpp"
#include "tests/app/shell/event_wait.hpp"
#include "tests/support/http_recorder.hpp"

namespace pelto::shell {
namespace {

using namespace std::chrono_literals;
using testing::HttpRecorder;
using testing::requestsAnswered;
using testing::runEventsUntil;

constexpr const char* kRunning = "1.4.0";

// Plain copies of what a box showed, still readable after the box has been closed and deleted.
struct ShownDialog {
    QString text;
    QString informativeText;
    QStringList buttons;
    bool markupShown = false;  // some label would render the notes as rich text
};

// The update dialogs on screen, closed as they are read.
std::vector<ShownDialog> takeDialogs() {
    std::vector<ShownDialog> shown;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        // A closed box can remain a top-level widget until its deletion is handled; skipping
        // hidden ones keeps it from being read twice.
        if (!box || !box->isVisible()) continue;
        ShownDialog dialog{box->text(), box->informativeText(), {}};
        // Qt marks a button's mnemonic with an ampersand, so "&Later" has to become "Later" before
        // comparing.
        for (QAbstractButton* button : box->buttons()) dialog.buttons << button->text().remove('&');
        for (QLabel* label : box->findChildren<QLabel*>()) {
            // The label is found by its text. Any format but PlainText counts, since automatic
            // detection would also turn "<b>Faster</b>" into bold type.
            if (label->text() == dialog.informativeText && !dialog.informativeText.isEmpty() &&
                label->textFormat() != Qt::PlainText)
                dialog.markupShown = true;
        }
        // Button order follows the platform's style, so the names are sorted and the expected
        // lists are written in alphabetical order.
        dialog.buttons.sort();
        shown.push_back(dialog);
        box->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return shown;
}

// Gathers dialogs over several rounds of events, because takeDialogs closes what it finds. If the
// wait gives up, the list is shorter than asked, so callers check its size.
std::vector<ShownDialog> waitForDialogs(std::size_t count) {
    std::vector<ShownDialog> shown;
    runEventsUntil([&] {
        for (auto& dialog : takeDialogs()) shown.push_back(dialog);
        return shown.size() >= count;
    });
    return shown;
}

TEST(UpdaterFeed, VersionsCompareAsDottedNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // Parts compare as numbers and missing ones count as zero: "1.10" is above "1.9" because 10 >
    // 9, and "1.2" equals "1.2.0".
    for (const Case& c : {Case{"1.2", "1.2.0", 0}, Case{"1.10", "1.9", 1}, Case{"2", "1.99.99", 1},
                          Case{"0.1.0", "0.1.1", -1}, Case{"01.2", "1.2", 0}}) {
        const auto a = dottedVersion(c.a), b = dottedVersion(c.b);
        ASSERT_TRUE(a && b) << c.a << " " << c.b;
        EXPECT_EQ(compareVersions(*a, *b), c.order) << c.a << " vs " << c.b;
    }
    // Empty parts, signs, letters and suffixes are refused, as is a number too large for 64 bits.
    for (const char* bad : {"", "1.", ".1", "1..2", "1.2-beta", "v1.2", "1.-2", "99999999999999999999999"}) {
        EXPECT_FALSE(dottedVersion(bad)) << bad;
    }
}

// The menu's check always answers, in words that fit what the feed said.
TEST(Updater, CheckAnswersEveryOutcomeInADialog) {
    HttpRecorder feed;
    struct Case {
        const char* name;
        int status;
        std::string body;
        const char* text;
        const char* informative;  // "" when any reason will do
        QStringList buttons;
    };
    const QString failed = "Pelto could not check for updates.";
    // Some cases turn on small details. A file: address leaves out the download button. A feed
    // saying "1.4" is reported with the running version's own spelling, 1.4.0. The oversized body
    // carries 70 * 1024 = 71680 characters of notes, past the limit of 65536 bytes, so its valid
    // newer version is not announced.
    const std::vector<Case> cases{
        {"newer", 200, R"({"version": "1.5.0", "url": "https://pelto.example/get", "notes": "<b>Faster</b> naps"})",
         "Pelto 1.5.0 is available.", "<b>Faster</b> naps", {"Later", "Open Download Page"}},
        {"newer-no-web-page", 200, R"({"version": "1.5.0", "url": "file:///etc/passwd", "notes": ""})",
         "Pelto 1.5.0 is available.", "", {"Later"}},
        {"equal", 200, R"({"version": "1.4", "url": "https://pelto.example/get", "notes": "same"})",
         "Pelto 1.4.0 is up to date.", "", {"OK"}},
        {"older", 200, R"({"version": "1.3.9"})", "Pelto 1.4.0 is up to date.", "", {"OK"}},
        {"malformed", 200, R"({"version": 15})", "Pelto could not check for updates.", "", {"OK"}},
        {"not-json", 200, "<html>", "Pelto could not check for updates.", "", {"OK"}},
        {"missing", 404, "gone", "Pelto could not check for updates.", "The update server answered with status 404.", {"OK"}},
        {"oversized", 200, R"({"version": "9.0", "notes": ")" + std::string(70 * 1024, 'x') + R"("})",
         "Pelto could not check for updates.", "The update feed is larger than 64 KiB.", {"OK"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("/") + c.name + ".json";
        feed.answer(path, c.status, c.body);
        Updater updater(QUrl(QString::fromStdString(feed.url(path))), kRunning);
        updater.checkForUpdates();
        const auto shown = waitForDialogs(1);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, c.text);
        if (*c.informative) {
            EXPECT_EQ(shown[0].informativeText, c.informative);
        }
        // A failure has to give some reason, even where the table leaves the wording open.
        if (QString(c.text) == failed) {
            EXPECT_FALSE(shown[0].informativeText.isEmpty());
        }
        EXPECT_EQ(shown[0].buttons, c.buttons);
        EXPECT_FALSE(shown[0].markupShown) << "release notes are plain text";
    }
}

TEST(Updater, ExistsOnlyForAFeedAndRefusesPlainHttpElsewhere) {
    ManualScheduler scheduler;
    EXPECT_EQ(Updater::make("", kRunning), nullptr);
    // Any non-empty address yields an updater; a bad one is not turned away at this point.
    EXPECT_NE(Updater::make("not a url at all", kRunning), nullptr);

    // The address is well formed, so the refusal shows up as the ordinary failure dialog once a
    // check is asked for.
    Updater updater(QUrl("http://updates.example/feed.json"), kRunning);
    updater.checkForUpdates();
    const auto shown = waitForDialogs(1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Pelto could not check for updates.");
}

// The quiet schedule, started as the updater is made: a minute later, then daily; it speaks only of a
// newer version, and of each version once per run.
TEST(Updater, QuietChecksAnnounceEachNewerVersionOnce) {
    HttpRecorder feed;
    feed.answer("/feed.json", 200, R"({"version": "1.4.0"})");
    // The scheduler is not passed to the updater, yet advance() fires its checks. It is therefore
    // created before make() starts the schedule.
    ManualScheduler scheduler;
    const auto updater = Updater::make(QString::fromStdString(feed.url("/feed.json")), kRunning);
    // The second argument is the total number of requests since the start, not the number this
    // step adds.
    const auto checkAfter = [&](double seconds, std::size_t requests) {
        scheduler.advance(seconds);
        // Every check asks as its timer fires; once all have their answers,
        // their dialogs are up.
        EXPECT_TRUE(runEventsUntil([&] { return feed.requestCount() >= requests && requestsAnswered(*updater); }))
            << "after " << seconds << " s";
        // The wait accepts that many requests or more; this catches a check that asked too often.
        EXPECT_EQ(feed.requestCount(), requests);
        return takeDialogs();
    };

    // 59 seconds bring no request, and one more reaches the first check at 60.
    EXPECT_TRUE(checkAfter(59, 0).empty());
    EXPECT_TRUE(checkAfter(1, 1).empty()) << "an equal version stays quiet";

    feed.answer("/feed.json", 200, R"({"version": "1.5.0", "url": "https://pelto.example/get"})");
    const auto announced = checkAfter(24 * 3600, 2);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].text, "Pelto 1.5.0 is available.");
    // The third request does go out and still finds 1.5.0, but that version has already been
    // announced.
    EXPECT_TRUE(checkAfter(24 * 3600, 3).empty()) << "announced once per run";

    feed.answer("/feed.json", 404, "");
    EXPECT_TRUE(checkAfter(24 * 3600, 4).empty()) << "failures stay quiet";
}

}  // namespace
}  // namespace pelto::shell
