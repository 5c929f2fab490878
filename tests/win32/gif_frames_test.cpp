#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core/gif/gif_reader.h"
#include "win32/gdi_util.h"
#include "win32/gif_io_win32.h"
#include "win32/handles.h"
#include "win32/ole_picture.h"
#include "win32/text_conv.h"
#include "temp_dir.h"

namespace lumvex::win {
namespace {

// Drawn under every frame; the fixture palettes never use it, so a pixel left in this colour
// is one the frame made transparent.
constexpr COLORREF kKey = RGB(0xFF, 0x00, 0xFF);

// The build folder as Wine (or Windows) names it.
std::wstring FixtureDir() {
    std::string dir = LUMVEX_GIF_FIXTURES;
    if (!dir.empty() && dir[0] == '/') dir = "Z:" + dir;
    for (char& c : dir)
        if (c == '/') c = '\\';
    return Wide(dir) + L"\\";
}

std::string ReadAll(const std::wstring& path) {
    unique_file f(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!f) return {};
    LARGE_INTEGER size{};
    GetFileSizeEx(f.get(), &size);
    std::string out(static_cast<size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    if (!out.empty() && !ReadFile(f.get(), out.data(), static_cast<DWORD>(out.size()), &got, nullptr)) return {};
    out.resize(got);
    return out;
}

bool WriteAll(const std::wstring& path, std::string_view bytes) {
    unique_file f(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD put = 0;
    return f && WriteFile(f.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) &&
           put == bytes.size();
}

struct TempDir : test::TempDir {
    TempDir() : test::TempDir(L"lumvex-gif-") {}
    std::wstring copyOf(const wchar_t* fixture, const wchar_t* name) const {
        const std::wstring to = file(name);
        CopyFileW((FixtureDir() + fixture).c_str(), to.c_str(), FALSE);
        return to;
    }
};

// What the fixture script put into each frame.
struct ExpectedFrame {
    int left, top, width, height, disposal, delay, transparent, color;
    std::string rgba;  // width × height × (R, G, B, A), A 0 where transparent
};

std::vector<ExpectedFrame> LoadExpectations(const std::string& name) {
    const std::wstring dir = FixtureDir();
    std::istringstream in(ReadAll(dir + Wide(name) + L".txt"));
    std::string word;
    int screenW = 0, screenH = 0;
    in >> word >> screenW >> screenH;
    std::vector<ExpectedFrame> out;
    ExpectedFrame f{};
    while (in >> f.left >> f.top >> f.width >> f.height >> f.disposal >> f.delay >> f.transparent >> f.color) {
        f.rgba = ReadAll(dir + Wide(name) + L"." + std::to_wstring(out.size() + 1) + L".rgba");
        out.push_back(f);
    }
    return out;
}

// Draws the picture 1:1 over the key colour and returns the pixels as 0x00RRGGBB, top-down.
std::vector<uint32_t> RenderOverKey(const Picture& picture, int width, int height) {
    void* bits = nullptr;
    unique_bitmap dib = CreateTopDownDib(nullptr, width, height, 32, &bits);
    unique_mem_dc dc(CreateCompatibleDC(nullptr));
    if (!dib || !dc || !bits) return {};
    std::vector<uint32_t> out(static_cast<size_t>(width) * height);
    {
        scoped_select keep(dc.get(), dib.get());
        const RECT all{0, 0, width, height};
        unique_brush key(CreateSolidBrush(kKey));
        FillRect(dc.get(), &all, key.get());
        if (!RenderPicture(dc.get(), picture, all)) return {};
        GdiFlush();
        std::memcpy(out.data(), bits, out.size() * 4);
    }
    for (uint32_t& px : out) px &= 0x00FFFFFF;  // GDI leaves the fourth byte undefined
    return out;
}

uint32_t Expected(const ExpectedFrame& f, size_t i) {
    const auto* p = reinterpret_cast<const unsigned char*>(f.rgba.data()) + 4 * i;
    if (p[3] == 0) return 0x00FF00FF;  // the key in DIB order
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

// Decodes frame `index` through the reader and the system decoder and compares it with what
// the script encoded; a failure names the first wrong pixel.
void ExpectFrameDecodesExactly(GifReader& reader, OlePictureDecoder& decoder, int32_t index,
                               const ExpectedFrame& want) {
    SCOPED_TRACE("frame " + std::to_string(index));
    PicturePtr picture = reader.FrameImage(index, decoder);
    ASSERT_TRUE(picture);
    // The frame's own size, not the logical screen's.
    ASSERT_EQ(picture->size(), (PixelSize{want.width, want.height}));
    const std::vector<uint32_t> got = RenderOverKey(*picture, want.width, want.height);
    ASSERT_EQ(got.size(), static_cast<size_t>(want.width) * want.height);
    ASSERT_EQ(want.rgba.size(), got.size() * 4);
    size_t wrong = 0, first = 0;
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != Expected(want, i) && wrong++ == 0) first = i;
    EXPECT_EQ(wrong, 0u) << "first at x=" << first % want.width << " y=" << first / want.width << ": got "
                         << std::hex << got[first] << ", expected " << Expected(want, first);
}

class GifFrames : public ::testing::TestWithParam<const char*> {};

TEST_P(GifFrames, EveryFrameDecodesToTheEncodedPixels) {
    const std::string name = GetParam();
    const std::vector<ExpectedFrame> frames = LoadExpectations(name);
    ASSERT_FALSE(frames.empty()) << "fixtures missing in " << Utf8(FixtureDir());

    Win32ByteSource source;
    OlePictureDecoder decoder;
    GifReader reader(source);
    ASSERT_TRUE(reader.LoadGIF(Utf8(FixtureDir() + Wide(name) + L".gif")));
    ASSERT_EQ(reader.gifFrameCount(), static_cast<int32_t>(frames.size()));

    for (int32_t i = 1; i <= reader.gifFrameCount(); ++i) {
        const ExpectedFrame& want = frames[static_cast<size_t>(i - 1)];
        const GifFrame& f = *reader.Frame(i);
        EXPECT_EQ(f.FrameLeft(), want.left) << "frame " << i;
        EXPECT_EQ(f.FrameTop(), want.top) << "frame " << i;
        EXPECT_EQ(f.FrameWidth(), want.width) << "frame " << i;
        EXPECT_EQ(f.FrameHeight(), want.height) << "frame " << i;
        EXPECT_EQ(f.FrameDisposal(), want.disposal) << "frame " << i;
        EXPECT_EQ(f.frameDelay(), want.delay) << "frame " << i;
        EXPECT_EQ(f.isTransparent(), want.transparent != 0) << "frame " << i;
        EXPECT_EQ(f.FrameTransparentColor(), want.color) << "frame " << i;
        ExpectFrameDecodesExactly(reader, decoder, i, want);
    }
    // Backwards as well: each stream is rebuilt in the one buffer, whatever was in it before.
    for (int32_t i = reader.gifFrameCount(); i >= 1; --i)
        ExpectFrameDecodesExactly(reader, decoder, i, frames[static_cast<size_t>(i - 1)]);
    // With frame 1 removed the others still decode: how a stream joins the header follows
    // where the frame's own bytes start, not its place in the list.
    if (reader.gifFrameCount() > 1) {
        SCOPED_TRACE("frame 1 removed");
        ASSERT_TRUE(reader.RemoveFrame(1));
        for (int32_t i = 1; i <= reader.gifFrameCount(); ++i)
            ExpectFrameDecodesExactly(reader, decoder, i, frames[static_cast<size_t>(i)]);
    }
}

// mixed: offsets, disposal 1/2/3, transparency from global and local tables, a comment in a
// frame's slice, a frame larger than the screen. interlaced: no global table, every frame
// interlaced with its own table. plain87a: one image without extensions. first_without_gce:
// later frames have a control extension that the first lacks. two_images87a: an animation
// with no extension at all. multi_image89a: images with and without their own extension in
// turn.
INSTANTIATE_TEST_SUITE_P(Fixtures, GifFrames,
                         ::testing::Values("mixed", "interlaced", "plain87a", "first_without_gce", "two_images87a",
                                           "multi_image89a"));

TEST(GifByteSource, OpensOnlyNormalFiles) {
    TempDir dir;
    const std::wstring normal = dir.copyOf(L"mixed.gif", L"normal.gif");
    const std::wstring chinese = dir.copyOf(L"mixed.gif", L"动画 图片.gif");
    const std::wstring hidden = dir.copyOf(L"mixed.gif", L"hidden.gif");
    const std::wstring system = dir.copyOf(L"mixed.gif", L"system.gif");
    const std::wstring readOnly = dir.copyOf(L"mixed.gif", L"readonly.gif");
    ASSERT_TRUE(SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(SetFileAttributesW(system.c_str(), FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    const std::wstring folder = dir.file(L"folder.gif");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));

    const struct {
        std::wstring path;
        DWORD attribute;  // that the platform must report for the row to mean anything
        bool opens;
    } rows[] = {
        {normal, 0, true},
        {chinese, 0, true},
        {readOnly, FILE_ATTRIBUTE_READONLY, true},
        {hidden, FILE_ATTRIBUTE_HIDDEN, false},
        {system, FILE_ATTRIBUTE_SYSTEM, false},
        {folder, FILE_ATTRIBUTE_DIRECTORY, false},
        {dir.file(L"missing.gif"), 0, false},
        {L"", 0, false},
    };
    Win32ByteSource source;
    const uint64_t size = ReadAll(FixtureDir() + L"mixed.gif").size();
    for (const auto& row : rows) {
        SCOPED_TRACE(Utf8(row.path));
        if (row.attribute) {
            ASSERT_TRUE(GetFileAttributesW(row.path.c_str()) & row.attribute);
        }
        std::unique_ptr<ByteFile> file = source.open(Utf8(row.path));
        EXPECT_EQ(file != nullptr, row.opens);
        if (file) {
            EXPECT_EQ(file->size(), size);
        }
    }
}

TEST(GifByteSource, ReadsExactlyTheRangeAskedFor) {
    const std::string bytes = ReadAll(FixtureDir() + L"mixed.gif");
    ASSERT_GT(bytes.size(), 100u);
    Win32ByteSource source;
    std::unique_ptr<ByteFile> file = source.open(Utf8(FixtureDir() + L"mixed.gif"));
    ASSERT_TRUE(file);
    const uint64_t n = bytes.size();
    const struct {
        uint64_t offset, count;
        bool ok;
    } rows[] = {
        {0, n, true},        // the whole file
        {0, 6, true},        // the signature
        {n - 1, 1, true},    // the trailer
        {37, 50, true},      // from the middle, after a read further on
        {n, 0, true},        // nothing, at the end
        {n, 1, false},       // past the end
        {n - 1, 2, false},   // straddling the end
        {uint64_t{1} << 40, 1, false},
        {~uint64_t{0}, 2, false},  // an offset whose sum overflows
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.offset) + "+" + std::to_string(row.count));
        std::vector<std::byte> got(static_cast<size_t>(row.count));
        ASSERT_EQ(file->read(row.offset, got), row.ok);
        if (row.ok) {
            EXPECT_EQ(std::memcmp(got.data(), bytes.data() + row.offset, got.size()), 0);
        }
    }
}

TEST(GifByteSource, LoadedFileCanBeDeletedOrMovedButNotRewritten) {
    enum class Act { Delete, Move };
    for (Act act : {Act::Delete, Act::Move}) {
        SCOPED_TRACE(act == Act::Delete ? "delete" : "move");
        TempDir dir;
        const std::wstring path = dir.copyOf(L"mixed.gif", L"shown.gif");
        const std::vector<ExpectedFrame> frames = LoadExpectations("mixed");
        ASSERT_FALSE(frames.empty());
        Win32ByteSource source;
        OlePictureDecoder decoder;
        GifReader reader(source);
        ASSERT_TRUE(reader.LoadGIF(Utf8(path)));

        // The bytes the frames are read from again at every draw stay as they were.
        unique_file writer(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
        EXPECT_FALSE(writer);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));

        if (act == Act::Delete) {
            EXPECT_TRUE(DeleteFileW(path.c_str())) << GetLastError();
        } else {
            const std::wstring moved = dir.file(L"moved.gif");
            EXPECT_TRUE(MoveFileExW(path.c_str(), moved.c_str(), 0)) << GetLastError();
            EXPECT_NE(GetFileAttributesW(moved.c_str()), INVALID_FILE_ATTRIBUTES);
            EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
        }
        // Still drawable through the handle the reader holds.
        for (int32_t i = 1; i <= reader.gifFrameCount(); ++i)
            ExpectFrameDecodesExactly(reader, decoder, i, frames[static_cast<size_t>(i - 1)]);
        // A deleted file's name may linger until the last handle goes; unloading is that.
        reader.UnloadGIF();
        EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    }
}

TEST(GifByteSource, TruncatedGifFailsAndLeavesTheShownOneAndNoOpenFile) {
    const std::string whole = ReadAll(FixtureDir() + L"mixed.gif");
    Win32ByteSource source;
    OlePictureDecoder decoder;
    // Where to cut, found through a reader of the whole file.
    GifReader probe(source);
    ASSERT_TRUE(probe.LoadGIF(Utf8(FixtureDir() + L"mixed.gif")));
    const size_t frame2 = static_cast<size_t>(probe.Frame(2)->FrameDataStart());
    const size_t frame2End = static_cast<size_t>(probe.Frame(2)->FrameDataEnd());
    probe.UnloadGIF();

    const struct {
        const char* what;
        size_t length;
    } cuts[] = {
        {"inside the global colour table", 20},
        {"at the second frame's control extension", frame2},
        {"inside the second frame's image data", (frame2 + frame2End) / 2},
        {"before the second frame's data terminator", frame2End - 1},
        {"before the trailer", whole.size() - 1},
    };
    TempDir dir;
    const std::wstring shown = dir.copyOf(L"plain87a.gif", L"shown.gif");
    const std::vector<ExpectedFrame> shownFrames = LoadExpectations("plain87a");
    ASSERT_EQ(shownFrames.size(), 1u);
    GifReader reader(source);
    ASSERT_TRUE(reader.LoadGIF(Utf8(shown)));
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.what);
        const std::wstring path = dir.file(L"cut.gif");
        ASSERT_TRUE(WriteAll(path, std::string_view(whole).substr(0, cut.length)));
        EXPECT_FALSE(reader.LoadGIF(Utf8(path)));

        EXPECT_EQ(reader.gifFileName(), Utf8(shown));
        EXPECT_EQ(reader.gifFrameCount(), 1);
        ExpectFrameDecodesExactly(reader, decoder, 1, shownFrames[0]);
        // Nothing of the failed load keeps the file open: no sharing at all is granted.
        unique_file exclusive(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                          OPEN_EXISTING, 0, nullptr));
        EXPECT_TRUE(exclusive) << GetLastError();
        exclusive.reset();
        ASSERT_TRUE(DeleteFileW(path.c_str()));
    }
}

}  // namespace
}  // namespace lumvex::win
