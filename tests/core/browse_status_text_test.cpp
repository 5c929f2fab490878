/*
 * Tests the text helpers behind the status panels and window title: file sizes in 1024-based units
 * with halves rounded to even, load times in seconds, size and kind, position, path and title.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "core/browse/status_text.h"
#include "fakes/memory_file_system.h"

namespace lumvex {
namespace {

TEST(StatusText, FileSizeUnitsAndRounding) {
    constexpr uint64_t KB = 1024, MB = KB * KB, GB = MB * KB;
    struct {
        uint64_t size;
        const char* text;
    } cases[] = {
        {0, "0 字节"},
        {1023, "1023 字节"},
        {1024, "1 KB"},
        {1536, "2 KB"},        // 1.5 -> even
        {2560, "2 KB"},        // 2.5 -> even
        {1048575, "1024 KB"},  // just below 1 MB
        {MB, "1 MB"},
        {MB + MB / 2, "1.5 MB"},
        {2 * MB + MB / 4, "2.2 MB"},      // 2.25 -> even tenth
        {2 * MB + 3 * MB / 4, "2.8 MB"},  // 2.75 -> even tenth
        {GB - 1, "1024 MB"},
        {GB + GB / 4, "1.2 GB"},
        {3 * GB, "3 GB"},
        {UINT64_MAX, "17179869184 GB"},
    };
    // Bytes and KB show whole numbers, while MB and GB keep one decimal that is dropped when it is
    // zero, as 1 MB and 3 GB show.
    for (auto& c : cases) EXPECT_EQ(FileSizeText(c.size), c.text) << c.size;
    // A missing size has its own text, which GetFileSizeText also gives for an absent file.
    EXPECT_EQ(FileSizeText(std::nullopt), "未知大小");

    test::MemoryFileSystem fs;
    fs.addFile("C:\\p\\a.jpg", std::string(1536, 'x'));
    EXPECT_EQ(GetFileSizeText(fs, "C:\\p\\a.jpg"), "2 KB");
    EXPECT_EQ(GetFileSizeText(fs, "C:\\p\\gone.jpg"), "未知大小");
}

TEST(StatusText, LoadTimeInSeconds) {
    struct {
        double ms;
        const char* text;
    } cases[] = {
        {0, "0.00"},    {4, "0.00"},     {5, "0.00"},  // 0.005 -> even
        {15, "0.02"},   {250, "0.25"},   {290, "0.29"}, {1500, "1.5"},
        {2000, "2"},    {1005, "1"},     {12345, "12.34"} /* 12.345 -> even */, {-20, "0.00"},
        {std::nan(""), "0.00"}, {1e300, "1000000000000"},
    };
    // Milliseconds become seconds with up to two decimals, trailing zeros dropped; negative and
    // NaN inputs print as 0.00.
    for (auto& c : cases) EXPECT_EQ(FormatLoadTime(LoadTimeSeconds(c.ms)), c.text) << c.ms;
    EXPECT_DOUBLE_EQ(LoadTimeSeconds(250), 0.25);
    EXPECT_EQ(LoadTimePanelText(FormatLoadTime(LoadTimeSeconds(250))), "载入于0.25 秒");
}

TEST(StatusText, PanelsAndTitle) {
    EXPECT_EQ(SizeAndKindText(4000, 3000, ImageKind::JPEG), "4000x3000 JPEG");
    EXPECT_EQ(SizeAndKindText(100, 50, ImageKind::GIF, 3), "100x50 [3帧] GIF");
    EXPECT_EQ(SizeAndKindText(1, 1, ImageKind::Unknown), "1x1 Unknown");
    EXPECT_EQ(PositionText(2, 10), "3/10");
    // PositionText adds one to the index without overflowing: INT32_MAX prints as 2147483648.
    EXPECT_EQ(PositionText(INT32_MAX, INT32_MAX), "2147483648/2147483647");  // no overflow
    EXPECT_EQ(PathPanelText("C:\\p\\a.jpg"), "   C:\\p\\a.jpg");
    EXPECT_EQ(WindowTitle("C:\\pics\\photo.jpg", 1, 0), "Lumvex - photo.jpg");
    // An empty path gives the version title instead of a file name.
    EXPECT_EQ(WindowTitle("", 1, 0), "Lumvex v1.0");
}

}  // namespace
}  // namespace lumvex
