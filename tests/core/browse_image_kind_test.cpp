#include <gtest/gtest.h>

#include <string>

#include "core/browse/image_kind.h"
#include "fakes/memory_file_system.h"

namespace lumvex {
namespace {

using test::MemoryFileSystem;

std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s += static_cast<char>(v);
    return s;
}

// Remembers how many bytes each read asked for.
class CountingFileSystem : public MemoryFileSystem {
public:
    std::vector<std::byte> readPrefix(const std::string& path, size_t n) const override {
        requested.push_back(n);
        return MemoryFileSystem::readPrefix(path, n);
    }
    mutable std::vector<size_t> requested;
};

TEST(ImageKind, DecidedByContentNeverByName) {
    const std::string emf = Bytes({0x01, 0, 0, 0, 0x6C, 0, 0, 0});
    struct {
        const char* name;
        std::string bytes;
        ImageKind kind;
    } cases[] = {
        {"two.jpg", "BM", ImageKind::BMP},  // the shortest signature, nothing after it
        {"a.bmp", "GIF89a" + std::string(10, 'x'), ImageKind::GIF},
        {"b.png", Bytes({0xFF, 0xD8, 0xFF, 0xE0}), ImageKind::JPEG},
        {"c.cur", Bytes({0, 0, 1, 0, 1, 0}), ImageKind::ICO},
        {"d.ico", Bytes({0, 0, 2, 0, 1, 0}), ImageKind::CUR},
        {"photo.jpg", Bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}), ImageKind::PNG},
        {"e.gif", Bytes({'I', 'I', 0x2A, 0}), ImageKind::TIFF},
        {"f.emf", Bytes({0xD7, 0xCD, 0xC6, 0x9A, 0, 0}), ImageKind::WMF},
        {"g.wmf", emf + std::string(7, '\0'), ImageKind::EMF},  // 15 bytes: read whole
        {"h.dat", emf + std::string(12, '\0'), ImageKind::EMF},  // 20 bytes
        // Formats outside the marks this viewer tests.
        {"big.tif", Bytes({'M', 'M', 0, 0x2A, 0, 0, 0, 8}), ImageKind::Unknown},
        {"plain.wmf", Bytes({1, 0, 9, 0, 0, 3}), ImageKind::Unknown},
        {"v2.emf", Bytes({0x01, 0, 0, 0, 0x7C, 0, 0, 0}), ImageKind::Unknown},
        {"cut.gif", "GIF", ImageKind::Unknown},
        {"cut.emf", Bytes({0x01, 0, 0, 0, 0x6C, 0, 0}), ImageKind::Unknown},
        {"empty.bmp", "", ImageKind::Unknown},
        {"text.jpg", "hello world", ImageKind::Unknown},
    };
    for (auto& c : cases) {
        MemoryFileSystem fs;
        std::string path = std::string("C:\\p\\") + c.name;
        fs.addFile(path, c.bytes);
        EXPECT_EQ(GetImageKind(fs, path), c.kind) << c.name;
    }
}

TEST(ImageKind, ReadsAtMostSixteenBytesOnce) {
    CountingFileSystem fs;
    fs.addFile("C:\\p\\long.bin", "GIF89a" + std::string(4000, 'x'));
    EXPECT_EQ(GetImageKind(fs, "C:\\p\\long.bin"), ImageKind::GIF);
    ASSERT_EQ(fs.requested.size(), 1u);
    EXPECT_LE(fs.requested[0], 16u);
}

TEST(ImageKind, FolderAndMissingPathAreUnknownWithoutReading) {
    MemoryFileSystem fs;
    fs.addFile("C:\\p\\x.png", Bytes({0x89, 'P', 'N', 'G'}));
    EXPECT_EQ(GetImageKind(fs, "C:\\p"), ImageKind::Unknown);
    EXPECT_EQ(GetImageKind(fs, "C:\\p\\gone.png"), ImageKind::Unknown);
    EXPECT_EQ(GetImageKind(fs, ""), ImageKind::Unknown);
    EXPECT_EQ(fs.prefixReads, 0);
}

TEST(ImageKind, Names) {
    const char* names[] = {"Unknown", "BMP", "GIF", "JPEG", "ICO", "CUR", "PNG", "TIFF", "WMF", "EMF"};
    for (int k = 0; k <= 9; ++k) EXPECT_EQ(GetImageKindName(static_cast<ImageKind>(k)), names[k]);
    for (int k : {-1, 10, 255, INT32_MIN}) EXPECT_EQ(GetImageKindName(k), "Unknown") << k;
}

}  // namespace
}  // namespace lumvex
