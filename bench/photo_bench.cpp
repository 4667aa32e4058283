#include <benchmark/benchmark.h>

#include <QImage>

#include "app/choice/photo_analyzer.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// One whole analysis of a photo of a cat as the picker runs it: reading a
// 768-pixel JPEG, the face search over it and its mirror, the lift and the
// fur colours.
void PhotoAnalysisOfA768PixelCat(benchmark::State& state) {
    const pelto::testing::TempDir dir;
    const auto file = dir / "cat.jpg";
    const QImage photo(QStringLiteral(PELTO_BENCH_PHOTOS "/chelsea.png"));
    photo.scaled(768, 768, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .save(QString::fromStdString(file.string()), nullptr, 90);
    for (auto _ : state) {
        const auto outcome = pelto::choice::photoOutcome(file);
        if (!std::holds_alternative<pelto::PhotoAnalysis>(outcome)) state.SkipWithError("no cat found");
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(PhotoAnalysisOfA768PixelCat)->Unit(benchmark::kMillisecond);

}  // namespace
