#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/engine/behavior_engine.hpp"
#include "tests/support/engine_harness.hpp"
#include "tests/support/engine_probe.hpp"
#include "tests/support/engine_scenario.hpp"
#include "tests/support/pet_invariants.hpp"

namespace pelto {
namespace {

using testing::deskWorld;
using testing::kBeat;

// One pet for hours on a busy desk: windows open, close and are dragged about,
// the Dock hides and comes back, the user comes and goes, visits the pet with the
// pointer, handles it and picks things from the menu. The desk and the user draw
// from their own generator, so the pet's generator sees only its own draws.
class Desk {
public:
    explicit Desk(std::uint64_t seed) : rng_(seed) {}

    struct Window {
        Rect frame;
        double vx = 0;
        double vy = 0;
        double movesUntil = 0;
    };

    World world() const {
        std::vector<Rect> frames;
        for (const Window& w : windows_) frames.push_back(w.frame);
        World world = deskWorld(frames, dock_);
        if (dock_) world.trash = Point{1165, 105};
        return world;
    }

    bool moving(double now) const {
        for (const Window& w : windows_) {
            if (w.movesUntil > now) return true;
        }
        return false;
    }

    // Once a second: windows come and go, some start to move, the Dock may hide.
    void reshuffle(double now) {
        if (windows_.size() < 5 && rng_.chance(0.04)) {
            windows_.insert(windows_.begin(),
                            Window{Rect{rng_.inRange(ClosedRange<double>{-200, 1300}), rng_.inRange(ClosedRange<double>{0, 600}),
                                        rng_.inRange(ClosedRange<double>{80, 900}), rng_.inRange(ClosedRange<double>{40, 600})}});
        }
        if (!windows_.empty() && rng_.chance(0.025)) windows_.erase(windows_.begin() + rng_.index(windows_.size()));
        if (!windows_.empty() && rng_.chance(0.06)) {
            Window& w = windows_[rng_.index(windows_.size())];
            w.vx = rng_.inRange(ClosedRange<double>{-700, 700});
            w.vy = rng_.inRange(ClosedRange<double>{-300, 300});
            w.movesUntil = now + rng_.inRange(ClosedRange<double>{0.3, 2.5});
        }
        if (rng_.chance(0.002)) dock_ = !dock_;
    }

    void moveWindows(double now, double dt) {
        for (Window& w : windows_) {
            if (w.movesUntil <= now) continue;
            w.frame = w.frame.offsetBy(w.vx * dt, w.vy * dt);
        }
    }

    Rng& rng() { return rng_; }

private:
    Rng rng_;
    std::vector<Window> windows_;
    bool dock_ = true;
};

struct SoakResult {
    std::string trace;
    std::vector<std::string> faults;
    // Beats spent in each activity, and on a window edge.
    std::map<ActivityKind, int> beats;
    int platformBeats = 0;
    int ridingBeats = 0;
    // Beats showing the Trash tip: rummaging ran to its end.
    int tipBeats = 0;
};

// One beat of the trace: everything drawn, to an eighth of a point, and what the pet is doing.
void traceBeat(std::ostream& trace, const BehaviorEngine& pet) {
    const auto eighths = [](double v) { return std::lround(v * 8); };
    const auto point = [&](Point p) { trace << eighths(p.x) << ':' << eighths(p.y) << ','; };
    const auto prop = [&](const Prop& p) {
        trace << static_cast<int>(p.kind) << '@';
        point(p.position);
    };
    const BehaviorEngine::Pose& pose = pet.pose();
    trace << static_cast<int>(pose.state) << ',' << static_cast<int>(kindOf(pet)) << ',';
    point(pose.position);
    trace << pose.facingRight << pose.repeats << pose.hearts << pose.asksForBreak << pose.music
          << pose.suggestsEmptyTrash << pose.plain << pet.isOnPlatform() << ',' << pose.replay << ',';
    if (pose.prop) prop(*pose.prop);
    for (const Prop& extra : pose.extraProps) prop(extra);
    if (pose.bin) point(*pose.bin);
    trace << ';';
}

// FNV-1a: a fingerprint of a trace that stays the same on every platform.
std::uint64_t fingerprint(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

SoakResult soak(std::uint64_t seed, double hours) {
    SoakResult result;
    Desk desk(seed * 7919 + 1);
    Rng& user = desk.rng();
    BehaviorConfig config;  // every action on, as a cat pack gets it
    config.bringsGift = true;
    config.napWeight = 0.5;
    double now = 1000;
    BehaviorEngine pet(Point{200, 0}, now,
                       EngineSetup{.config = config,
                                   .durations = testing::fullDurations(),
                                   .bodyHalfWidth = testing::kBodyHalfWidth,
                                   .climbHeight = 60},
                       Rng(seed));
    World world = desk.world();
    BehaviorEngine::Input input{Point{-3000, 3000}, 0, std::nullopt};

    const double end = now + hours * 3600;
    double nextSense = now;
    double lastEvent = now;
    double awayUntil = 0;
    double visitUntil = 0;
    double strokesUntil = 0;
    double dragUntil = 0;
    testing::PetInvariants invariants;
    std::ostringstream trace;
    auto fault = [&](const std::string& what) {
        if (result.faults.size() < 10) {
            std::ostringstream line;
            line << "t=" << now << " " << what << " activity=" << toString(kindOf(pet)) << " at ("
                 << pet.pose().position.x << ", " << pet.pose().position.y << ")";
            result.faults.push_back(line.str());
        }
    };

    while (now < end) {
        const bool fast = pet.isMoving() || pet.isRiding() || pet.isDragged() || desk.moving(now) ||
                          input.cursor.distance(pet.pose().position) < 300;
        const double dt = fast ? kBeat : 0.2;
        desk.moveWindows(now, dt);
        now += dt;

        // Sensing: once a second, four times a second while windows move.
        if (now >= nextSense) {
            desk.reshuffle(now);
            world = desk.world();
            nextSense = now + (desk.moving(now) ? 0.25 : 1.0);
        }

        // The user: away for a while now and then, else visiting and handling the pet.
        const bool away = now < awayUntil;
        if (!away && user.chance(dt / 1500)) awayUntil = now + user.inRange(ClosedRange<double>{120, 900});
        if (away) {
            input.cursor = {-3000, 3000};
        } else if (now < visitUntil) {
            // Hovering about the pet: beside it, over its head, wiggling.
            const Point at = pet.pose().position;
            input.cursor = Point{at.x + user.inRange(ClosedRange<double>{-150, 150}), at.y + user.inRange(ClosedRange<double>{-60, 140})};
            lastEvent = now;
        } else if (user.chance(dt / 60)) {
            visitUntil = now + user.inRange(ClosedRange<double>{1, 12});
        } else if (user.chance(dt / 5)) {
            input.cursor = Point{user.inRange(ClosedRange<double>{0, 1440}), user.inRange(ClosedRange<double>{0, 900})};
            lastEvent = now;
        }
        if (!away && user.chance(dt / 4)) lastEvent = now;  // typing
        input.userIdle = now - lastEvent;

        if (now < dragUntil) {
            pet.drag(input.cursor, world);
            if (now + dt >= dragUntil) {
                const double nan = std::numeric_limits<double>::quiet_NaN();
                Velocity throwVelocity{user.inRange(ClosedRange<double>{-3000, 3000}), user.inRange(ClosedRange<double>{-1000, 3000})};
                if (user.chance(0.1)) throwVelocity.dx = nan;  // a zero time step at the stage
                pet.endDrag(throwVelocity);
            }
        } else if (now < strokesUntil) {
            pet.pet(now);
        } else if (!away && user.chance(dt / 40)) {
            const Point cursor = input.cursor;
            switch (user.index(22)) {
                case 0: pet.click(now); break;
                case 1: pet.trick(now); break;
                case 2: strokesUntil = now + user.inRange(ClosedRange<double>{1, 6}); break;
                case 3:
                    pet.beginDrag();
                    dragUntil = now + user.inRange(ClosedRange<double>{0.2, 2});
                    break;
                case 4: pet.drop(Point{user.inRange(ClosedRange<double>{0, 1440}), user.inRange(ClosedRange<double>{0, 900})}); break;
                case 5: pet.comeHere(cursor.x, now, world); break;
                case 6: pet.sleepNow(now); break;
                case 7: pet.wake(now); break;
                case 8: pet.tickle(now); break;
                case 9:
                    if (user.chance(0.5)) {
                        pet.feed(now, world, BehaviorEngine::BowlPlacement{cursor.x, user.chance(0.5) ? -1.0 : 1.0});
                    } else {
                        pet.feed(now, world);
                    }
                    break;
                case 10: pet.throwBall(cursor, now, world); break;
                case 11: pet.giveTreat(cursor, now, world); break;
                case 12: {
                    std::optional<double> side;
                    if (user.chance(0.5)) side = user.chance(0.5) ? -1.0 : 1.0;
                    pet.playLaser(now, side, user.chance(0.5) ? Prop::Kind::laser : Prop::Kind::feather);
                    break;
                }
                case 13: pet.playYarn(now); break;
                case 14: pet.play(static_cast<Plaything>(user.index(8)), now, world); break;
                case 15: pet.perform(static_cast<Command>(user.index(17)), cursor.x, now, world); break;
                case 16: pet.forceRummage(now, world); break;
                case 17: pet.askForBreak(cursor.x, now, world); break;
                case 18: pet.watchWork(now, world); break;
                case 19: pet.begForFood(cursor.x, now); break;
                case 20: pet.climb(now, world); break;
                default:
                    if (!world.climbable.empty()) pet.investigate(world.climbable.front(), now, world);
                    break;
            }
            lastEvent = now;
            input.userIdle = 0;
        }

        pet.advance(now, world, input);

        // Invariants after every beat.
        const Point at = pet.pose().position;
        for (const std::string& what : invariants.check(pet, world, now)) fault(what);
        if (!at.isFinite()) break;
        if (pet.pose().suggestsEmptyTrash) result.tipBeats += 1;

        result.beats[kindOf(pet)] += 1;
        if (pet.isOnPlatform()) result.platformBeats += 1;
        if (pet.isRiding()) result.ridingBeats += 1;
        traceBeat(trace, pet);
    }
    result.trace = trace.str();
    return result;
}

TEST(EngineSoak, HoursOnABusyDeskKeepThePetSound) {
    const SoakResult result = soak(11, 4.0);
    for (const std::string& f : result.faults) ADD_FAILURE() << f;
    // The desk must have put the pet through its paces for the checks to mean anything.
    for (const ActivityKind kind : {ActivityKind::walking, ActivityKind::jumping, ActivityKind::climbing,
                                    ActivityKind::falling, ActivityKind::sleeping, ActivityKind::crouching,
                                    ActivityKind::dragged, ActivityKind::pursuing, ActivityKind::eating,
                                    ActivityKind::laser, ActivityKind::juggling, ActivityKind::performing}) {
        EXPECT_GT(result.beats.count(kind) ? result.beats.at(kind) : 0, 0) << toString(kind);
    }
    EXPECT_GT(result.platformBeats, 0);
    EXPECT_GT(result.ridingBeats, 0);
    EXPECT_GT(result.tipBeats, 0);
}

TEST(EngineSoak, TheSameSeedGivesTheSameTrace) {
    const SoakResult a = soak(5, 0.5);
    const SoakResult b = soak(5, 0.5);
    EXPECT_EQ(a.trace, b.trace);
    EXPECT_NE(a.trace, soak(6, 0.5).trace);
}

// The four hours above, which go through every activity, pinned beat by beat.
// Moving code between the engine's files, renaming and tidying leave this number
// alone; when it changes, the pet now behaves differently. Update it only in a
// change that means to alter behaviour, and say so in that change.
TEST(EngineSoak, AFixedSeedReplaysThePinnedTrace) {
    constexpr std::uint64_t kPinned = 0x1e9e5d554b95d374ULL;
    const SoakResult result = soak(11, 4.0);
    EXPECT_EQ(fingerprint(result.trace), kPinned)
        << "The pet's behaviour on the soak's desk changed (trace 0x" << std::hex << fingerprint(result.trace)
        << "). If that is meant, put the new fingerprint here; if the change was meant to leave behaviour "
           "alone, find what moved.";
}

// On the soak's desk the floor rises to the Dock's height when the Dock hides.
// A pet jumping down off the Dock then finishes its jump below the new floor and
// is lifted onto it as it lands; the invariants must let it, and nothing more.
TEST(EngineSoak, OnlyAPetInTheAirMayDipBelowAFloorThatRose) {
    testing::EngineHarness h(deskWorld(), {.start = {440, 70}});
    ASSERT_TRUE(testing::runningTo(h, 360));  // off the Dock's left end, down to the floor
    h.step();
    const auto* leap = std::get_if<activity::Jumping>(&inside(h.engine).activity);
    ASSERT_NE(leap, nullptr);
    ASSERT_EQ(leap->to, (Point{360, 0}));
    testing::PetInvariants invariants;
    std::vector<std::string> faults;
    double lowest = 70;
    const auto beat = [&] {
        h.step();
        for (const std::string& what : invariants.check(h.engine, h.world, h.now)) faults.push_back(what);
        lowest = std::min(lowest, h.position().y);
    };
    beat();
    h.world = deskWorld({}, false);
    for (int i = 0; i < 30 && h.engine.isAirborne(); ++i) beat();
    EXPECT_LT(lowest, 20);
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_FALSE(h.engine.isAirborne());
    EXPECT_EQ(h.position(), (Point{360, 70}));

    struct Case {
        const char* name;
        Activity activity;
        std::optional<World> tookOffIn;  // absent: takes off in the risen world
        double y;
    };
    const activity::Jumping jump{{440, 70}, {360, 0}, 0, landing::Floor{}};
    const Case cases[] = {
        {"standing below the risen floor", activity::Resting{1e9}, std::nullopt, 30},
        {"in the air below the floor it took off from", jump, std::nullopt, 30},
        {"in the air below the floor it left", jump, deskWorld(), -5},
    };
    for (const Case& c : cases) {
        testing::EngineHarness pet(deskWorld({}, false), {.start = {440, 70}});
        inside(pet.engine).activity = c.activity;
        testing::PetInvariants checker;
        if (c.tookOffIn) {
            EXPECT_TRUE(checker.check(pet.engine, *c.tookOffIn, pet.now).empty()) << c.name;
        }
        inside(pet.engine).pose.position = Point{360, c.y};
        EXPECT_EQ(checker.check(pet.engine, pet.world, pet.now), std::vector<std::string>{"outside the bounds"})
            << c.name;
    }
}

}  // namespace
}  // namespace pelto
