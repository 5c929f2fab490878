// Replays the saved corpora of the header reader and of the open pipeline through their
// fuzz targets' own entries, so that every input that ever mattered keeps being checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "image_header_fuzz_entry.h"
#include "open_pipeline_fuzz_entry.h"

namespace lumvex {
namespace {

template <typename Entry>
void Replay(const char* corpus, Entry entry) {
    const std::filesystem::path dir = std::filesystem::path(LUMVEX_SOURCE_DIR) / "fuzz" / "corpus" / corpus;
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    bool any = false;
    for (const auto& f : std::filesystem::directory_iterator(dir)) {
        if (!f.is_regular_file()) continue;
        std::ifstream in(f.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(entry(bytes.data(), bytes.size()), "") << f.path().filename();
        any = true;
    }
    EXPECT_TRUE(any) << "no saved inputs in " << dir;
}

TEST(ImageHeaderCorpus, EverySavedInputPassesTheFuzzChecks) { Replay("image_header", fuzz::ImageHeaderOneInput); }

TEST(OpenPipelineCorpus, EverySavedInputPassesTheFuzzChecks) { Replay("open_pipeline", fuzz::OpenPipelineOneInput); }

}  // namespace
}  // namespace lumvex
