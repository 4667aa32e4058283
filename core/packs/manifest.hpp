#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/enum_names.hpp"

namespace pelto {

enum class Species : std::uint8_t { cat, dog };

template <>
struct EnumNames<Species> {
    static constexpr std::array<std::string_view, 2> names{"cat", "dog"};
};

// The decoded "manifest.json" of a character pack. Decoding only maps keys to
// fields; defaults for absent optional values are applied by their users and the
// validity rules are applied by the loader (see manifest_rules.hpp).
struct Manifest {
    struct Credits {
        std::string author;
        std::string license;
        std::string url;
        friend bool operator==(const Credits&, const Credits&) = default;
    };

    struct Render {
        enum class Filter : std::uint8_t { nearest, linear };
        Filter filter = Filter::linear;
        double defaultScale = 0;
        std::vector<double> anchor;
        friend bool operator==(const Render&, const Render&) = default;
    };

    struct Variant {
        std::string id;
        std::string name;
        std::vector<std::string> furColors;
        std::optional<std::vector<std::string>> fixedColors;
        friend bool operator==(const Variant&, const Variant&) = default;
    };

    struct Recolor {
        enum class Mode : std::uint8_t { none, palette, tint };
        Mode mode = Mode::none;
        friend bool operator==(const Recolor&, const Recolor&) = default;
    };

    // One clip. The same record serves a state, an alternate of a state, and the
    // clip of a transition or a turn. Integers are kept 64-bit so that an
    // out-of-range value reaches validation instead of failing as a JSON error.
    struct State {
        std::optional<std::string> file;
        std::optional<std::string> sequence;
        std::vector<std::int64_t> frameSize;
        std::int64_t frames = 0;
        std::optional<std::vector<std::int64_t>> order;
        double fps = 0;
        bool loop = false;
        std::optional<std::int64_t> loopFrom;
        std::optional<std::int64_t> baseline;
        std::optional<std::vector<State>> alternates;

        // The clip itself followed by its alternates.
        std::vector<State> poses() const;
        friend bool operator==(const State&, const State&) = default;
    };

    struct Effect {
        std::string file;
        std::vector<std::int64_t> frameSize;
        std::int64_t frames = 0;
        std::vector<double> offset;
        friend bool operator==(const Effect&, const Effect&) = default;
    };

    struct Sounds {
        std::optional<std::string> react;
        std::optional<Credits> credits;
        friend bool operator==(const Sounds&, const Sounds&) = default;
    };

    // Behaviour traits. Every field is optional; a default-constructed record has
    // none of them.
    struct Personality {
        struct Social {
            std::optional<double> initiative;
            std::optional<double> playful;
            std::optional<double> clingy;
            std::optional<std::string> whenPounced;
            friend bool operator==(const Social&, const Social&) = default;
        };

        std::optional<double> speed;
        std::optional<double> activity;
        std::optional<double> sleepAfter;
        std::optional<std::map<std::string, double>> weights;
        std::optional<double> chaseChance;
        std::optional<double> stalkChance;
        std::optional<double> bellyChance;
        std::optional<Social> social;

        // The allowed keys of `weights`.
        static const std::set<std::string, std::less<>>& activities();
        friend bool operator==(const Personality&, const Personality&) = default;
    };

    struct Transition {
        std::vector<std::string> from;
        std::vector<std::string> to;
        State clip;
        friend bool operator==(const Transition&, const Transition&) = default;
    };

    struct Turn {
        std::vector<std::string> states;
        State clip;
        friend bool operator==(const Turn&, const Turn&) = default;
    };

    std::string id;
    std::string name;
    std::optional<std::string> tagline;
    std::optional<std::vector<std::string>> facts;
    Species species = Species::cat;
    std::string style;
    std::int64_t version = 0;
    Credits credits;
    Render render;
    std::vector<Variant> variants;
    std::optional<Recolor> recolor;
    std::optional<Effect> reactEffect;
    std::optional<Sounds> sounds;
    std::optional<Personality> personality;
    // Keyed by state name; a std::map visits keys in plain character-code order,
    // which is the order the loader checks them in.
    std::map<std::string, State> states;
    std::optional<std::vector<Transition>> transitions;
    std::optional<Turn> turn;

    // The longest texts kept for the user to read, in characters: a name (of
    // the pack, a variant, a credit's author or licence) and a tagline or fact.
    // Longer ones are cut there with an ellipsis as they are decoded.
    static constexpr std::size_t kMaxNameCharacters = 100;
    static constexpr std::size_t kMaxTaglineCharacters = 300;

    // Decodes a manifest from JSON text. Throws DecodingError for text that is
    // not JSON, a missing or null required key, or a value of the wrong type.
    static Manifest decode(std::string_view jsonText);

    // The transition clips in manifest order followed by the turn clip.
    std::vector<const State*> allClips() const;

    friend bool operator==(const Manifest&, const Manifest&) = default;
};

template <>
struct EnumNames<Manifest::Render::Filter> {
    static constexpr std::array<std::string_view, 2> names{"nearest", "linear"};
};

template <>
struct EnumNames<Manifest::Recolor::Mode> {
    static constexpr std::array<std::string_view, 3> names{"none", "palette", "tint"};
};

}  // namespace pelto
