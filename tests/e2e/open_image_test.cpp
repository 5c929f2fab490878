// Opening and showing images: the browse list, title and panels, fit and zoom, failures.
#include <gtest/gtest.h>

#include "../common/corner_patch.h"
#include "driver/command_ids.h"
#include "driver/driver.h"

namespace lumvex::e2e {
namespace {

SIZE SizeOf(HWND h) {
    RECT r = WindowRectOf(h);
    return {r.right - r.left, r.bottom - r.top};
}

TEST(OpenImage, FolderOnTheCommandLineFillsTitleAndPanels) {
    TempFolder dir;
    ASSERT_TRUE(WriteBmp(dir / L"a.bmp", 200, 100));
    ASSERT_TRUE(WriteBmp(dir / L"b.bmp", 30, 20));
    ASSERT_TRUE(WriteBmp(dir / L"图片.bmp", 40, 20));
    Viewer v = StartViewer({.open = dir.path});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(WaitUntil([&] { return v.Title() == L"Lumvex - a.bmp"; })) << U8(v.Title());
    EXPECT_EQ(v.PanelText(0), L"1/3");
    EXPECT_EQ(v.PanelText(1), L"100%");
    EXPECT_EQ(v.PanelText(2), L"200x100 BMP");
    EXPECT_EQ(v.PanelText(3), L"59 KB");  // 54 + 600 x 100 bytes
    EXPECT_EQ(v.PanelText(4), L"   " + (dir / L"a.bmp"));
    EXPECT_EQ(v.PanelText(5).rfind(L"载入于", 0), 0u) << U8(v.PanelText(5));
    EXPECT_EQ(v.PanelText(5).substr(v.PanelText(5).size() - 2), L" 秒");
    // Actual size, centred in the viewing area.
    RECT area = ClientRectOnScreen(v.ViewArea());
    RECT im = WindowRectOf(v.ImageBox());
    EXPECT_TRUE(IsWindowVisible(v.ImageBox()));
    EXPECT_EQ(im.right - im.left, 200);
    EXPECT_EQ(im.bottom - im.top, 100);
    EXPECT_EQ(im.left - area.left, ((area.right - area.left) - 200) / 2);

    // A file opened directly joins by name; a Chinese name round-trips.
    Viewer w;
    v.Close();
    ASSERT_TRUE(w.Start(Quoted(dir / L"图片.bmp")));
    ASSERT_TRUE(WaitUntil([&] { return w.Title() == L"Lumvex - 图片.bmp"; })) << U8(w.Title());
    EXPECT_TRUE(w.WaitPanel(0, L"3/3"));
    EXPECT_EQ(w.PanelText(2), L"40x20 BMP");
}

TEST(OpenImage, FitShrinksToTheViewingAreaAndZoomStepsThroughTheTable) {
    TempFolder dir;
    ASSERT_TRUE(WriteBmp(dir / L"wide.bmp", 2000, 500));
    Viewer v = StartViewer({.settings = {{"Set", "ZoomType", "1"}}, .open = dir / L"wide.bmp"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(WaitUntil([&] { return v.PanelText(5).rfind(L"载入于", 0) == 0; }));
    RECT area = ClientRectOnScreen(v.ViewArea());
    const int aw = area.right - area.left;
    SIZE im = SizeOf(v.ImageBox());
    EXPECT_EQ(im.cx, aw) << "the width limits a wide picture";
    EXPECT_EQ(im.cy, (aw * 500 + 1000) / 2000);
    EXPECT_EQ(v.PanelText(1), std::to_wstring(aw * 100 / 2000) + L"%");

    // Actual size, then the enlarge steps up to the three-screen cap, then back down.
    v.PostCommand(cmd::ZoomActual);
    ASSERT_TRUE(v.WaitPanel(1, L"100%"));
    EXPECT_EQ(SizeOf(v.ImageBox()).cx, 2000);
    v.PostCommand(cmd::ZoomOut);
    ASSERT_TRUE(v.WaitPanel(1, L"80%"));
    v.PostCommand(cmd::ZoomIn);
    ASSERT_TRUE(v.WaitPanel(1, L"100%"));
    v.PostCommand(cmd::ZoomIn);
    ASSERT_TRUE(v.WaitPanel(1, L"150%"));
    const int cap = 3 * GetSystemMetrics(SM_CXSCREEN);
    v.PostCommand(cmd::ZoomIn);  // 4000 px would pass three screens: cut to the cap
    const std::wstring capped = std::to_wstring(cap * 100 / 2000) + L"%";
    ASSERT_TRUE(v.WaitPanel(1, capped)) << U8(v.PanelText(1));
    EXPECT_EQ(SizeOf(v.ImageBox()).cx, cap);
    v.PostCommand(cmd::ZoomIn);  // at the cap nothing more happens
    v.PostCommand(cmd::ZoomOut);
    ASSERT_TRUE(v.WaitPanel(1, L"150%")) << U8(v.PanelText(1));
    v.PostCommand(cmd::ZoomFit);
    ASSERT_TRUE(v.WaitPanel(1, std::to_wstring(aw * 100 / 2000) + L"%"));
}

TEST(OpenImage, BrokenFileShowsTheFailureDisplayAndReloadReadsAfresh) {
    TempFolder dir;
    ASSERT_TRUE(WriteBmp(dir / L"a.bmp", 64, 32));
    ASSERT_TRUE(WriteBytes(dir / L"broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(50, 'x')));
    ASSERT_TRUE(WriteBytes(dir / L"empty.jpg", ""));
    Viewer v = StartViewer({.open = dir / L"broken.png"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(WaitUntil([&] { return v.Title() == L"Lumvex - broken.png"; })) << U8(v.Title());
    EXPECT_TRUE(v.WaitPanel(5, L"文件无效"));
    EXPECT_EQ(v.PanelText(0), L"2/3");
    EXPECT_EQ(v.PanelText(1), L"");
    EXPECT_EQ(v.PanelText(2), L"");
    EXPECT_EQ(v.PanelText(3), L"58 字节");
    EXPECT_FALSE(IsWindowVisible(v.ImageBox()));

    // The file is replaced on disk by a real picture: reload shows it.
    ASSERT_TRUE(WriteBmp(dir / L"broken.png", 30, 10));
    v.PostCommand(cmd::Reload);
    ASSERT_TRUE(v.WaitPanel(2, L"30x10 BMP")) << U8(v.PanelText(2));
    EXPECT_EQ(v.PanelText(5).rfind(L"载入于", 0), 0u);
    EXPECT_TRUE(IsWindowVisible(v.ImageBox()));
}

// Which corner patch a screen pixel shows.
char Patch(uint32_t p) { return test::CornerPatch(p); }

TEST(OpenImage, PhotosShowUprightByTheirOrientation) {
    // A 40 x 20 JPEG, red top left, blue top right, green bottom left, yellow bottom right,
    // given an Exif block with each orientation; one more whose Exif block is cut short.
    // A build path, plain ASCII; a Unix one (a cross build run under Wine) is on drive Z:.
    const std::string fixture = LUMVEX_CORNERS_JPEG;
    std::wstring fixturePath(fixture.begin(), fixture.end());
    if (fixturePath.starts_with(L"/")) fixturePath = L"Z:" + fixturePath;
    const std::string jpeg = ReadFileBytes(fixturePath);
    ASSERT_GT(jpeg.size(), 2u);
    TempFolder dir;
    auto withExif = [&](const std::string& tiff) {
        const std::string exif = std::string("Exif\0\0", 6) + tiff;
        std::string file = jpeg.substr(0, 2) + "\xFF\xE1";
        file += char((exif.size() + 2) >> 8);
        file += char((exif.size() + 2) & 0xFF);
        return file + exif + jpeg.substr(2);
    };
    for (int o = 1; o <= 8; ++o) {
        std::string tiff = std::string("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 18);
        tiff += char(o);
        tiff += std::string(7, '\0');
        ASSERT_TRUE(WriteFileBytes(dir / (L"o" + std::to_wstring(o) + L".jpg"), withExif(tiff)));
    }
    ASSERT_TRUE(WriteFileBytes(dir / L"o9.jpg", withExif(std::string("MM\0*\0\0\xFF\xF0", 8))));
    // Top-left and top-right patch as shown; orientation 9 stands for the broken block.
    const char* expected[] = {"", "RB", "BR", "YG", "GY", "RG", "GR", "YB", "BY", "RB"};
    Viewer v = StartViewer({.open = dir / L"o1.jpg"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(v.WaitPanel(0, L"1/9"));
    for (int step = 1; step <= 9; ++step) {
        if (step > 1) {
            v.PostCommand(cmd::Next);
            ASSERT_TRUE(v.WaitPanel(0, std::to_wstring(step) + L"/9"));
        }
        v.WaitIdle();
        const std::wstring path = v.PanelText(4);
        const int o = path[path.size() - 5] - L'0';  // "...\oN.jpg"
        ASSERT_TRUE(o >= 1 && o <= 9) << U8(path);
        EXPECT_EQ(v.PanelText(2), o >= 5 && o <= 8 ? L"20x40 JPEG" : L"40x20 JPEG") << o;
        const RECT box = WindowRectOf(v.ImageBox());
        const int w = box.right - box.left, h = box.bottom - box.top;
        ASSERT_EQ(w, o >= 5 && o <= 8 ? 20 : 40) << o;
        const std::vector<uint32_t> px = CaptureScreen(box);
        ASSERT_EQ(px.size(), size_t(w) * size_t(h));
        const std::string seen{Patch(px[2 * size_t(w) + 2]), Patch(px[2 * size_t(w) + size_t(w) - 3])};
        EXPECT_EQ(seen, expected[o]) << "orientation " << o;
    }
}

TEST(OpenImage, MissingPathShowsTheFailureDisplay) {
    TempFolder dir;
    Viewer v = StartViewer({.open = dir / L"nothing here.jpg"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(v.WaitPanel(5, L"文件无效"));
    EXPECT_EQ(v.Title(), L"Lumvex - nothing here.jpg");
    EXPECT_EQ(v.PanelText(0), L"1/1");
    EXPECT_EQ(v.PanelText(3), L"未知大小");
}

}  // namespace
}  // namespace lumvex::e2e
