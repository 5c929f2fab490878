// Replays the saved fuzz corpus of the GIF reader through the fuzz target's own entry, so
// that every input that ever mattered keeps being checked by the ordinary test run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "gif_fuzz_entry.h"

namespace lumvex {
namespace {

TEST(GifCorpus, EverySavedInputPassesTheFuzzChecks) {
    const std::filesystem::path dir = std::filesystem::path(LUMVEX_SOURCE_DIR) / "fuzz" / "corpus" / "gif";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    bool any = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(fuzz::GifReaderOneInput(bytes.data(), bytes.size()), "") << entry.path().filename();
        any = true;
    }
    EXPECT_TRUE(any) << "no saved inputs in " << dir;
}

// The seeds are real GIF files: each must load, or the fuzzer starts from nothing useful.
TEST(GifCorpus, SeedsLoad) {
    const std::filesystem::path dir = std::filesystem::path(LUMVEX_SOURCE_DIR) / "fuzz" / "corpus" / "gif";
    for (const char* name : {"gif87a-one-image.gif", "two-frames-looping.gif", "loop-count-5-comments.gif",
                             "first-frame-without-gce.gif", "stray-zeros-and-unknown-blocks.gif",
                             "gif87a-two-images.gif", "images-with-and-without-gce.gif"}) {
        std::ifstream in(dir / name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        test::MemoryByteSource files;
        files.add(name, bytes);
        GifReader reader(files);
        EXPECT_TRUE(reader.LoadGIF(name)) << name;
    }
}

}  // namespace
}  // namespace lumvex
