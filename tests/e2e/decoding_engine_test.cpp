// The decoding engine in the real viewer: a tagged photo shown in the screen's colours, and
// the viewer copied alone (without the engine's DLL) still showing photos through GDI+.
#include <gtest/gtest.h>

#include "driver/driver.h"

namespace lumvex::e2e {
namespace {

// The colour at the middle of the picture on screen once the load has ended.
COLORREF ShownColour(const Viewer& v) {
    if (!WaitUntil([&] { return v.PanelText(5).rfind(L"载入于", 0) == 0; }) || !v.WaitIdle()) return CLR_INVALID;
    const RECT im = WindowRectOf(v.ImageBox());
    return ScreenPixel({(im.left + im.right) / 2, (im.top + im.bottom) / 2});
}

bool Near(COLORREF c, int r, int g, int b) {
    return std::abs(GetRValue(c) - r) <= 3 && std::abs(GetGValue(c) - g) <= 3 && std::abs(GetBValue(c) - b) <= 3;
}

std::string Rgb(COLORREF c) {
    return std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + "," + std::to_string(GetBValue(c));
}

// Adobe RGB 100,150,199 on the sRGB screen is 66,151,202; shown unconverted it would be
// 100,150,199 (which is also how GDI+, not the engine, would show it).
TEST(DecodingEngine, TaggedPhotoShowsInTheScreensColours) {
    TempFolder dir;
    const std::wstring photo = dir / L"adobe-rgb.jpg";
    ASSERT_TRUE(CopyFileW(W(LUMVEX_ADOBE_RGB_JPEG).c_str(), photo.c_str(), FALSE));
    Viewer v = StartViewer({.open = photo});
    ASSERT_TRUE(v.Started());
    COLORREF c = CLR_INVALID;
    EXPECT_TRUE(WaitUntil([&] { return Near(c = ShownColour(v), 66, 151, 202); })) << Rgb(c);
}

TEST(DecodingEngine, ViewerAloneShowsPhotosThroughGdiPlus) {
    // A copy of the program in a folder of its own: no engine beside it (the build tree is
    // left as it is).
    TempFolder program, pictures;
    const std::wstring exe = program / L"lumvex.exe";
    ASSERT_TRUE(CopyFileW(ViewerExePath().c_str(), exe.c_str(), FALSE));
    const std::wstring photo = pictures / L"adobe-rgb.jpg";
    ASSERT_TRUE(CopyFileW(W(LUMVEX_ADOBE_RGB_JPEG).c_str(), photo.c_str(), FALSE));
    Viewer v = StartViewer({.open = photo, .exe = exe});
    ASSERT_TRUE(v.Started());
    EXPECT_TRUE(v.WaitPanel(2, L"16x16 JPEG"));
    COLORREF c = CLR_INVALID;
    EXPECT_TRUE(WaitUntil([&] { return Near(c = ShownColour(v), 100, 150, 199); })) << Rgb(c);
    v.Close();
}

}  // namespace
}  // namespace lumvex::e2e
