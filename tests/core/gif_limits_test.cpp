// Hostile GIF files: each must end cleanly, without work or memory out of proportion to
// its size. Memory is measured by counting what operator new hands out while a load runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "core/gif/gif_reader.h"
#include "fakes/memory_byte_source.h"
#include "gif_fixtures.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define LUMVEX_GIF_NO_ALLOC_COUNT 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define LUMVEX_GIF_NO_ALLOC_COUNT 1
#endif

namespace {
thread_local bool g_counting = false;
thread_local size_t g_allocated = 0;
}  // namespace

#ifndef LUMVEX_GIF_NO_ALLOC_COUNT
// Sanitizers bring their own allocator; elsewhere every allocation passes through here.
void* operator new(std::size_t n) {
    if (g_counting) g_allocated += n;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Kept out of line: inlined into a delete-expression, the free() would look mismatched.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace lumvex {
namespace {

using namespace test::gif;

struct Measured {
    bool loaded = false;
    size_t allocated = 0;
};

// Loads `bytes` and builds every frame's stream, counting the bytes allocated meanwhile.
Measured loadAndBuild(const Bytes& bytes) {
    test::MemoryByteSource files;
    files.add("C:\\x.gif", bytes);
    GifReader reader(files);
    g_allocated = 0;
    g_counting = true;
    Measured m;
    m.loaded = reader.LoadGIF("C:\\x.gif");
    for (int32_t i = 1; i <= reader.gifFrameCount(); ++i) EXPECT_FALSE(reader.FrameStream(i).empty()) << i;
    g_counting = false;
    m.allocated = g_allocated;
    return m;
}

void expectSmallMultipleOf(const Measured& m, size_t fileSize) {
#ifndef LUMVEX_GIF_NO_ALLOC_COUNT
    // Room for the frame list's growth, the stream buffer and a fixed handful of small objects.
    EXPECT_LE(m.allocated, 8 * fileSize + 64 * 1024) << "file of " << fileSize << " bytes";
#else
    static_cast<void>(m);
    static_cast<void>(fileSize);
#endif
}

TEST(GifLimits, HostileFilesEndCleanlyWithinMemoryProportionalToTheirSize) {
    struct Case {
        const char* what;
        Bytes file;
        bool loads;
    };
    std::vector<Case> cases;

    cases.push_back({"1 MB of zero bytes", Bytes(1 << 20, 0), false});
    cases.push_back({"a header then 1 MB of zero bytes", concat({header(), Bytes(1 << 20, 0)}), false});

    Bytes unknown = header();
    for (int i = 0; i < 100000; ++i) append(unknown, {0x21, 0x01, 0x00});  // plain-text label, empty chain
    cases.push_back({"100,000 unknown extensions and no frame", concat({unknown, trailer()}), false});
    cases.push_back({"100,000 unknown extensions then a frame", concat({unknown, gce(), image(), trailer()}), true});

    Bytes lonely = header();
    for (int i = 0; i < 50000; ++i) append(lonely, gce(3, 1));  // extensions that no image completes
    cases.push_back({"50,000 graphic control extensions, one image", concat({lonely, image(), trailer()}), true});

    Bytes many = header();
    for (int i = 0; i < 50000; ++i) append(many, concat({gce(0, 1), image(0, 0, 1, 1)}));
    cases.push_back({"50,000 frames", concat({many, trailer()}), true});

    cases.push_back({"65535 x 65535 screen",
                     concat({header("GIF89a", 65535, 65535), gce(), image(0, 0, 65535, 65535), trailer()}), false});
    cases.push_back({"32767 x 32767 screen and frame",
                     concat({header("GIF89a", 32767, 32767), gce(), image(0, 0, 32767, 32767), trailer()}), true});

    // One frame's data as a chain of 255-byte sub-blocks, 1 MB long.
    Bytes big = concat({header(), gce(), Bytes{0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 8}});
    for (int i = 0; i < 4096; ++i) {
        big.push_back(255);
        big.insert(big.end(), 255, 0x5A);
    }
    big.push_back(0);
    cases.push_back({"1 MB of image data", concat({big, trailer()}), true});
    // A sub-block size that points far past the end of the file.
    cases.push_back({"image data cut inside a sub-block", concat({header(), gce(), Bytes{0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 8, 255, 1}}), false});

    for (const Case& c : cases) {
        const Measured m = loadAndBuild(c.file);
        EXPECT_EQ(m.loaded, c.loads) << c.what;
        expectSmallMultipleOf(m, c.file.size());
    }
}

TEST(GifLimits, EveryTruncationOfARichFileFailsCleanly) {
    const Bytes full = concat({header("GIF89a", 8, 6, 2), looping(0), comment("c"), gce(3, 4, 2), comment("in"),
                               image(1, 1, 4, 4, 1), gce(2, 9), image(), trailer()});
    for (size_t len = 0; len < full.size(); ++len) {
        const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(len));
        const Measured m = loadAndBuild(cut);
        EXPECT_FALSE(m.loaded) << len;
        expectSmallMultipleOf(m, cut.size());
    }
    EXPECT_TRUE(loadAndBuild(full).loaded);
}

}  // namespace
}  // namespace lumvex
