#pragma once

// The vocabularies of the behaviour engine: its activities, the arrivals that
// end journeys and held poses, and the steps of rummaging, hunting and toy play.
// Cases with a payload are small structs gathered in a std::variant; every
// variant has a matching `...Kind` enumeration in the same order, so the engine
// can dispatch on it with a plain switch that the compiler checks for
// completeness.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "core/base/geometry.hpp"
#include "core/engine/command.hpp"
#include "core/engine/cue.hpp"
#include "core/engine/prop.hpp"
#include "core/engine/world.hpp"

namespace pelto {

// A speed in points per second along x and y (y upward).
struct Velocity {
    double dx = 0;
    double dy = 0;

    friend bool operator==(const Velocity&, const Velocity&) = default;
};

// How the pet moves along a journey; each gait shows the pose state of its name.
enum class Gait : std::uint8_t { walk, run, carry, stalk };

// How a pet greets the user after waking.
enum class Greeting : std::uint8_t { usual, rub };

// What a resting pet may choose to do next, in declaration order (the draw
// itself puts knock before spook).
enum class Action : std::uint8_t {
    walk, sit, groom, idle, climb, zoom, peek, rummage, hunt, spook, knock, nap, toy, wall,
};

template <>
struct EnumNames<Gait> {
    static constexpr std::array<std::string_view, 4> names{"walk", "run", "carry", "stalk"};
};

template <>
struct EnumNames<Greeting> {
    static constexpr std::array<std::string_view, 2> names{"usual", "rub"};
};

template <>
struct EnumNames<Action> {
    static constexpr std::array<std::string_view, 14> names{
        "walk", "sit", "groom", "idle", "climb", "zoom", "peek", "rummage", "hunt", "spook", "knock", "nap",
        "toy", "wall",
    };
};

// ---- Rummaging in the Trash ----------------------------------------------------

namespace rummage {
struct Sniff { Point at; friend bool operator==(const Sniff&, const Sniff&) = default; };
struct Pause { Point at; friend bool operator==(const Pause&, const Pause&) = default; };
struct Dig { Point at; friend bool operator==(const Dig&, const Dig&) = default; };
struct Unearth { Point at; friend bool operator==(const Unearth&, const Unearth&) = default; };
struct FindBone { friend bool operator==(const FindBone&, const FindBone&) = default; };
struct SuggestEmptyTrash {
    friend bool operator==(const SuggestEmptyTrash&, const SuggestEmptyTrash&) = default;
};
}  // namespace rummage

using RummageStep = std::variant<rummage::Sniff, rummage::Pause, rummage::Dig, rummage::Unearth,
                                 rummage::FindBone, rummage::SuggestEmptyTrash>;

// ---- Hunting the toy mouse -------------------------------------------------------

namespace hunt {
// `bats`: how many more times the pet will bat the mouse away.
struct Prowl { int bats = 0; friend bool operator==(const Prowl&, const Prowl&) = default; };
struct Creep { int bats = 0; friend bool operator==(const Creep&, const Creep&) = default; };
struct Spring { int bats = 0; friend bool operator==(const Spring&, const Spring&) = default; };
struct Bat { int bats = 0; friend bool operator==(const Bat&, const Bat&) = default; };
struct Flick { int bats = 0; friend bool operator==(const Flick&, const Flick&) = default; };
struct Knock { friend bool operator==(const Knock&, const Knock&) = default; };
struct Shove { friend bool operator==(const Shove&, const Shove&) = default; };
struct Plunge { friend bool operator==(const Plunge&, const Plunge&) = default; };
}  // namespace hunt

using HuntStep = std::variant<hunt::Prowl, hunt::Creep, hunt::Spring, hunt::Bat, hunt::Flick, hunt::Knock,
                              hunt::Shove, hunt::Plunge>;

// ---- Toy play ----------------------------------------------------------------------

namespace play {
struct HopIn { Plaything toy = Plaything::box; friend bool operator==(const HopIn&, const HopIn&) = default; };
struct Enjoy {
    Plaything toy = Plaything::box;
    int step = 0;
    friend bool operator==(const Enjoy&, const Enjoy&) = default;
};
struct Fishing { int step = 0; friend bool operator==(const Fishing&, const Fishing&) = default; };
struct Pop { friend bool operator==(const Pop&, const Pop&) = default; };
struct Compose { friend bool operator==(const Compose&, const Compose&) = default; };
}  // namespace play

using PlayStep = std::variant<play::HopIn, play::Enjoy, play::Fishing, play::Pop, play::Compose>;

// ---- Arrivals: what a pet does when a journey or a held pose ends -----------------

namespace arrival {
struct Greet {
    double x = 0;
    Greeting greeting = Greeting::usual;
    friend bool operator==(const Greet&, const Greet&) = default;
};
struct Rub { double toward = 0; friend bool operator==(const Rub&, const Rub&) = default; };
struct PickUp { double home = 0; friend bool operator==(const PickUp&, const PickUp&) = default; };
struct Zoom { int laps = 0; friend bool operator==(const Zoom&, const Zoom&) = default; };
struct Mount { Point at; friend bool operator==(const Mount&, const Mount&) = default; };
struct Inspect { Surface surface; friend bool operator==(const Inspect&, const Inspect&) = default; };
struct Tap {
    double wall = 0;
    bool up = false;
    friend bool operator==(const Tap&, const Tap&) = default;
};
struct Rummage { RummageStep step; friend bool operator==(const Rummage&, const Rummage&) = default; };
struct Hunt { HuntStep step; friend bool operator==(const Hunt&, const Hunt&) = default; };
struct Play { PlayStep step; friend bool operator==(const Play&, const Play&) = default; };
struct Act { Cue cue; friend bool operator==(const Act&, const Act&) = default; };
struct Rest { friend bool operator==(const Rest&, const Rest&) = default; };
struct Sleep { friend bool operator==(const Sleep&, const Sleep&) = default; };
struct Settle { friend bool operator==(const Settle&, const Settle&) = default; };
struct LieDown { friend bool operator==(const LieDown&, const LieDown&) = default; };
struct DropGift { friend bool operator==(const DropGift&, const DropGift&) = default; };
struct Admire { friend bool operator==(const Admire&, const Admire&) = default; };
struct Eat { friend bool operator==(const Eat&, const Eat&) = default; };
struct Nibble { friend bool operator==(const Nibble&, const Nibble&) = default; };
struct React { friend bool operator==(const React&, const React&) = default; };
struct DropBall { friend bool operator==(const DropBall&, const DropBall&) = default; };
struct Trick { friend bool operator==(const Trick&, const Trick&) = default; };
}  // namespace arrival

using Arrival = std::variant<arrival::Greet, arrival::Rub, arrival::PickUp, arrival::Zoom, arrival::Mount,
                             arrival::Inspect, arrival::Tap, arrival::Rummage, arrival::Hunt, arrival::Play,
                             arrival::Act, arrival::Rest, arrival::Sleep, arrival::Settle, arrival::LieDown,
                             arrival::DropGift, arrival::Admire, arrival::Eat, arrival::Nibble, arrival::React,
                             arrival::DropBall, arrival::Trick>;

enum class ArrivalKind : std::uint8_t {
    greet, rub, pickUp, zoom, mount, inspect, tap, rummage, hunt, play, act,
    rest, sleep, settle, lieDown, dropGift, admire, eat, nibble, react, dropBall, trick,
};
static_assert(std::variant_size_v<Arrival> == static_cast<std::size_t>(ArrivalKind::trick) + 1);

template <>
struct EnumNames<ArrivalKind> {
    static constexpr std::array<std::string_view, 22> names{
        "greet", "rub", "pickUp", "zoom", "mount", "inspect", "tap", "rummage", "hunt", "play", "act",
        "rest", "sleep", "settle", "lieDown", "dropGift", "admire", "eat", "nibble", "react", "dropBall", "trick",
    };
};

inline ArrivalKind kindOf(const Arrival& arrival) { return static_cast<ArrivalKind>(arrival.index()); }

// Acting out a duet cue.
inline bool isAct(const Arrival& arrival) { return std::holds_alternative<arrival::Act>(arrival); }
// Any rummage step: the pet counts as busy at the Trash.
inline bool isRummage(const Arrival& arrival) { return std::holds_alternative<arrival::Rummage>(arrival); }
// Settling down or lying down: the way to sleep, given up when the user is back.
inline bool leadsToBed(const Arrival& arrival) {
    return std::holds_alternative<arrival::Settle>(arrival) || std::holds_alternative<arrival::LieDown>(arrival);
}
// Arrivals that may happen on a window top where the pet landed; any other
// makes a pet that lands on a ledge jump down first.
bool worksOnLedge(const Arrival& arrival);
// The prop a pet carries in its mouth on the way to this arrival, if any.
std::optional<Prop::Kind> carriedProp(const Arrival& arrival);

// ---- Journeys, flights and landings ------------------------------------------------

// A walk to `target` at `gait`, then `then`.
struct Journey {
    double target = 0;
    Gait gait = Gait::walk;
    Arrival then = arrival::Rest{};

    friend bool operator==(const Journey&, const Journey&) = default;
};

// A prop in the air: the main prop when `bone` is absent, else the extra prop
// with that index. It follows a straight line from `from` to `to`, raised by a
// parabolic hump of height `arc` at the middle.
struct Flight {
    std::optional<std::size_t> bone{};
    Point from{};
    Point to{};
    double start = 0;
    double duration = 0;
    double arc = 0;
};

namespace landing {
// Lands on a window's side and climbs to the edge at height `top`.
struct Wall { double top = 0; friend bool operator==(const Wall&, const Wall&) = default; };
// Lands on a ground surface.
struct Floor { friend bool operator==(const Floor&, const Floor&) = default; };
// Lands on a platform.
struct Edge { friend bool operator==(const Edge&, const Edge&) = default; };
}  // namespace landing

using Landing = std::variant<landing::Wall, landing::Floor, landing::Edge>;

// How a pet makes way for its friend.
namespace retreat {
// Step aside along the same surface to x.
struct Aside { double x = 0; };
// Go to x on another floor segment.
struct Across { double x = 0; };
// Jump down from a window edge.
struct Down {};
}  // namespace retreat

using Retreat = std::variant<retreat::Aside, retreat::Across, retreat::Down>;

// ---- Activities: the state machine ---------------------------------------------------

namespace activity {
struct Resting { double until = 0; friend bool operator==(const Resting&, const Resting&) = default; };
struct Posing { double until = 0; friend bool operator==(const Posing&, const Posing&) = default; };
struct Walking { Journey journey; friend bool operator==(const Walking&, const Walking&) = default; };
struct Chasing { double until = 0; friend bool operator==(const Chasing&, const Chasing&) = default; };
struct Crouching { double until = 0; friend bool operator==(const Crouching&, const Crouching&) = default; };
struct Jumping {
    Point from{};
    Point to{};
    double start = 0;
    Landing landing = landing::Floor{};
    friend bool operator==(const Jumping&, const Jumping&) = default;
};
// Clinging to a window's side, climbing to the edge at height `top`.
struct Climbing { double top = 0; friend bool operator==(const Climbing&, const Climbing&) = default; };
struct Falling {
    Velocity velocity{};
    // Thrown or dropped by the user: such a pet can catch any window edge.
    bool byUser = false;
    friend bool operator==(const Falling&, const Falling&) = default;
};
// `requested`: the user asked for this sleep, so the user's return does not end it.
struct LyingDown {
    double until = 0;
    bool requested = false;
    friend bool operator==(const LyingDown&, const LyingDown&) = default;
};
struct Sleeping { bool requested = false; friend bool operator==(const Sleeping&, const Sleeping&) = default; };
struct Stretching {
    double until = 0;
    std::optional<Greeting> greet{};
    friend bool operator==(const Stretching&, const Stretching&) = default;
};
struct Reacting { double until = 0; friend bool operator==(const Reacting&, const Reacting&) = default; };
struct Performing {
    double until = 0;
    Arrival then = arrival::Rest{};
    friend bool operator==(const Performing&, const Performing&) = default;
};
struct Eating { double until = 0; friend bool operator==(const Eating&, const Eating&) = default; };
// Chasing the laser dot or the feather; `dot` draws it at the pointer.
struct Laser {
    double until = 0;
    bool dot = false;
    friend bool operator==(const Laser&, const Laser&) = default;
};
struct Juggling {
    double until = 0;
    double start = 0;
    friend bool operator==(const Juggling&, const Juggling&) = default;
};
struct Acting { double until = 0; friend bool operator==(const Acting&, const Acting&) = default; };
struct Pursuing {
    Plaything toy = Plaything::butterfly;
    double since = 0;
    Point origin{};
    friend bool operator==(const Pursuing&, const Pursuing&) = default;
};
struct Dragged { friend bool operator==(const Dragged&, const Dragged&) = default; };
}  // namespace activity

using Activity = std::variant<activity::Resting, activity::Posing, activity::Walking, activity::Chasing,
                              activity::Crouching, activity::Jumping, activity::Climbing, activity::Falling,
                              activity::LyingDown, activity::Sleeping, activity::Stretching, activity::Reacting,
                              activity::Performing, activity::Eating, activity::Laser, activity::Juggling,
                              activity::Acting, activity::Pursuing, activity::Dragged>;

enum class ActivityKind : std::uint8_t {
    resting, posing, walking, chasing, crouching, jumping, climbing, falling, lyingDown, sleeping,
    stretching, reacting, performing, eating, laser, juggling, acting, pursuing, dragged,
};
static_assert(std::variant_size_v<Activity> == static_cast<std::size_t>(ActivityKind::dragged) + 1);

template <>
struct EnumNames<ActivityKind> {
    static constexpr std::array<std::string_view, 19> names{
        "resting", "posing", "walking", "chasing", "crouching", "jumping", "climbing", "falling", "lyingDown",
        "sleeping", "stretching", "reacting", "performing", "eating", "laser", "juggling", "acting", "pursuing",
        "dragged",
    };
};

inline ActivityKind kindOf(const Activity& activity) { return static_cast<ActivityKind>(activity.index()); }

}  // namespace pelto
