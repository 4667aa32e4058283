#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/base/enum_names.hpp"
#include "core/packs/manifest.hpp"

namespace pelto {

// One pet's temperament in scenes, from its pack's social traits.
struct Sociability {
    // What a pet does when the other pounces on it.
    enum class Temper : std::uint8_t { shrug, chase, roll };

    // Weight of this pet when the timetable draws the lead.
    double initiative = 0.5;
    // Raises the playful scenes; with clingy, decides whether a napping lead wakes the mate.
    double playful = 0.5;
    // Raises sitting together and gifts, and the chance to join reactive scenes.
    double clingy = 0.5;
    Temper whenPounced = Temper::chase;

    Sociability() = default;
    Sociability(double initiative, double playful, double clingy, Temper whenPounced)
        : initiative(initiative), playful(playful), clingy(clingy), whenPounced(whenPounced) {}
    // From a pack's social traits: an absent value keeps its default, and an
    // unknown temper reads as chase. Values are taken as they stand; the manifest
    // check keeps them within 0...1.
    explicit Sociability(const std::optional<Manifest::Personality::Social>& social);

    friend bool operator==(const Sociability&, const Sociability&) = default;
};

template <>
struct EnumNames<Sociability::Temper> {
    static constexpr std::array<std::string_view, 3> names{"shrug", "chase", "roll"};
};

}  // namespace pelto
