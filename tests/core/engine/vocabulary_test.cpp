/*
 * Checks the engine's enums, the text their cases are written as, and the tables that link them.
 * Text and cases must convert both ways by exact match. A state that a pack doesn't paint resolves
 * through fallback() one step at a time until a painted one is found, and pose() gives the state a
 * command needs, or none. The expected totals are written out, so a case added to an enum fails
 * here until its total is raised.
 */
#include <gtest/gtest.h>

#include "core/engine/command.hpp"
#include "core/engine/prop.hpp"
#include "core/packs/pet_state.hpp"

namespace pelto {
namespace {

template <typename E>
void expectRoundTrip(std::size_t expectedCount) {
    const auto cases = allCases<E>();
    ASSERT_EQ(cases.size(), expectedCount);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Case values must run from 0 without gaps, in the order allCases lists them.
        EXPECT_EQ(static_cast<std::size_t>(cases[i]), i);
        EXPECT_EQ(parseEnum<E>(toString(cases[i])), cases[i]) << toString(cases[i]);
    }
    EXPECT_EQ(parseEnum<E>(""), std::nullopt);
}

TEST(Vocabulary, EveryCaseRoundTripsItsText) {
    expectRoundTrip<PetState>(35);
    expectRoundTrip<Command>(17);
    expectRoundTrip<Plaything>(8);
    expectRoundTrip<Prop::Kind>(19);
}

TEST(Vocabulary, TextThatIsNoCaseNameGivesNone) {
    // Matching is exact: a different capital or a space at either end makes the text unknown.
    for (const char* text : {"Idle", "bellyup", "BellyUp", " idle", "idle ", "tapwindow"}) {
        EXPECT_EQ(parsePetState(text), std::nullopt) << text;
        EXPECT_EQ(parseEnum<Command>(text), std::nullopt) << text;
    }
    EXPECT_EQ(parsePetState("bellyUp"), PetState::bellyUp);
    EXPECT_EQ(parsePetState("standwash"), PetState::standwash);
    EXPECT_EQ(parseEnum<Command>("tapWindow"), Command::tapWindow);
    EXPECT_EQ(allCases<Command>().back(), Command::tapWindow);
    EXPECT_EQ(allCases<Plaything>().front(), Plaything::box);
    EXPECT_EQ(allCases<Plaything>().back(), Plaything::balloon);
    EXPECT_EQ(toString(Prop::Kind::fishbowlEmpty), "fishbowlEmpty");
}

// Follows the fallback chain of a pack that paints only the given states.
PetState resolveWith(PetState state, std::initializer_list<PetState> painted) {
    auto paints = [&](PetState s) {
        for (PetState p : painted) if (p == s) return true;
        return false;
    };
    while (!paints(state)) {
        // A state without a fallback is returned even if it isn't painted, which ends the loop; a
        // cycle in the table would keep it running.
        auto next = fallback(state);
        if (!next) return state;
        state = *next;
    }
    return state;
}

TEST(PetStateFallback, RequiredStatesAloneResolveAsTheTableSays) {
    using S = PetState;
    const std::initializer_list<S> required{S::idle, S::walk, S::sit, S::sleep, S::react};
    const std::vector<std::pair<std::vector<S>, S>> table{
        {{S::run, S::carry, S::jump, S::fall, S::stalk, S::climb, S::wiggle}, S::walk},
        {{S::groom, S::swat, S::paw, S::pat, S::yawn, S::perch, S::peek, S::lick, S::lean, S::kiss}, S::sit},
        {{S::lie, S::petted, S::bellyUp, S::cuddle}, S::sleep},
        {{S::eat, S::held, S::startle}, S::react},
        {{S::stretch, S::trick, S::knead, S::rub, S::sniff, S::standwash}, S::idle},
    };
    // Adds the 5 required states to the 7, 10, 4, 3 and 6 in the table's rows, 35 in all, so a
    // state left out of the table shows up.
    std::size_t covered = required.size();
    for (const auto& [states, expected] : table) {
        for (S s : states) EXPECT_EQ(resolveWith(s, required), expected) << toString(s);
        covered += states.size();
    }
    EXPECT_EQ(covered, 35u);
    for (S s : required) EXPECT_EQ(resolveWith(s, required), s);
}

TEST(PetStateFallback, ChainStopsAtTheFirstPaintedState) {
    using S = PetState;
    EXPECT_EQ(resolveWith(S::bellyUp, {S::idle, S::walk, S::sit, S::sleep, S::react, S::petted}), S::petted);
    EXPECT_EQ(resolveWith(S::bellyUp, {S::idle, S::walk, S::sit, S::sleep, S::react, S::lie}), S::lie);
    EXPECT_EQ(resolveWith(S::trick, {S::idle, S::stretch}), S::stretch);
    // From fall the chain meets jump, then run, then walk: it gives run while jump is unpainted,
    // and jump as soon as that is painted.
    EXPECT_EQ(resolveWith(S::fall, {S::walk, S::run}), S::run);
    EXPECT_EQ(resolveWith(S::fall, {S::walk, S::run, S::jump}), S::jump);
    EXPECT_EQ(fallback(S::idle), std::nullopt);
    EXPECT_EQ(fallback(S::walk), std::nullopt);
}

TEST(PetStateFallback, OnlySleepAndCuddleAreSlumber) {
    for (PetState s : allCases<PetState>()) {
        EXPECT_EQ(isSlumber(s), s == PetState::sleep || s == PetState::cuddle) << toString(s);
    }
}

TEST(CommandPose, NamesTheStateEachCommandNeeds) {
    using C = Command;
    for (C c : allCases<C>()) {
        // These six commands have no pose; every other command must name one.
        const bool needsNone = c == C::sit || c == C::nap || c == C::walk || c == C::zoom ||
                               c == C::gift || c == C::greet;
        EXPECT_EQ(!pose(c).has_value(), needsNone) << toString(c);
    }
    EXPECT_EQ(pose(C::hunt), PetState::swat);
    EXPECT_EQ(pose(C::knock), PetState::swat);
    EXPECT_EQ(pose(C::rollOver), PetState::bellyUp);
    EXPECT_EQ(pose(C::spook), PetState::startle);
    EXPECT_EQ(pose(C::tapWindow), PetState::paw);
}

TEST(PropValue, EqualityCoversKindAndBothCoordinates) {
    const Prop a{Prop::Kind::ball, {1, 2}};
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(a, (Prop{Prop::Kind::ball, {1, 2}}));
    EXPECT_NE(a, (Prop{Prop::Kind::ball, {1, 3}}));
    EXPECT_NE(a, (Prop{Prop::Kind::ball, {0, 2}}));
    EXPECT_NE(a, (Prop{Prop::Kind::yarn, {1, 2}}));
}

}  // namespace
}  // namespace pelto
