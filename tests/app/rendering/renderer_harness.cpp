/*
 * Sets up a renderer with known clips, size and view, so that tests can push poses, step the frame
 * timer and compare clips or painted pixels. The pack is written once and shared by the harnesses
 * of a process, while the renderer, scheduler and dirty list belong to one harness.
 */
#include "tests/app/rendering/renderer_harness.hpp"

#include <QPainter>

#include "tests/support/renderer_pack.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::testing {

RendererHarness::RendererHarness(Rng rng) : renderer(std::move(rng)) {
    renderer.animations = pack().animations("tabby", std::nullopt);
    renderer.reactEffect = pack().reactEffect();
    // Nearest-neighbour, so painted pixels compare exactly.
    renderer.setSmoothScaling(false);
    renderer.configure({10, 8}, 1.0);
    renderer.view().setSize({200, 100});
    // Installed after the setup calls, so dirty holds nothing they report. The handler captures
    // this, so the harness must stay where it was built.
    renderer.view().setDirtyHandler([this](const QRect& rect) { dirty.push_back(rect); });
}

const Pack& RendererHarness::pack() {
    static const TempDir folder;
    // Initialised after folder and therefore destroyed before it, so the pack does not outlive its
    // folder.
    static const Pack loaded = writeRendererPack(folder / "renderer-pack");
    return loaded;
}

void RendererHarness::push(const TestPose& pose) {
    renderer.applyPose(pose.state, pose.repeats, pose.replay, pose.facingRight, std::nullopt, spriteFrame, {},
                       std::nullopt, std::nullopt, pose.plain);
}

void RendererHarness::tick(int count) {
    for (int i = 0; i < count; ++i) scheduler.fireNext();
}

const SpriteAnimation& RendererHarness::clip(PetState state, std::size_t index) const {
    return renderer.animations->poses(state).at(index);
}

const SpriteAnimation& RendererHarness::transitionIntoWalk() const {
    return *renderer.animations->transition(PetState::idle, PetState::walk);
}

const SpriteAnimation& RendererHarness::turnClip() const { return renderer.animations->turning->clip; }

bool RendererHarness::shows(const SpriteAnimation& clip) const {
    // Compares frames, not addresses, so a copy of a clip also matches; with no clip showing the
    // answer is false.
    return renderer.showing() && renderer.showing()->frames == clip.frames;
}

QImage RendererHarness::paint() const {
    const Size size = renderer.view().size();
    QImage image(static_cast<int>(size.width), static_cast<int>(size.height), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so without this fill unpainted places could not be
    // compared.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.view().paint(painter, image.rect());
    return image;
}

}  // namespace pelto::testing
