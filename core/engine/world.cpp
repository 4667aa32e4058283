/*
 * Turns screen, dock and window rectangles into the surfaces a pet can stand on, and finds the
 * surface at or next to a position. y grows upwards, and window records are flipped into that
 * space before use. Surface ranges hold anchor positions, already narrowed by the sprite's insets.
 * Ground surfaces run from left to right, which the bounds, neighbour lookup and joining rely on.
 * Window stacks run from front to back, so a window is cut only by those listed before it.
 */
#include "core/engine/world.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace pelto {

namespace {

// How far the sprite reaches left and right of its anchor, and above it.
struct Insets {
    double left;
    double right;
    double top;
};

// The anchor is a fraction of the sprite from its lower left corner. A sprite of 100 by 80 with
// anchor (0.5, 0.25) reaches 50 left, 50 right and 60 up.
Insets insetsOf(Size sprite, Point anchor) {
    return {sprite.width * anchor.x, sprite.width * (1 - anchor.x), sprite.height * (1 - anchor.y)};
}

// With a dock the ground is up to three pieces: the screen's bottom on either side and the dock's
// top at visible.minY(). For a visible width of 0 to 1000, a dock from 300 to 700 and side insets
// of 50, they are 50 to 250, 350 to 650 and 750 to 950. A piece too narrow for the sprite is left
// out.
std::vector<Surface> groundOf(const Rect& screen, const Rect& visible, const std::optional<ClosedRange<double>>& dock,
                              const Insets& inset) {
    std::vector<Surface> ground;
    if (dock) {
        const double d0 = dock->lower;
        const double d1 = dock->upper;
        if (d0 - inset.right >= visible.minX() + inset.left) {
            ground.push_back({screen.minY(), {visible.minX() + inset.left, d0 - inset.right}, std::nullopt});
        }
        if (d1 - inset.right >= d0 + inset.left) {
            ground.push_back({visible.minY(), {d0 + inset.left, d1 - inset.right}, std::nullopt});
        }
        if (visible.maxX() - inset.right >= d1 + inset.left) {
            ground.push_back({screen.minY(), {d1 + inset.left, visible.maxX() - inset.right}, std::nullopt});
        }
    }
    // Reached without a dock, or when no piece was wide enough. It keeps the ground from being
    // empty, which boundsOf and groundAt depend on.
    if (ground.empty()) {
        const double lower = visible.minX() + inset.left;
        const double upper = visible.maxX() - inset.right;
        // A screen narrower than the sprite still leaves one spot to stand on.
        const ClosedRange<double> range =
            upper < lower ? ClosedRange<double>{visible.midX(), visible.midX()} : ClosedRange<double>{lower, upper};
        ground.push_back({visible.minY(), range, std::nullopt});
    }
    return ground;
}

// The area the anchor may move in, from the lowest ground up to where the sprite's top meets the
// visible top. Needs at least one ground surface, in left to right order.
Rect boundsOf(const std::vector<Surface>& ground, const Rect& visible, const Insets& inset) {
    const double x = ground.front().xRange.lower;
    double y = ground.front().y;
    for (const Surface& surface : ground) y = std::min(y, surface.y);
    const double height = visible.maxY() - inset.top - y;
    return Rect{x, y, ground.back().xRange.upper - x, height < 0 ? 0 : height};
}

// The part of one window edge at height y that no window in front covers, cut
// into pieces where front windows cross the line. A front window whose top or
// bottom lies exactly on the line does not cut it.
std::vector<ClosedRange<double>> uncoveredPieces(const Rect& window, double y, const Rect& visible,
                                                 const std::vector<Rect>& inFront) {
    const double lo = std::max(window.minX(), visible.minX());
    // Raising hi to lo keeps the range ordered for a window wholly outside the visible width.
    const double hi = std::max(lo, std::min(window.maxX(), visible.maxX()));
    std::vector<ClosedRange<double>> pieces{{lo, hi}};
    for (const Rect& front : inFront) {
        if (!(front.minY() < y && y < front.maxY())) continue;
        std::vector<ClosedRange<double>> cut;
        for (const auto& piece : pieces) {
            // A front window from 30 to 60 cuts a piece of 0 to 100 into 0 to 30 and 60 to 100.
            // One beside the piece leaves it whole, and one covering it adds neither part.
            if (front.minX() > piece.lower) cut.push_back({piece.lower, std::min(front.minX(), piece.upper)});
            if (front.maxX() < piece.upper) cut.push_back({std::max(front.maxX(), piece.lower), piece.upper});
        }
        pieces = std::move(cut);
    }
    return pieces;
}

}  // namespace

namespace {

std::vector<StackedWindow> allWalkable(const std::vector<Rect>& frames) {
    std::vector<StackedWindow> stack;
    stack.reserve(frames.size());
    for (const Rect& frame : frames) stack.push_back({frame, true});
    return stack;
}

}  // namespace

World::World(const Rect& screen, const Rect& visible, std::optional<ClosedRange<double>> dock,
             const std::vector<Rect>& windowList, Size spriteSize, Point anchor)
    : World(screen, visible, dock, spriteSize, anchor, allWalkable(windowList)) {}

World::World(const Rect& screen, const Rect& visible, std::optional<ClosedRange<double>> dock, Size spriteSize,
             Point anchor, const std::vector<StackedWindow>& stack)
    : ground(groundOf(screen, visible, dock, insetsOf(spriteSize, anchor))) {
    const Insets inset = insetsOf(spriteSize, anchor);
    bounds = boundsOf(ground, visible, inset);

    std::vector<Rect> inFront;
    for (const StackedWindow& stacked : stack) {
        const Rect window = stacked.frame;
        // Gives no surface of its own but still hides the edges of windows behind it.
        if (!stacked.walkable) {
            inFront.push_back(window);
            continue;
        }
        windows.push_back(window);
        for (const double y : {window.maxY(), window.minY()}) {
            const bool isTop = y == window.maxY();
            // A pet needs its full height above a top edge to stand there, but
            // only half of it under a window to walk along the bottom edge.
            const double clearance = isTop ? spriteSize.height : spriteSize.height * 0.5;
            // The second test keeps the sprite's top inside the visible area. With a sprite 80
            // high, a top inset of 60 and a visible area from 40 to 800, a top edge must lie
            // between 120 and 740, a bottom edge between 80 and 740.
            if (!(y >= visible.minY() + clearance && y + inset.top <= visible.maxY())) continue;
            for (const auto& piece : uncoveredPieces(window, y, visible, inFront)) {
                const double lower = piece.lower + inset.left;
                const double upper = piece.upper - inset.right;
                // The uncovered piece is narrower than the sprite.
                if (lower > upper) continue;
                // A top edge also carries the window's lower edge; a bottom edge has none and is
                // not climbable.
                const Surface surface{y, {lower, upper}, isTop ? std::optional<double>(window.minY()) : std::nullopt};
                platforms.push_back(surface);
                if (isTop) climbable.push_back(surface);
            }
        }
        // Added after its own edges are done, so it cuts only the windows that follow.
        inFront.push_back(window);
    }
}

// Without a climbable list every platform is climbable; an empty list means that none is. The
// ground must be given from left to right, as nothing sorts it here.
World::World(std::vector<Surface> groundList, std::vector<Surface> platformList,
             std::optional<std::vector<Surface>> climbableList, const Rect& worldBounds)
    : ground(std::move(groundList)), platforms(std::move(platformList)), bounds(worldBounds) {
    // groundAt takes the first surface without checking, so an empty ground must not get through.
    if (ground.empty()) throw std::invalid_argument("a world needs at least one ground surface");
    climbable = climbableList ? std::move(*climbableList) : platforms;
}

World::World(const Surface& floor, std::optional<Surface> platform, const Rect& worldBounds)
    : World(std::vector<Surface>{floor}, platform ? std::vector<Surface>{*platform} : std::vector<Surface>{},
            std::nullopt, worldBounds) {}

// Picks the ground nearest to x, at distance 0 inside a range. On a tie the earlier surface wins:
// x = 300 between 50 to 250 and 350 to 650 gives the left one.
Surface World::groundAt(double x) const {
    const auto distance = [x](const Surface& s) { return std::max({0.0, s.xRange.lower - x, x - s.xRange.upper}); };
    const Surface* best = &ground.front();
    double bestDistance = distance(*best);
    for (const Surface& surface : ground) {
        const double d = distance(surface);
        if (d < bestDistance) {
            best = &surface;
            bestDistance = d;
        }
    }
    return *best;
}

// The height must match within half a point. The first match wins, which in a world built from a
// stack is the frontmost window's edge.
std::optional<Surface> World::platformAt(Point point) const {
    for (const Surface& surface : platforms) {
        if (std::fabs(point.y - surface.y) < 0.5 && surface.xRange.contains(point.x)) return surface;
    }
    return std::nullopt;
}

// Moves one surface at a time: from 50 to 250 toward 900 it gives the neighbour at 350 to 650,
// even if another lies beyond. A target in the gap before the neighbour gives none, as does a
// surface that is no longer in the ground.
std::optional<Surface> World::groundAfter(const Surface& surface, double toward) const {
    const auto it = std::find(ground.begin(), ground.end(), surface);
    if (it == ground.end()) return std::nullopt;
    if (std::next(it) != ground.end() && toward >= std::next(it)->xRange.lower) return *std::next(it);
    if (it != ground.begin() && toward <= std::prev(it)->xRange.upper) return *std::prev(it);
    return std::nullopt;
}

// Ground that joining did not add, found by comparing surfaces by value.
std::vector<Surface> World::home() const {
    std::vector<Surface> result;
    for (const Surface& surface : ground) {
        if (std::find(away.begin(), away.end(), surface) == away.end()) result.push_back(surface);
    }
    return result;
}

World World::joining(const World& neighbor, Doorway::Side side, double reach) const {
    // Measured from home, so that ground borrowed from another neighbour is not taken for this
    // world's edge.
    const std::vector<Surface> mine = home();
    if (mine.empty() || neighbor.ground.empty()) return *this;

    const bool left = side == Doorway::Side::left;
    std::vector<Surface> theirs = neighbor.ground;
    const Surface& myEnd = left ? mine.front() : mine.back();
    Surface& theirEnd = left ? theirs.back() : theirs.front();

    // Any drop is fine, but a pet can only cross up as far as it can jump.
    const double step = theirEnd.y - myEnd.y;
    // With a reach of 150, an end 200 higher leaves the world unjoined, while one 200 lower is
    // accepted.
    if (!(reach >= step)) return *this;
    // Level ends meet exactly, so a walk runs on across the seam without a gap.
    if (std::fabs(step) < 0.5) {
        // Only the neighbour's end is adjusted. If ours starts at 1050 and theirs stops at 950,
        // theirs is extended to 1050; the min and max keep the range ordered if the two already
        // overlap.
        if (left) {
            theirEnd.xRange = {std::min(myEnd.xRange.lower, theirEnd.xRange.lower), myEnd.xRange.lower};
        } else {
            theirEnd.xRange = {myEnd.xRange.upper, std::max(myEnd.xRange.upper, theirEnd.xRange.upper)};
        }
    }

    // Works on a copy in which only ground and away change; platforms and bounds stay those of
    // this world.
    World joined = *this;
    if (left) {
        joined.ground.insert(joined.ground.begin(), theirs.begin(), theirs.end());
    } else {
        joined.ground.insert(joined.ground.end(), theirs.begin(), theirs.end());
    }
    // Stores the adjusted surfaces, the same values that went into ground, because home matches
    // them by equality.
    joined.away.insert(joined.away.end(), theirs.begin(), theirs.end());
    return joined;
}

// Finds at most one neighbour per side, left first. A neighbour must overlap the frame in height
// and its facing edge must lie less than 1 away. The stored number is an index into among, so it
// is meaningful only with that same list.
std::vector<Doorway> doorways(const Rect& frame, const std::vector<Rect>& among) {
    std::vector<Doorway> result;
    for (const Doorway::Side side : {Doorway::Side::left, Doorway::Side::right}) {
        std::optional<std::size_t> best;
        for (std::size_t i = 0; i < among.size(); ++i) {
            const Rect& c = among[i];
            if (c == frame || !(c.minY() < frame.maxY() && c.maxY() > frame.minY())) continue;
            const double seam =
                side == Doorway::Side::left ? c.maxX() - frame.minX() : c.minX() - frame.maxX();
            if (!(std::fabs(seam) < 1)) continue;
            // Of several candidates the one with the closest bottom edge wins, and the earlier one
            // on a tie.
            if (!best || std::fabs(c.minY() - frame.minY()) < std::fabs(among[*best].minY() - frame.minY())) {
                best = i;
            }
        }
        if (best) result.push_back({side, static_cast<int>(*best)});
    }
    return result;
}

std::optional<ClosedRange<double>> dockExtent(const std::optional<Rect>& dock, const Rect& screen,
                                              const Rect& visible) {
    if (!dock) return std::nullopt;
    // The dock counts only if space is reserved at the bottom, it is wider than tall, and it sits
    // on the screen's lower edge within its width.
    const bool alongBottom = visible.minY() > screen.minY() && dock->width() > dock->height() &&
                             std::fabs(dock->minY() - screen.minY()) < 1 && dock->maxX() > screen.minX() &&
                             dock->minX() < screen.maxX();
    if (!alongBottom) return std::nullopt;
    return ClosedRange<double>{std::max(dock->minX(), screen.minX()), std::min(dock->maxX(), screen.maxX())};
}

std::optional<Point> dockTrash(const std::optional<Rect>& dock, const Rect& screen, const Rect& visible) {
    // dockExtent gives none for a missing dock, so the dereferences after it are valid. A dock
    // running more than 1 past the screen's right edge is refused.
    if (!dockExtent(dock, screen, visible) || !(dock->maxX() <= screen.maxX() + 1)) return std::nullopt;
    // Half the dock's height in from its right end: a dock from 300 to 700, 80 high at y 0, gives
    // (660, 40).
    const double half = dock->height() * 0.5;
    return Point{std::min(dock->maxX(), screen.maxX()) - half, dock->minY() + half};
}

namespace {

// A window of the list with its owner and its frame in the global space; none
// for what is not an ordinary visible window.
std::optional<OwnedWindow> listedWindow(const WindowRecord& record, double primaryScreenHeight) {
    if (record.layer != 0 || !record.ownerPid || !record.bounds) return std::nullopt;
    // A record without an alpha counts as visible.
    if (record.alpha && !(*record.alpha > 0)) return std::nullopt;
    const Rect& r = *record.bounds;
    // Records measure y downwards from the top of the primary screen. With a height of 900, a
    // window at y 100 that is 300 high gets a lower edge of 500.
    return OwnedWindow{*record.ownerPid, Rect{r.minX(), primaryScreenHeight - r.maxY(), r.width(), r.height()}};
}

bool isBigEnoughToWalkOn(const Rect& frame) { return frame.width() >= 100 && frame.height() >= 50; }

}  // namespace

// Keeps list order and small windows, which isFullscreen can use to find the front process and its
// cover.
std::vector<OwnedWindow> ownedWindows(const std::vector<WindowRecord>& windows, std::int32_t excludingPID,
                                      double primaryScreenHeight) {
    std::vector<OwnedWindow> result;
    for (const WindowRecord& record : windows) {
        const auto listed = listedWindow(record, primaryScreenHeight);
        if (listed && listed->pid != excludingPID) result.push_back(*listed);
    }
    return result;
}

std::vector<StackedWindow> stackedWindows(const std::vector<WindowRecord>& windows, std::int32_t ownPID,
                                          double primaryScreenHeight) {
    std::vector<StackedWindow> result;
    for (const WindowRecord& record : windows) {
        const auto listed = listedWindow(record, primaryScreenHeight);
        if (!listed) continue;
        if (listed->pid == ownPID) {
            // Kept at any size, as cover only. Small windows of other processes are dropped
            // entirely, so they do not cut the edges behind them.
            result.push_back({listed->frame, false});
        } else if (isBigEnoughToWalkOn(listed->frame)) {
            result.push_back({listed->frame, true});
        }
    }
    return result;
}

std::vector<Rect> windowFrames(const std::vector<WindowRecord>& windows, std::int32_t excludingPID,
                               double primaryScreenHeight) {
    std::vector<Rect> result;
    for (const OwnedWindow& window : ownedWindows(windows, excludingPID, primaryScreenHeight)) {
        if (isBigEnoughToWalkOn(window.frame)) result.push_back(window.frame);
    }
    return result;
}

// Expects windows from front to back. The front process may fill the screen with several windows
// together, since their frames are united before comparing.
bool isFullscreen(const std::vector<OwnedWindow>& windows, const Rect& screen, const Rect& visible,
                  double topInset) {
    std::vector<OwnedWindow> onScreen;
    for (const OwnedWindow& window : windows) {
        // Clipped first, so a window reaching past the screen can still match it exactly.
        const Rect clipped = window.frame.intersection(screen);
        if (!clipped.isEmpty()) onScreen.push_back({window.pid, clipped});
    }
    if (onScreen.empty() || visible == screen) return false;

    const std::int64_t front = onScreen.front().pid;
    Rect covered = Rect::null();
    for (const OwnedWindow& window : onScreen) {
        if (window.pid == front) covered = covered.united(window.frame);
    }
    // The second form allows an uncovered strip at the top: on a screen 900 high with an inset of
    // 30, the lower 870 are enough.
    return covered == screen ||
           covered == Rect{screen.minX(), screen.minY(), screen.width(), screen.height() - topInset};
}

}  // namespace pelto
