// The decoding engine in the real viewer: a tagged photo shown in the screen's colours, and
// the viewer copied alone (without the engine's DLL) still showing photos through GDI+.
#include <gtest/gtest.h>

#include "driver/command_ids.h"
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

// Eight screen pixels in a row across the middle of what the view area shows of the
// picture: 2-pixel stripes of the whole image alternate black and white there.
bool StripesSharp(const Viewer& v, std::string* seen) {
    RECT im = WindowRectOf(v.ImageBox()), area = WindowRectOf(v.ViewArea()), shown{};
    if (!IntersectRect(&shown, &im, &area)) return false;
    const int y = (shown.top + shown.bottom) / 2, x0 = (shown.left + shown.right) / 2;
    int dark = 0, light = 0;
    seen->clear();
    for (int x = x0; x < x0 + 8; ++x) {
        const int g = GetGValue(ScreenPixel({x, y}));
        *seen += std::to_string(g) + " ";
        dark += g < 64;
        light += g > 192;
    }
    return dark >= 3 && light >= 3;
}

// The first picture of a large photo is decoded for the fitted window only; at 100 % the
// whole image follows and is what the screen shows, while the size panel always gave the
// whole image's size.
TEST(DecodingEngine, A24MegapixelPhotoAt100PercentShowsItsOwnPixels) {
    TempFolder dir;
    const std::wstring photo = dir / L"stripes.jpg";
    ASSERT_TRUE(CopyFileW(LUMVEX_STRIPES_JPEG, photo.c_str(), FALSE));
    Viewer v = StartViewer({.settings = {{"Set", "ZoomType", "1"}, {"Set", "AutoSize", "0"}},
                            .open = photo});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(v.WaitPanel(2, L"6000x4000 JPEG", 60000));
    ASSERT_TRUE(WaitUntil([&] { return v.PanelText(5).rfind(L"载入于", 0) == 0; }, 60000));
    v.PostCommand(cmd::ZoomActual);
    ASSERT_TRUE(v.WaitPanel(1, L"100%", 60000));
    std::string seen;
    EXPECT_TRUE(WaitUntil([&] { return v.WaitIdle() && StripesSharp(v, &seen); }, 60000)) << seen;
    EXPECT_EQ(v.PanelText(2), L"6000x4000 JPEG");
    v.Close();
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
