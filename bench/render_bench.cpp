// One frame step of the pet renderer as the overlay sees it: the frame timer
// ticks, the renderer reports its dirty rectangle, and that rectangle alone is
// cleared and painted again into a screen-sized picture.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "app/base/manual_scheduler.hpp"
#include "app/rendering/pet_renderer.hpp"
#include "core/packs/pack.hpp"
#include "tests/support/pack_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using pelto::testing::clipJson;

// Frames of 160 x 110 pixels at a scale of 0.6: a 96 x 66 point sprite, as
// the bundled cats are drawn.
pelto::Pack writeWalkingPack(const pelto::testing::TempDir& folder) {
    pelto::testing::PackFixture fixture(folder / "walker");
    for (const char* state : {"idle", "walk", "sit", "sleep", "react"}) {
        fixture.manifest["states"][state] = clipJson(std::string("{variant}/") + state + ".png", 160, 110, 8);
    }
    fixture.manifest["render"]["defaultScale"] = 0.6;
    fixture.painter = [](const std::string&, int index, int width, int height) {
        pelto::testing::RgbaImage frame(width, height);
        frame.fill(20 + index * 4, height / 4, width / 2, height / 2, {192, 128, 64, 255});
        return frame;
    };
    fixture.write();
    return pelto::Pack::load(fixture.folder, false);
}

void RenderFrame(benchmark::State& state) {
    const pelto::testing::TempDir folder;
    const pelto::Pack pack = writeWalkingPack(folder);
    pelto::ManualScheduler scheduler;
    pelto::PetRenderer renderer{pelto::Rng(1)};
    renderer.animations = pack.animations("tabby", std::nullopt);
    renderer.setSmoothScaling(true);
    renderer.configure({96, 66}, 0.6);
    renderer.view().setSize({1280, 800});
    QRect dirty;
    renderer.view().setDirtyHandler([&](const QRect& rect) { dirty |= rect; });
    const bool facingRight = state.range(0) == 0;
    renderer.applyPose(pelto::PetState::walk, false, 0, facingRight, std::nullopt, {592, 100, 96, 66}, {},
                       std::nullopt, std::nullopt, true);

    QImage screen(1280, 800, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::transparent);
    for (auto _ : state) {
        dirty = QRect();
        scheduler.fireNext();
        QPainter painter(&screen);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(dirty, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        renderer.view().paint(painter, dirty);
    }
    state.counters["dirty_px"] = static_cast<double>(dirty.width()) * dirty.height();
}
BENCHMARK(RenderFrame)->ArgName("mirrored")->Arg(0)->Arg(1);

}  // namespace
