/*
 * Tests how the stage picks its starting state: which packs are installed, which character and
 * tuning were saved, and which screen to use. The fixture writes small packs into a temporary
 * folder, the tests scan them with installedPacks, and the resulting list is what savedCharacter
 * chooses from. Settings come in as string overlays, so each case describes a user's saved choices
 * without writing a settings file itself.
 */
#include "app/stage/stage_start.hpp"

#include <gtest/gtest.h>

#include "app/platform/log.hpp"
#include "tests/support/pack_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::stage {
namespace {

using pelto::testing::PackFixture;
using pelto::testing::TempDir;

class StageStart : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* id : {"zebra", "alpha"}) {
            PackFixture pack(dir / "bundled" / id, id);
            // The extra variant gives the saved-character cases something to name besides the
            // tabby they fall back to.
            pack.manifest["variants"].push_back({{"id", "grey"}, {"name", "Grey"}, {"furColors", {"#808080", "#404040"}}});
            pack.write();
        }
        PackFixture user(dir / "user" / "alpha-again", "alpha");  // same id: the bundled one wins
        user.write();
        PackFixture broken(dir / "user" / "broken", "broken");
        // A manifest without a name makes the pack unreadable to the scan, which has to skip it
        // and go on.
        broken.manifest.erase("name");
        broken.write();
    }

    SettingsStore settings(SettingsStore::Overlay overlay) {
        return SettingsStore(dir / "settings.json", std::move(overlay));
    }

    TempDir dir;
};

TEST_F(StageStart, PacksAreOrderedByIdFirstWinsAndSkippedOnesAreLogged) {
    // The capture must exist before the scan, or the line about the skipped pack would be missed.
    LogCapture log;
    const auto packs = installedPacks({dir / "bundled", dir / "user"});
    ASSERT_EQ(packs.size(), 2u);
    EXPECT_EQ(packs[0].id(), "alpha");
    EXPECT_EQ(packs[0].url(), dir / "bundled" / "alpha");
    EXPECT_EQ(packs[1].id(), "zebra");
    // Only the broken pack is logged; the second alpha is dropped without a line.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("Pack broken dilewati: ", 0), 0u) << log.lines()[0];
}

TEST_F(StageStart, SavedCharacterNeedsAnInstalledVariantAndBothColoursForAPalette) {
    const auto packs = installedPacks({dir / "bundled"});
    struct Case {
        SettingsStore::Overlay overlay;
        std::string pack;
        std::string variant;
        bool palette;
    };
    // Pack and variant must both match, otherwise the choice falls back as a whole to alpha's
    // tabby: zebra with an unknown variant does not become zebra's first variant. A missing or
    // unreadable second colour costs only the palette.
    const Case cases[] = {
        {{}, "alpha", "tabby", false},
        {{{"packID", "zebra"}, {"variantID", "grey"}}, "zebra", "grey", false},
        {{{"packID", "zebra"}, {"variantID", "spotted"}}, "alpha", "tabby", false},
        {{{"packID", "zebra"}}, "alpha", "tabby", false},
        {{{"packID", "zebra"}, {"variantID", "grey"}, {"furPrimary", "#112233"}, {"furSecondary", "#445566"}},
         "zebra", "grey", true},
        {{{"packID", "zebra"}, {"variantID", "grey"}, {"furPrimary", "#112233"}}, "zebra", "grey", false},
        {{{"packID", "zebra"}, {"variantID", "grey"}, {"furPrimary", "#112233"}, {"furSecondary", "red"}},
         "zebra", "grey", false},
    };
    for (const Case& c : cases) {
        const auto character = savedCharacter(packs, settings(c.overlay));
        ASSERT_TRUE(character.has_value());
        EXPECT_EQ(character->pack.id(), c.pack);
        EXPECT_EQ(character->variant, c.variant);
        EXPECT_EQ(character->fur.has_value(), c.palette);
    }
    EXPECT_FALSE(savedCharacter({}, settings({})).has_value());
}

TEST_F(StageStart, TuningAndScreenFollowTheSettings) {
    // Speed 7 is brought down to 2.0 and activity 0.1 up to 0.5, while size step 9 is kept.
    const PetTuning tuning = savedTuning(settings({{"sizeStep", "9"}, {"speed", "7"}, {"activity", "0.1"}}));
    EXPECT_EQ(tuning, (PetTuning{9, 2.0, 0.5}));
    EXPECT_EQ(savedTuning(settings({{"speed", "fast"}})), PetTuning{});

    platform::ScreenInfo left{"L", 1, {0, 0, 100, 100}, {0, 0, 100, 100}, ""};
    platform::ScreenInfo right{"R", 2, {100, 0, 100, 100}, {100, 0, 100, 100}, ""};
    EXPECT_EQ(savedScreen({left, right}, settings({{"screenID", "2"}})), right);
    // An unknown or negative number falls back to the first screen in the list.
    EXPECT_EQ(savedScreen({left, right}, settings({{"screenID", "3"}})), left);
    EXPECT_EQ(savedScreen({left, right}, settings({{"screenID", "-1"}})), left);
    EXPECT_FALSE(savedScreen({}, settings({})).has_value());
}

}  // namespace
}  // namespace pelto::stage
