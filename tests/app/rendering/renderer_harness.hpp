#pragma once

#include <vector>

#include <QImage>
#include <QRect>

#include "app/base/manual_scheduler.hpp"
#include "app/rendering/pet_renderer.hpp"
#include "core/packs/pack.hpp"

namespace pelto::testing {

// A pose as the tests push it; plain by default, so no alternate is drawn
// unless a test asks for one.
struct TestPose {
    PetState state = PetState::idle;
    bool facingRight = true;
    bool repeats = false;
    bool plain = true;
    int replay = 0;
};

// A renderer on virtual time with the clips of the renderer test pack
// (tests/support/renderer_pack.hpp) at scale 1, in a 200 x 100 view, every
// dirty rectangle it reports collected.
class RendererHarness {
public:
    explicit RendererHarness(Rng rng = Rng(7));

    static const Pack& pack();

    void push(const TestPose& pose);
    // Fires the next `count` frame-timer ticks.
    void tick(int count = 1);

    const SpriteAnimation& clip(PetState state, std::size_t index = 0) const;
    const SpriteAnimation& transitionIntoWalk() const;
    const SpriteAnimation& turnClip() const;
    bool shows(const SpriteAnimation& clip) const;

    // The view painted onto a transparent picture of its size.
    QImage paint() const;

    ManualScheduler scheduler;
    PetRenderer renderer;
    // Where the stage puts the sprite: bottom centre at (100, 10).
    Rect spriteFrame{95, 10, 10, 8};
    std::vector<QRect> dirty;
};

}  // namespace pelto::testing
