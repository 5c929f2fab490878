// Loading a GIF walks block headers and sub-block sizes only, so its cost follows the
// number of blocks; building a frame's stream is one read and one copy of that frame.
#include <benchmark/benchmark.h>

#include "core/gif/gif_reader.h"
#include "fakes/memory_byte_source.h"
#include "gif_fixtures.h"

namespace {

using namespace lumvex;
using namespace lumvex::test::gif;

// `frames` frames, each with `subBlocks` data sub-blocks of `subBlockLen` bytes.
Bytes animation(int frames, int subBlocks, int subBlockLen) {
    Bytes b = concat({header("GIF89a", 64, 64, 7), looping(0)});
    for (int f = 0; f < frames; ++f) {
        append(b, gce(f % 4, 5, f % 2 ? 3 : -1));
        append(b, {0x2C, 0, 0, 0, 0, 64, 0, 64, 0, 0, 8});  // descriptor 64 x 64, no local table, LZW size 8
        for (int s = 0; s < subBlocks; ++s) {
            b.push_back(static_cast<unsigned char>(subBlockLen));
            b.insert(b.end(), static_cast<size_t>(subBlockLen), static_cast<unsigned char>(s));
        }
        b.push_back(0);
    }
    b.push_back(0x3B);
    return b;
}

void setBlockCounters(benchmark::State& state, int frames, int subBlocks, size_t bytes) {
    // Per frame: the extension, the descriptor, its sub-blocks and their terminator.
    const int64_t blocks = static_cast<int64_t>(frames) * (subBlocks + 3);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * blocks);  // items are blocks
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

// Args: frames, sub-blocks per frame, bytes per sub-block.
void BM_LoadGIF(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    const int subBlocks = static_cast<int>(state.range(1));
    const int subBlockLen = static_cast<int>(state.range(2));
    test::MemoryByteSource files;
    const Bytes file = animation(frames, subBlocks, subBlockLen);
    files.add("a.gif", file);
    GifReader reader(files);
    for (auto _ : state) {
        const bool ok = reader.LoadGIF("a.gif");
        benchmark::DoNotOptimize(ok);
    }
    if (reader.gifFrameCount() != frames) state.SkipWithError("the file did not load");
    setBlockCounters(state, frames, subBlocks, file.size());
}
// More frames: time grows with them.
BENCHMARK(BM_LoadGIF)->Args({100, 16, 255})->Args({1000, 16, 255})->Args({10000, 16, 255});
// Same blocks, sixteen times the image data: time should hardly move.
BENCHMARK(BM_LoadGIF)->Args({1000, 16, 16})->Args({1000, 16, 255});
// Same image data in more, smaller blocks: time follows the block count.
BENCHMARK(BM_LoadGIF)->Args({1000, 16, 255})->Args({1000, 255, 16});

// Args: bytes of image data in the frame.
void BM_FrameStream(benchmark::State& state) {
    const int subBlocks = static_cast<int>(state.range(0) / 255);
    test::MemoryByteSource files;
    files.add("a.gif", animation(8, subBlocks, 255));
    GifReader reader(files);
    if (!reader.LoadGIF("a.gif")) state.SkipWithError("the file did not load");
    int32_t i = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        const std::span<const std::byte> s = reader.FrameStream(i++ % 8 + 1);
        bytes += s.size();
        benchmark::DoNotOptimize(s.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_FrameStream)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20);

}  // namespace
