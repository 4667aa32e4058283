/*
 * Checks how packs become the choices a user picks from: their titles, subtitles, ids and order.
 * Packs are written to a temporary folder by writeChoicePack and loaded from there, then handed to
 * CatChoice::choices with a species, which gives one choice for each variant of the packs of that
 * species.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/choice/cat_choice.hpp"
#include "tests/app/choice/choice_packs.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::choice {
namespace {

using testing::writeChoicePack;

TEST(CatChoice, TitlesAndSubtitlesFollowTheVariantCountAndTagline) {
    pelto::testing::TempDir dir;
    struct Case {
        int variants;
        std::optional<std::string> tagline;
        std::string title;
        std::string subtitle;
    };
    // A lone variant is titled after its pack, one of several after itself. The tagline is the
    // subtitle when there is one; otherwise it is whichever of the two names the title left out.
    const Case cases[] = {
        {1, "Naps in the sun.", "Pack p", "Naps in the sun."},
        {1, std::nullopt, "Pack p", "Variant 1"},
        {3, "Naps in the sun.", "Variant 1", "Naps in the sun."},
        {3, std::nullopt, "Variant 1", "Pack p"},
    };
    int made = 0;
    for (const Case& c : cases) {
        // The packs share the id "p", so the counter gives each its own parent folder.
        const Pack pack = writeChoicePack(dir / std::to_string(made++), "p", Species::cat, c.variants, c.tagline);
        const auto choices = CatChoice::choices(Species::cat, {pack});
        ASSERT_EQ(choices.size(), static_cast<std::size_t>(c.variants));
        EXPECT_EQ(choices.front().title(), c.title) << c.variants;
        EXPECT_EQ(choices.front().subtitle(), c.subtitle) << c.variants;
        EXPECT_EQ(choices.back().title(), c.variants == 1 ? "Pack p" : "Variant 3");
    }
}

TEST(CatChoice, ChoicesKeepPackAndVariantOrderWithUniqueIds) {
    pelto::testing::TempDir dir;
    // Both packs use the variant ids v1 and v2; the dog pack sits between them.
    const std::vector<Pack> packs{writeChoicePack(dir.path(), "b-cats", Species::cat, 2),
                                  writeChoicePack(dir.path(), "c-dogs", Species::dog, 1),
                                  writeChoicePack(dir.path(), "a-cats", Species::cat, 2)};
    const auto cats = CatChoice::choices(Species::cat, packs);
    std::vector<std::string> ids;
    for (const auto& choice : cats) ids.push_back(choice.id());
    // The packs keep the order given, b before a, and are not sorted. The pack id in front is what
    // keeps the two v1 apart.
    EXPECT_EQ(ids, (std::vector<std::string>{"b-cats/v1", "b-cats/v2", "a-cats/v1", "a-cats/v2"}));
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
    // The count takes in both species: 2 + 1 + 2.
    EXPECT_EQ(CatChoice::variantCount(packs), 5u);

    const std::vector<Pack> onlyCats{packs[0], packs[2]};
    EXPECT_TRUE(CatChoice::choices(Species::dog, onlyCats).empty());
    EXPECT_EQ(CatChoice::choices(Species::dog, packs).front().id(), "c-dogs/v1");
}

}  // namespace
}  // namespace pelto::choice
