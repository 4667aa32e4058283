/*
 * Checks when changes to a SettingsStore reach the disk once deferSettingsWrites has tied the
 * store to a QObject owner. Time is virtual: the tests step a ManualScheduler across the write
 * delay and then look at the file itself, by its presence, inode or JSON. The first tests drive a
 * bare store through the quiet second, repeated values and the loss of owner or store. The later
 * ones go through AppDelegate and AppModel, where quitting or a discrete act has to write what is
 * still waiting.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "app/base/clock.hpp"
#include "app/base/manual_scheduler.hpp"
#include "app/base/settings_store.hpp"
#include "app/quick_views/linked_quick_views.hpp"
#include "app/shell/app_delegate.hpp"
#include "app/shell/settings_writes.hpp"
#include "tests/app/shell/stage_model_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::shell {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every write replaces the file by a new one, so a new inode marks each write.
ino_t inodeOf(const fs::path& file) {
    struct stat info {};
    // Zero stands for a missing file, so the first write shows as a change from 0 to a real inode.
    return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

// A missing or empty file makes json::parse throw, so a test that reads too early fails instead of
// comparing against empty settings.
json stored(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

struct DeferredStore {
    // Members are destroyed in reverse order, so the store, which flushes as it goes, is gone
    // before the owner, the scheduler and the folder. The folder comes first because the path is
    // built from it.
    testing::TempDir dir;
    fs::path file = dir / "settings.json";
    ManualScheduler scheduler;
    QObject owner;
    SettingsStore settings{file};

    DeferredStore() { deferSettingsWrites(settings, owner); }
};

TEST(SettingsWrites, ABurstOfChangesIsWrittenOnceAQuietSecondAfterTheLast) {
    DeferredStore store;
    // Ten clicks counted 0.3 s apart: the disk waits for them all.
    int writes = 0;
    ino_t last = 0;
    for (int click = 1; click <= 10; ++click) {
        // The count differs on every pass, so each set is a real change and starts the quiet
        // second again.
        store.settings.set("dailyTally", {{"day", "2026-03-07"}, {"counts", {{"pet", click}}}});
        // Ten steps of 0.3 s make 3 s. A delay counted from the first change would have run out
        // during the fourth step, between 0.9 s and 1.2 s.
        store.scheduler.advance(0.3);
        if (const ino_t now = inodeOf(store.file); now != last) {
            last = now;
            ++writes;
        }
    }
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(store.settings.hasUnwrittenChanges());
    // The last change came at 2.7 s and the loop ended at 3.0 s. Adding 0.69 s makes 0.99 quiet
    // seconds, just short of the delay, and the next 0.02 s makes 1.01, just past it.
    store.scheduler.advance(0.69);
    EXPECT_FALSE(fs::exists(store.file));
    store.scheduler.advance(0.02);
    ASSERT_TRUE(fs::exists(store.file));
    EXPECT_EQ(stored(store.file)["dailyTally"]["counts"]["pet"], 10);
    EXPECT_FALSE(store.settings.hasUnwrittenChanges());
    EXPECT_FALSE(store.scheduler.nextDueTime()) << "nothing more to write";
}

TEST(SettingsWrites, AValueTheStoreAlreadyHoldsChangesNothing) {
    DeferredStore store;
    store.settings.set("petName", "Mimi");
    store.settings.set("speed", 1.5);
    store.scheduler.advance(1.1);
    const ino_t written = inodeOf(store.file);
    // Without this guard a store that wrote nothing would give 0 here and 0 at the end, and the
    // final comparison would pass.
    ASSERT_NE(written, 0u);

    store.settings.set("petName", "Mimi");
    store.settings.set("speed", 1.5);
    // Removing a key that is absent counts as no change, just like setting an equal value.
    store.settings.remove("neverSet");
    EXPECT_FALSE(store.settings.hasUnwrittenChanges());
    EXPECT_FALSE(store.scheduler.nextDueTime());
    // Two seconds outlast the delay, so a write wrongly left waiting would have replaced the inode
    // by now.
    store.scheduler.advance(2);
    EXPECT_EQ(inodeOf(store.file), written);
}

TEST(SettingsWrites, WhatWaitsIsWrittenWhenTheOwnerGoesAndWhenTheStoreGoes) {
    testing::TempDir dir;
    const fs::path file = dir / "settings.json";
    ManualScheduler scheduler;
    {
        SettingsStore settings(file);
        auto owner = std::make_unique<QObject>();
        deferSettingsWrites(settings, *owner);
        settings.set("petName", "Mimi");
        // The owner's end stops the deferral but writes nothing by itself. petName stays waiting
        // in the store and goes out with the next set.
        owner.reset();
        EXPECT_FALSE(fs::exists(file)) << "still waiting";
        settings.set("speed", 1.5);  // no owner: at once
        EXPECT_EQ(stored(file), json::parse(R"({"petName": "Mimi", "speed": 1.5})"));

        // The same store can be deferred again under a new owner once the first is gone.
        auto second = std::make_unique<QObject>();
        deferSettingsWrites(settings, *second);
        // No time passes after this set. At the closing brace the second owner goes first, then
        // the store, whose destructor has to write the 2.0.
        settings.set("speed", 2.0);
    }
    EXPECT_EQ(stored(file)["speed"], 2.0) << "the store flushes as it goes";
}

TEST(SettingsWrites, QuittingWritesWhatWaitsAtOnce) {
    testing::TempDir dir;
    // Nothing in this test creates the config folders, so the save also depends on the code under
    // test making them.
    const fs::path file = dir / "config/pelto/settings.json";
    ManualScheduler scheduler;
    ManualClock clock;
    SettingsStore settings(file);
    // The test does not call deferSettingsWrites: building the delegate is enough to make the set
    // below wait.
    AppDelegate delegate({}, AppEnvironment{settings, clock, Resources(dir / "share"), dir / "data/pelto/Packs",
                                            [] { return AnalyticsConfiguration{}; }, "", "1.0"},
                         std::nullopt, linkedQuickViews());
    settings.set("petName", "Mimi");
    EXPECT_TRUE(settings.hasUnwrittenChanges());
    // The scheduler is not advanced anywhere in this test, so the write can't come from the delay
    // running out.
    delegate.requestQuit();
    EXPECT_FALSE(settings.hasUnwrittenChanges());
    EXPECT_EQ(stored(file)["petName"], "Mimi");
}

// The user's discrete acts reach the disk before the act returns, so a kill
// right after one loses nothing; a slider's stream still waits for the quiet
// second.
TEST(SettingsWrites, ADiscreteActIsOnDiskAtOnceAndASliderWaits) {
    const auto friendCat = testing::StageModelFixture::character("realistic-cats-tuxedo", "classic");
    const struct {
        const char* name;
        std::function<void(AppModel&)> act;
        const char* key;
        json value;  // null: the key is gone
    } cases[] = {
        {"a character chosen", [](AppModel& m) { m.session().chooseCharacter(testing::StageModelFixture::character(
                                                      "realistic-cats-siamese", "seal")); },
         "packID", "realistic-cats-siamese"},
        {"a friend chosen", [&](AppModel& m) { m.session().chooseCompanion(friendCat); }, "companionPackID",
         "realistic-cats-tuxedo"},
        {"the friend removed",
         [&](AppModel& m) {
             // The friend is chosen first so that companionPackID has been stored. Its absence
             // afterwards then shows a removal, not a key that was never there.
             m.session().chooseCompanion(friendCat);
             m.session().removeCompanion();
         },
         "companionPackID", nullptr},
        {"sounds switched off", [](AppModel& m) { m.preferences().setPlaysSounds(false); }, "soundEnabled", false},
        {"usage reports switched off", [](AppModel& m) { m.preferences().setSendsTelemetry(false); }, "telemetryEnabled", false},
        {"break reminders switched off", [](AppModel& m) { m.preferences().setRemindsBreaks(false); }, "breakReminderEnabled",
         false},
        {"cats kept apart", [](AppModel& m) { m.preferences().setCatsInteract(false); }, "catsInteract", false},
    };
    // A fresh fixture for each row keeps one act's write from satisfying the next row.
    for (const auto& row : cases) {
        testing::StageModelFixture model(R"({"packID": "realistic-cats", "variantID": "grey"})");
        QObject owner;
        // Until this call the fixture's store writes each change at once, and the name set below
        // would not have to wait.
        deferSettingsWrites(*model.settings, owner);
        model->session().startPet(*model->session().character());
        model->preferences().setPetName("Mochi");  // typed: waits for the act that follows
        row.act(*model);
        const json stored = model.storedSettings();
        if (row.value.is_null()) {
            EXPECT_FALSE(stored.contains(row.key)) << row.name;
        } else {
            // A missing key reads as null, which differs from every value expected in this branch,
            // so it can't pass for a stored false.
            EXPECT_EQ(stored.value(row.key, json()), row.value) << row.name;
        }
        EXPECT_EQ(stored.value("petName", ""), "Mochi") << row.name << ": what waited goes along";
    }

    testing::StageModelFixture model(R"({"packID": "realistic-cats", "variantID": "grey"})");
    QObject owner;
    deferSettingsWrites(*model.settings, owner);
    model->preferences().setSpeed(1.75);
    EXPECT_FALSE(model.storedSettings().contains("speed")) << "a slider's move waits";
    model.scheduler.advance(SettingsStore::kWriteDelay + 0.01);
    EXPECT_EQ(model.storedSettings().value("speed", 0.0), 1.75);
}

}  // namespace
}  // namespace pelto::shell
