// Reducing a picture to 256 colours for GIF: the cost is one pass to find out whether the
// colours fit, then the histogram, the median cut and one lookup per pixel.
#include <benchmark/benchmark.h>

#include "core/image/quantize.h"
#include "image_samples.h"

namespace {

using namespace lumvex;

void SetPixelCounters(benchmark::State& state, const Raster& image) {
    const auto pixels = static_cast<int64_t>(image.argb.size());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * pixels);  // items are pixels
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * pixels * 4);
}

// A photo: every pixel nearly its own colour, so the whole reduction runs. Arg: width (3:2).
void BM_QuantizePhoto(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const Raster photo = test::PhotoLike(w, w * 2 / 3);
    for (auto _ : state) benchmark::DoNotOptimize(QuantizeTo256(photo));
    SetPixelCounters(state, photo);
}
BENCHMARK(BM_QuantizePhoto)->Arg(640)->Arg(1920)->Arg(4000)->Unit(benchmark::kMillisecond);

// A picture of few colours (a chart, a screenshot): the exact palette only.
void BM_QuantizeFewColours(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    Raster chart{w, w * 2 / 3, {}};
    chart.argb.resize(static_cast<size_t>(chart.width) * chart.height);
    for (size_t i = 0; i < chart.argb.size(); ++i) chart.argb[i] = 0xFF000000 | static_cast<uint32_t>((i / 97) % 200) * 0x010101;
    for (auto _ : state) benchmark::DoNotOptimize(QuantizeTo256(chart));
    SetPixelCounters(state, chart);
}
BENCHMARK(BM_QuantizeFewColours)->Arg(640)->Arg(1920)->Unit(benchmark::kMillisecond);

}  // namespace
