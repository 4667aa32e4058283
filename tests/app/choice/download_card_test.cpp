/*
 * Takes a DownloadCard through its phases, downloading to ready or failed, without a network or
 * real waiting. ScriptedInstaller records each install so a test can send progress and completion
 * by hand, while a manual clock and scheduler move time in exact steps. Progress reports are
 * queued to the main thread, so a test must call deliverQueued before it looks for their effect.
 * Times are checked just before and just after the moment a change is due.
 */
#include "app/choice/download_card.hpp"

#include <memory>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QLocale>
#include <gtest/gtest.h>

#include "tests/app/choice/scripted_installer.hpp"
#include "tests/app/support/virtual_time.hpp"
#include "tests/support/pack_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::choice {
namespace {

using pelto::testing::advanceTogether;
using Phase = DownloadCard::Phase;
using pelto::testing::ScriptedInstaller;

class DownloadCardTest : public ::testing::Test {
protected:
    // The texts compared below, such as "70%", depend on the locale, so it is fixed here.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Writes to the same folder at each call. With no facts the manifest has no "facts" entry at
    // all, rather than an empty one.
    Pack writePack(int facts) {
        pelto::testing::PackFixture fixture(dir.path() / "spotted", "spotted");
        fixture.manifest["name"] = "Spotted";
        if (facts > 0) {
            fixture.manifest["facts"] = nlohmann::json::array();
            for (int index = 1; index <= facts; ++index) fixture.manifest["facts"].push_back("Fact " + std::to_string(index));
        }
        fixture.write();
        return Pack::load(fixture.folder, true);
    }

    // appear() starts the first attempt, so tests can use installer.calls.back() as soon as this
    // returns. The callbacks hold `this`, so the card must not outlive the fixture.
    std::unique_ptr<DownloadCard> makeCard(int facts = 0) {
        auto card = std::make_unique<DownloadCard>(
            installer, writePack(facts), [this](const Pack& installed) { doneWith.push_back(installed); },
            [this] { ++cancels; }, clock);
        card->appear();
        return card;
    }

    // Moves the clock and the scheduler by the same amount, so that the time read and the timers
    // due agree.
    void advance(double seconds) { advanceTogether(clock, scheduler, seconds); }
    // Lets queued progress reports arrive.
    static void deliverQueued() { QCoreApplication::processEvents(); }

    pelto::testing::TempDir dir;
    ManualClock clock;
    ManualScheduler scheduler;
    ScriptedInstaller installer;
    std::vector<Pack> doneWith;
    int cancels = 0;
};

TEST_F(DownloadCardTest, AnInstalledPackStillShowsTwoSecondsOfDownloadingThenReadyThenDone) {
    // The install is over at once, so what keeps the card downloading until two seconds is its own
    // minimum.
    installer.answerAtOnce = true;
    auto card = makeCard();
    EXPECT_EQ(card->phase(), Phase::downloading);
    advance(1.95);
    EXPECT_EQ(card->phase(), Phase::downloading);
    EXPECT_EQ(card->ringFraction(), 0);
    EXPECT_EQ(card->percentText(), "0%");
    advance(0.1);
    EXPECT_EQ(card->phase(), Phase::ready);
    EXPECT_EQ(card->ringFraction(), 1);
    EXPECT_EQ(card->eyebrow(), "Welcome home");
    EXPECT_FALSE(card->showsCancel());
    EXPECT_FALSE(card->showsTryAgain());
    // At 2.85 seconds in total the card is not done, and at 2.95 it is: ready is shown for about
    // 0.9 seconds.
    advance(0.8);
    EXPECT_TRUE(doneWith.empty());
    advance(0.1);
    ASSERT_EQ(doneWith.size(), 1u);
    advance(30);
    EXPECT_EQ(doneWith.size(), 1u) << "done at most once per attempt";
    card.reset();
    EXPECT_TRUE(installer.cancelled.empty()) << "an install that answered at once has nothing to cancel";
}

TEST_F(DownloadCardTest, ReadyComesTwoSecondsAfterTheStartOrWhenASlowInstallReturns) {
    struct Case {
        double installTakes;
        double readyAt;
    };
    // Ready comes at the later of two seconds and the install's return: 2 for an install of 0.5,
    // and 10 for one of 10.
    for (const Case& c : {Case{0.5, 2.0}, Case{10.0, 10.0}}) {
        SCOPED_TRACE(c.installTakes);
        doneWith.clear();
        const double started = clock.mediaSeconds();
        auto card = makeCard();
        // Turns a time since this card's start into a step from now. The clock runs on from one
        // case to the next, hence `started`, and calls must go forward in time.
        const auto at = [&](double seconds) { advance(started + seconds - clock.mediaSeconds()); };
        at(c.installTakes);
        ASSERT_EQ(card->phase(), Phase::downloading);
        installer.calls.back().completion(writePack(0));
        if (c.readyAt > c.installTakes) {
            at(c.readyAt - 0.05);
            EXPECT_EQ(card->phase(), Phase::downloading);
        }
        at(c.readyAt + 0.05);
        EXPECT_EQ(card->phase(), Phase::ready);
        at(c.readyAt + 0.85);
        EXPECT_TRUE(doneWith.empty());
        at(c.readyAt + 0.95);
        EXPECT_EQ(doneWith.size(), 1u);
    }
}

TEST_F(DownloadCardTest, ProgressFromTheWorkerOnlyRaisesTheRingOfTheCurrentAttempt) {
    auto card = makeCard();
    const auto report = installer.calls.back().progress;
    std::thread worker([&] {
        report(0.7);
        report(0.6);
    });
    worker.join();
    // The worker has finished, yet the value is still 0, because its reports wait in the queue of
    // the main thread.
    EXPECT_EQ(card->progress()->value(), 0) << "reports reach the ring on the main thread";
    deliverQueued();
    // The later report of 0.6 does not pull the ring back from 0.7.
    EXPECT_DOUBLE_EQ(card->progress()->value(), 0.7);
    EXPECT_EQ(card->percentText(), "70%");
}

TEST_F(DownloadCardTest, AnInstallThatHearsNothingForTenSecondsShowsAsStalledUntilBytesArrive) {
    auto card = makeCard();
    const auto report = installer.calls.back().progress;
    advance(9.9);
    EXPECT_FALSE(card->isStalled());
    // This report comes at 9.9 seconds. Another 9.9 leaves the card short of ten seconds of
    // silence, though 19.8 have passed since the start, and 0.2 more makes 10.1.
    report(0.1);
    deliverQueued();
    advance(9.9);
    EXPECT_FALSE(card->isStalled()) << "a report starts the wait again";
    advance(0.2);
    EXPECT_TRUE(card->isStalled());
    EXPECT_EQ(card->statusText(), "Stalled: nothing is arriving from the pack server");
    // A report of the same fraction still says bytes are arriving.
    report(0.1);
    deliverQueued();
    EXPECT_FALSE(card->isStalled());
    EXPECT_NE(card->statusText(), "Stalled: nothing is arriving from the pack server");
    // A failed attempt is no longer stalled, and a fresh one starts unstalled.
    advance(10.1);
    ASSERT_TRUE(card->isStalled());
    // An empty completion is how the installer says that the attempt failed.
    installer.calls.back().completion(std::nullopt);
    EXPECT_FALSE(card->isStalled());
}

TEST_F(DownloadCardTest, TryAgainStartsAFreshAttemptAndKeepsTheFacts) {
    auto card = makeCard(5);
    installer.calls.back().progress(0.4);
    deliverQueued();
    // Facts appear at 0.45 and 3.15 seconds, so two are shown by 3.2.
    advance(3.2);
    installer.calls.back().completion(std::nullopt);
    EXPECT_EQ(card->phase(), Phase::failed);
    EXPECT_DOUBLE_EQ(card->ringFraction(), 0.4) << "the arc stays at the last progress";
    EXPECT_EQ(card->statusText(), "Spotted couldn't come over. Check your internet connection and try again.");
    EXPECT_EQ(card->shownFacts(), 2);
    // Kept before the retry, since calls.back() is the new attempt afterwards.
    const auto staleReport = installer.calls.back().progress;

    EXPECT_TRUE(card->pressReturn());
    EXPECT_EQ(card->attempt(), 1);
    EXPECT_EQ(card->phase(), Phase::downloading);
    EXPECT_EQ(card->progress()->value(), 0);
    EXPECT_EQ(card->shownFacts(), 2) << "facts go on where they were";
    ASSERT_EQ(installer.calls.size(), 2u);
    staleReport(0.9);
    deliverQueued();
    EXPECT_EQ(card->progress()->value(), 0) << "a report of the failed attempt is dropped";

    installer.calls.back().completion(writePack(0));
    // Then 1.0 more makes 2.95 seconds since the retry, just past the two of downloading and the
    // 0.9 of ready.
    advance(1.95);
    EXPECT_EQ(card->phase(), Phase::downloading) << "the minimum counts from the new attempt";
    advance(1.0);
    EXPECT_EQ(doneWith.size(), 1u);
    EXPECT_EQ(cancels, 0);
}

TEST_F(DownloadCardTest, RemovingTheCardCancelsTheInstallSilently) {
    auto card = makeCard();
    // A copy, so its callbacks can still be called once the card is gone.
    const auto call = installer.calls.back();
    // This report is still queued when the card is destroyed, so delivering it below must do
    // nothing.
    call.progress(0.5);
    card.reset();
    EXPECT_EQ(installer.cancelled, std::vector<PackInstallSource::Ticket>{call.ticket});
    deliverQueued();
    call.completion(std::nullopt);
    advance(5);
    EXPECT_TRUE(doneWith.empty());
    EXPECT_EQ(cancels, 0);
}

TEST_F(DownloadCardTest, KeysActOnlyWhileTheirButtonShows) {
    auto card = makeCard();
    EXPECT_FALSE(card->pressReturn()) << "no Try Again while downloading";
    EXPECT_TRUE(card->pressEscape());
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(card->phase(), Phase::downloading) << "Cancel leaves the card to its owner";

    installer.calls.back().completion(std::nullopt);
    // After a failure both buttons show: Escape cancels here, and Return tries again below.
    EXPECT_TRUE(card->pressEscape());
    EXPECT_EQ(cancels, 2);

    installer.answerAtOnce = true;
    EXPECT_TRUE(card->pressReturn());
    // At 2.1 seconds the card is ready but not yet done, the phase in which neither key has a
    // button.
    advance(2.1);
    ASSERT_EQ(card->phase(), Phase::ready);
    EXPECT_FALSE(card->pressEscape());
    EXPECT_FALSE(card->pressReturn());
    // Pressing Cancel directly is ignored in this phase as well, so the count stays at two.
    card->pressCancel();
    EXPECT_EQ(cancels, 2);
}

TEST_F(DownloadCardTest, FactsAndChoresTickOnTheirOwnSchedule) {
    struct Case {
        int facts;
        std::vector<double> revealTimes;
    };
    // The first fact comes at 0.45 seconds and the others 2.7 apart: 0.45 + 2.7 = 3.15, then 5.85
    // and so on.
    for (const Case& c : {Case{5, {0.45, 3.15, 5.85, 8.55, 11.25}}, Case{0, {}}}) {
        SCOPED_TRACE(c.facts);
        ManualClock localClock;
        ManualScheduler localScheduler;
        DownloadCard card(installer, writePack(c.facts), {}, {}, localClock);
        card.appear();
        std::vector<double> revealed;
        std::vector<double> choreChanges;
        // Connected after appear() but before time moves, so the first reveal at 0.45 is caught.
        QObject::connect(&card, &DownloadCard::shownFactsChanged, [&] { revealed.push_back(localScheduler.now()); });
        QObject::connect(&card, &DownloadCard::choreChanged, [&] { choreChanges.push_back(localScheduler.now()); });
        EXPECT_EQ(card.statusText(), "Packing a favorite toy\u2026");
        // Only the scheduler advances here, so these ticks follow its time and not the clock's.
        localScheduler.advance(12);
        ASSERT_EQ(revealed.size(), c.revealTimes.size());
        for (std::size_t index = 0; index < revealed.size(); ++index) {
            EXPECT_NEAR(revealed[index], c.revealTimes[index], 1e-6);
        }
        ASSERT_GE(choreChanges.size(), 2u);
        EXPECT_NEAR(choreChanges[0], 3.15, 1e-6);
        EXPECT_NEAR(choreChanges[1], 5.85, 1e-6);
        // Bytes keep arriving, so the card is not stalled.
        installer.calls.back().progress(0.5);
        deliverQueued();
        // The first chore change is at 3.15 and the sixth at 3.15 + 5 * 2.7 = 16.65, so 16.7 is
        // just past it. The counter goes on to 6 while the text returns to the first.
        localScheduler.advance(16.7 - 12);
        EXPECT_EQ(card.chore(), 6);
        EXPECT_EQ(card.statusText(), "Packing a favorite toy\u2026") << "the chores start over after the sixth";
    }
}

}  // namespace
}  // namespace pelto::choice
