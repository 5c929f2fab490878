/*
 * Checks GetImageKind, which picks a file's image kind from the bytes it reads through a
 * file-system interface, and GetImageKindName, which names a kind. Most cases give files
 * misleading names to show that content alone decides, while SVG needs both a name ending in "svg"
 * and SVG content. A counting file system records each prefix read, so the tests can require
 * exactly one read per call, capped at kKindPrefixBytes or, for SVG names, kSvgKindPrefixBytes.
 * Folders, missing paths and an empty path must come back Unknown without any read.
 */
#include <gtest/gtest.h>

#include <string>

#include "../hostile/foreign_samples.h"
#include "core/browse/image_kind.h"
#include "fakes/memory_file_system.h"

namespace lumvex {
namespace {

using test::MemoryFileSystem;

// Builds the string byte by byte from ints, so zero bytes stay inside it where a string literal
// would end at the first one.
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s += static_cast<char>(v);
    return s;
}

// Remembers how many bytes each read asked for.
class CountingFileSystem : public MemoryFileSystem {
public:
    // Records the requested length before delegating; the member is mutable because this override
    // is const.
    std::vector<std::byte> readPrefix(const std::string& path, size_t n) const override {
        requested.push_back(n);
        return MemoryFileSystem::readPrefix(path, n);
    }
    mutable std::vector<size_t> requested;
};

// Each file is named with another format's extension, so a name-based guess would fail these
// cases.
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
        {"big.tif", Bytes({'M', 'M', 0, 0x2A, 0, 0, 0, 8}), ImageKind::TIFF},
        // Formats outside the marks this viewer tests.
        {"plain.wmf", Bytes({1, 0, 9, 0, 0, 3}), ImageKind::Unknown},
        {"v2.emf", Bytes({0x01, 0, 0, 0, 0x7C, 0, 0, 0}), ImageKind::Unknown},
        {"cut.gif", "GIF", ImageKind::Unknown},
        {"cut.emf", Bytes({0x01, 0, 0, 0, 0x6C, 0, 0}), ImageKind::Unknown},
        {"empty.bmp", "", ImageKind::Unknown},
        {"text.jpg", "hello world", ImageKind::Unknown},
    };
    // A fresh file system per case keeps files from earlier cases out of the lookup.
    for (auto& c : cases) {
        MemoryFileSystem fs;
        std::string path = std::string("C:\\p\\") + c.name;
        fs.addFile(path, c.bytes);
        EXPECT_EQ(GetImageKind(fs, path), c.kind) << c.name;
    }
}

// An ISO media file-type box: its size, "ftyp", the major brand, a minor version and the
// compatible brands.
std::string FileType(const std::string& major, const std::string& compatible, int declaredSize = -1) {
    // Without a declared size the box size is 16 + compatible brands: 4 size bytes, "ftyp", a
    // 4-byte major brand and a 4-byte minor version; FileType("avis", "avismsf1") gives 24.
    const int size = declaredSize >= 0 ? declaredSize : static_cast<int>(16 + compatible.size());
    // The size is written big-endian in four bytes, with only the low 16 bits filled; the major
    // brand must be four characters to keep the layout.
    return Bytes({0, 0, (size >> 8) & 0xFF, size & 0xFF}) + "ftyp" + major + std::string(4, '\0') + compatible;
}

// Also checks that each call makes exactly one read and asks for no more than the bound for its
// name, the larger SVG bound only when the name ends in "svg" or "SVG".
TEST(ImageKind, WebPAndAvifByContentAndSvgByNameAndContent) {
    using hostile::Real;
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>";
    struct {
        const char* name;
        std::string bytes;
        ImageKind kind;
    } cases[] = {
        {"p.webp", Real(hostile::kRealWebp24, sizeof hostile::kRealWebp24), ImageKind::WebP},
        {"p.jpg", "RIFF" + std::string(4, '\xFF') + "WEBP", ImageKind::WebP},  // the shortest, any length field
        {"wave.webp", "RIFF" + std::string(4, '\0') + "WAVEfmt ", ImageKind::Unknown},
        {"cut.webp", "RIFF" + std::string(4, '\0') + "WEB", ImageKind::Unknown},
        {"p.avif", Real(hostile::kRealAvif8, sizeof hostile::kRealAvif8), ImageKind::AVIF},
        {"p.png", FileType("avis", "avismsf1"), ImageKind::AVIF},
        {"older.avif", FileType("mif1", "mif1miafavif"), ImageKind::AVIF},     // a compatible brand
        {"phone.heic", Real(hostile::kRealHeic8, sizeof hostile::kRealHeic8), ImageKind::Unknown},
        {"heix.avif", FileType("heix", "mif1heix"), ImageKind::Unknown},
        {"past-box.avif", FileType("mif1", "mif1avif", 20), ImageKind::Unknown},  // "avif" after the box's end
        {"movie.avif", FileType("isom", "isomiso2mp41"), ImageKind::Unknown},
        {"cut.avif", FileType("avif", "").substr(0, 11), ImageKind::Unknown},
        {"a.svg", svg, ImageKind::SVG},
        {"A.SVG", "\xEF\xBB\xBF \r\n<?xml version=\"1.0\"?><!-- made by hand -->\n"
                  "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"x.dtd\" [ <!ENTITY e \"<svg>\"> ]>"
                  "<?xml-stylesheet href=\"s.css\"?><svg>", ImageKind::SVG},
        {"long-prolog.svg", "<!--" + std::string(5000, '-') + "--><svg/>", ImageKind::Unknown},  // past the bound
        {"html.svg", "<html><svg></svg></html>", ImageKind::Unknown},
        {"svgz.svg", "<svgz/>", ImageKind::Unknown},
        {"open-comment.svg", "<!-- <svg>", ImageKind::Unknown},
        {"drawing.xml", svg, ImageKind::Unknown},  // the content alone is not enough
        {"svg", svg, ImageKind::Unknown},
        {"png.svg", Bytes({0x89, 'P', 'N', 'G'}), ImageKind::PNG},
    };
    for (auto& c : cases) {
        CountingFileSystem fs;
        const std::string path = std::string("C:\\p\\") + c.name;
        fs.addFile(path, c.bytes);
        EXPECT_EQ(GetImageKind(fs, path), c.kind) << c.name;
        ASSERT_EQ(fs.requested.size(), 1u) << c.name;
        // ends_with is case-sensitive, so only these two spellings count as SVG names; "svg" with
        // no dot still gets the SVG bound but is expected Unknown.
        EXPECT_LE(fs.requested[0], std::string_view(c.name).ends_with("svg") || std::string_view(c.name).ends_with("SVG")
                                       ? kSvgKindPrefixBytes : kKindPrefixBytes) << c.name;
    }
}

// Both files are far longer than either bound, so the recorded lengths show that reads are capped,
// in call order, at exactly the two prefix sizes.
TEST(ImageKind, ReadsOneBoundedPrefixOnce) {
    CountingFileSystem fs;
    fs.addFile("C:\\p\\long.bin", "GIF89a" + std::string(10000, 'x'));
    fs.addFile("C:\\p\\long.svg", "<svg>" + std::string(10000, 'x'));
    EXPECT_EQ(GetImageKind(fs, "C:\\p\\long.bin"), ImageKind::GIF);
    EXPECT_EQ(GetImageKind(fs, "C:\\p\\long.svg"), ImageKind::SVG);
    EXPECT_EQ(fs.requested, (std::vector<size_t>{kKindPrefixBytes, kSvgKindPrefixBytes}));
}

// prefixReads staying zero shows that the folder, the missing file and the empty path are rejected
// before any content is read.
TEST(ImageKind, FolderAndMissingPathAreUnknownWithoutReading) {
    MemoryFileSystem fs;
    fs.addFile("C:\\p\\x.png", Bytes({0x89, 'P', 'N', 'G'}));
    EXPECT_EQ(GetImageKind(fs, "C:\\p"), ImageKind::Unknown);
    EXPECT_EQ(GetImageKind(fs, "C:\\p\\gone.png"), ImageKind::Unknown);
    EXPECT_EQ(GetImageKind(fs, ""), ImageKind::Unknown);
    EXPECT_EQ(fs.prefixReads, 0);
}

TEST(ImageKind, Names) {
    const char* names[] = {"Unknown", "BMP", "GIF", "JPEG", "ICO",  "CUR",  "PNG",
                           "TIFF",    "WMF", "EMF", "WEBP", "AVIF", "SVG"};
    // Kinds 0 to 12 map to names in the enum's order; the int overload below answers "Unknown" for
    // anything outside that range, including both ends of int.
    for (int k = 0; k <= 12; ++k) EXPECT_EQ(GetImageKindName(static_cast<ImageKind>(k)), names[k]);
    for (int k : {-1, 13, 255, INT32_MIN}) EXPECT_EQ(GetImageKindName(k), "Unknown") << k;
}

}  // namespace
}  // namespace lumvex
