/*
 * Pins the rule that sizes the choice window: variants are summed per species, and the larger sum
 * picks the layout. Eight variants of one species still give 844 points and two columns, nine give
 * 924 and three. The first test writes throwaway packs to reach both sides of that limit, and the
 * second checks it with the bundled packs and their previews.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "app/choice/window_size.hpp"
#include "tests/app/choice/choice_packs.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::choice {
namespace {

using testing::writeChoicePack;

TEST(ChoiceWindowSize, TheLargestSpeciesDecidesWidthAndColumns) {
    struct Case {
        std::vector<int> cats;  // variants per cat pack
        std::vector<int> dogs;
        ChoiceWindowSize expected;
    };
    const ChoiceWindowSize narrow{844, 600, 2};
    const ChoiceWindowSize wide{924, 600, 3};
    const Case cases[] = {
        {{}, {}, narrow},            // no packs at all
        {{3, 3, 2}, {}, narrow},     // eight cats
        {{3, 3, 2, 1}, {}, wide},    // nine cats
        {{5}, {5}, narrow},          // the totals are per species
        {{1}, {4, 5}, wide},         // dogs can widen it too
    };
    for (const Case& c : cases) {
        pelto::testing::TempDir dir;
        std::vector<Pack> packs;
        // Runs on through both loops, so that no two packs in the shared directory get the same
        // name.
        int made = 0;
        for (int count : c.cats) packs.push_back(writeChoicePack(dir.path(), "cat-" + std::to_string(made++), Species::cat, count));
        for (int count : c.dogs) packs.push_back(writeChoicePack(dir.path(), "dog-" + std::to_string(made++), Species::dog, count));
        EXPECT_EQ(choiceWindowSize(packs), c.expected) << c.cats.size() << " cat packs, " << c.dogs.size() << " dog packs";
        const auto counts = variantCountsBySpecies(packs);
        // A species without packs may be missing from the map, where at() would throw, so absence
        // is read as zero, the sum of an empty list.
        EXPECT_EQ(counts.count(Species::dog) ? counts.at(Species::dog) : 0u,
                  static_cast<std::size_t>(std::accumulate(c.dogs.begin(), c.dogs.end(), 0)));
    }
}

TEST(ChoiceWindowSize, BundledPacksAndTheirPreviewMakeNineCats) {
    const std::filesystem::path share = PELTO_TEST_PACKS_SHARE;
    auto packs = loadPacks({share / "Packs"}, false, nullptr);
    const auto previews = loadPacks({share / "Previews"}, true, nullptr);
    EXPECT_EQ(choiceWindowSize(packs), (ChoiceWindowSize{844, 600, 2})) << "installed alone: eight cats";
    // The previews go in last, which is why the cat group below must end with one of them.
    packs.insert(packs.end(), previews.begin(), previews.end());
    EXPECT_EQ(variantCountsBySpecies(packs).at(Species::cat), 9u);
    EXPECT_EQ(choiceWindowSize(packs), (ChoiceWindowSize{924, 600, 3}));
    // Groups keep the list's order.
    const auto groups = packsBySpecies(packs);
    // Stops the test here, because back() on an empty vector is undefined.
    ASSERT_FALSE(groups.at(Species::cat).empty());
    EXPECT_EQ(groups.at(Species::cat).back().id(), "realistic-cats-bengal");
}

}  // namespace
}  // namespace pelto::choice
