// The toolbar: tooltips, which buttons are enabled, clicks, the hover and check frames.
// Each case leaves pictures of the toolbar in the test program's artefacts folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "driver/command_ids.h"
#include "driver/driver.h"

namespace lumvex::e2e {
namespace {

constexpr int kButtons = 15, kButtonId = 2000, kHoverFrameId = 2100, kToolbarId = 900;

HWND Button(const Viewer& v, int i) { return ChildById(v.Main(), kButtonId + i); }
HWND HoverFrame(const Viewer& v) { return ChildById(v.Main(), kHoverFrameId); }

// '1' for an enabled button, '0' for a disabled one, by index.
std::string EnabledMap(const Viewer& v) {
    std::string s;
    for (int i = 0; i < kButtons; ++i) {
        HWND b = Button(v, i);
        s += !b ? '?' : IsWindowEnabled(b) ? '1' : '0';
    }
    return s;
}

POINT CentreOf(HWND h) {
    RECT r = WindowRectOf(h);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool SameRect(RECT a, RECT b) { return EqualRect(&a, &b) != FALSE; }

RECT Around(HWND button) {
    RECT r = WindowRectOf(button);
    InflateRect(&r, 1, 1);
    return r;
}

// The check frames that show, as screen rectangles.
std::vector<RECT> ShownCheckFrames(const Viewer& v) {
    std::vector<RECT> out;
    for (HWND h : Descendants(v.Main())) {
        const int id = GetDlgCtrlID(h);
        if (id > kHoverFrameId && id < kHoverFrameId + 100 && IsWindowVisible(h)) out.push_back(WindowRectOf(h));
    }
    return out;
}

// Moves the cursor off the toolbar so no hover frame shows, then keeps a picture of it.
void SaveToolbarPicture(const Viewer& v, const wchar_t* name) {
    ASSERT_TRUE(MoveMouseTo(CentreOf(v.ViewArea())));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(HoverFrame(v)); }));
    ASSERT_TRUE(SaveScreenBmp(ArtefactFolder() + L"\\" + name, WindowRectOf(ChildById(v.Main(), kToolbarId))));
}


// What a window shows on the screen, pixel by pixel.
std::vector<uint32_t> PixelsOf(HWND h) { return CaptureScreen(WindowRectOf(h)); }

TEST(Toolbar, TooltipsAndTheButtonsEnabledAtStart) {
    Viewer v = StartViewer();
    ASSERT_TRUE(v.Started());
    // 2 to 7 need a current file; every other button is always enabled.
    ASSERT_TRUE(WaitUntil([&] { return EnabledMap(v) == "110000001111111"; })) << EnabledMap(v);

    MenuProbe probe;
    ASSERT_TRUE(probe.Attach(v.Main()));
    const std::wstring tips = probe.Tooltips(v.Main());
    const wchar_t* expected[kButtons] = {L"打开文件", L"打开目录",   L"图片另存为",   L"复制图片", L"上一个图片",
                                         L"下一个图片", L"放大",      L"缩小",         L"实际大小", L"适合窗口",
                                         L"自动适应图像", L"全屏",    L"幻灯片",       L"选项",     L"关于"};
    for (int i = 0; i < kButtons; ++i) {
        const std::wstring line = L"id=" + std::to_wstring(kButtonId + i) + L"|" + expected[i] + L"\n";
        EXPECT_NE(tips.find(line), std::wstring::npos) << "button " << i << " in\n" << U8(tips);
    }

    // Actual size is the zoom type of a first start: its check frame alone shows, one pixel
    // around the button.
    ASSERT_TRUE(WaitUntil([&] { return ShownCheckFrames(v).size() == 1; }));
    EXPECT_TRUE(SameRect(ShownCheckFrames(v)[0], Around(Button(v, 8))));
    SaveToolbarPicture(v, L"toolbar-start.bmp");
}

TEST(Toolbar, OpeningTheOnlyImageOfAFolderEnablesAllButPreviousAndNext) {
    TempFolder dir;
    ASSERT_TRUE(WriteBmp(dir / L"only.bmp", 60, 40));
    Viewer v = StartViewer({.open = dir.path});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(v.WaitPanel(0, L"1/1"));
    ASSERT_TRUE(WaitUntil([&] { return EnabledMap(v) == "111100111111111"; })) << EnabledMap(v);

    // Fit to the window moves the check from actual size to fit.
    v.PostCommand(cmd::ZoomFit);
    ASSERT_TRUE(WaitUntil([&] {
        auto shown = ShownCheckFrames(v);
        return shown.size() == 1 && SameRect(shown[0], Around(Button(v, 9)));
    }));
    v.PostCommand(cmd::ZoomActual);
    ASSERT_TRUE(WaitUntil([&] {
        auto shown = ShownCheckFrames(v);
        return shown.size() == 1 && SameRect(shown[0], Around(Button(v, 8)));
    }));
    SaveToolbarPicture(v, L"toolbar-image.bmp");
}

TEST(Toolbar, ClickGoesToTheNextImageAndAReleaseOutsideRunsNothing) {
    TempFolder dir;
    for (const wchar_t* n : {L"1.bmp", L"2.bmp", L"3.bmp"}) ASSERT_TRUE(WriteBmp(dir / n, 40, 30));
    Viewer v = StartViewer({.open = dir / L"1.bmp"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(v.WaitPanel(0, L"1/3"));
    ASSERT_TRUE(WaitUntil([&] { return EnabledMap(v) == "111101111111111"; })) << EnabledMap(v);
    ASSERT_TRUE(Foreground(v.Main()));

    // Hovering an enabled button raises the frame around it.
    HWND next = Button(v, 5), previous = Button(v, 4);
    ASSERT_TRUE(MoveMouseTo(CentreOf(next)));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(HoverFrame(v)) && SameRect(WindowRectOf(HoverFrame(v)), Around(next)); }));
    ASSERT_TRUE(SaveScreenBmp(ArtefactFolder() + L"\\toolbar-hover.bmp", WindowRectOf(ChildById(v.Main(), kToolbarId))));
    SendMouseButton(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(v.WaitPanel(0, L"2/3"));

    // Pressed on "next", released over the viewing area: cancelled.
    ASSERT_TRUE(MoveMouseTo(CentreOf(next)));
    SendMouseDown(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(WaitUntil([&] { return CapturedBy(next); }));
    v.WaitIdle();  // the sunken frame painted
    ASSERT_TRUE(SaveScreenBmp(ArtefactFolder() + L"\\toolbar-pressed.bmp", WindowRectOf(ChildById(v.Main(), kToolbarId))));
    ASSERT_TRUE(MoveMouseTo(CentreOf(v.ViewArea())));
    SendMouseUp(MOUSEEVENTF_LEFTUP);
    // Until the viewer has handled the release, the next press would still go to "next".
    ASSERT_TRUE(WaitUntil([&] { return !CapturedBy(next); }));
    v.WaitIdle();
    EXPECT_EQ(v.PanelText(0), L"2/3") << "the release outside ran the command";
    // PageUp then brings the first image; the cursor rests on "previous", which becomes
    // disabled under it.
    ASSERT_TRUE(MoveMouseTo(CentreOf(previous)));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(HoverFrame(v)) && SameRect(WindowRectOf(HoverFrame(v)), Around(previous)); }));
    PostKey(v.Main(), VK_PRIOR);
    // Now and then, with the button's tooltip just appearing, the first key is not taken under
    // Wine (seen about once in twenty runs); a second one always is.
    if (!v.WaitPanel(0, L"1/3", 3000)) PostKey(v.Main(), VK_PRIOR);
    ASSERT_TRUE(v.WaitPanel(0, L"1/3")) << U8(v.PanelText(0));
    EXPECT_EQ(EnabledMap(v), "111101111111111");
    // The frame never stays on the button that has just been disabled under the cursor.
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(HoverFrame(v)); }));
}

TEST(Toolbar, AReleaseWithoutAPressOnTheButtonRunsNothing) {
    TempFolder dir;
    for (const wchar_t* n : {L"1.bmp", L"2.bmp"}) ASSERT_TRUE(WriteBmp(dir / n, 40, 30));
    Viewer v = StartViewer({.open = dir / L"1.bmp"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(v.WaitPanel(0, L"1/2"));
    // The second click of a double click in a dialog that has just closed over the toolbar.
    PostMessageW(Button(v, 5), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    v.WaitIdle();
    EXPECT_EQ(v.PanelText(0), L"1/2");
    // A press and its release on the button still run it.
    PostMessageW(Button(v, 5), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(Button(v, 5), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(v.WaitPanel(0, L"2/2"));
}

TEST(Toolbar, ReliefIsDrawnFromTheDesignedPictureEachTime) {
    TempFolder dir;
    for (const wchar_t* n : {L"1.bmp", L"2.bmp"}) ASSERT_TRUE(WriteBmp(dir / n, 40, 30));
    Viewer v = StartViewer({.open = dir / L"1.bmp"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(WaitUntil([&] { return EnabledMap(v) == "111101111111111"; })) << EnabledMap(v);
    ASSERT_TRUE(MoveMouseTo(CentreOf(v.ViewArea())));
    HWND previous = Button(v, 4), next = Button(v, 5);
    // A flat area of a picture turns grey 127 in the relief; the normal look keeps its colours.
    auto showsRelief = [](const std::vector<uint32_t>& px) {
        return std::count(px.begin(), px.end(), 0x7F7F7Fu) > 0;
    };
    auto showsColour = [](const std::vector<uint32_t>& px) {
        return std::any_of(px.begin(), px.end(), [](uint32_t c) { return (c & 0xFF) != (c >> 16 & 0xFF); });
    };
    ASSERT_TRUE(WaitUntil([&] { return showsRelief(PixelsOf(previous)) && showsColour(PixelsOf(next)); }));
    const std::vector<uint32_t> relief = PixelsOf(previous), normal = PixelsOf(next);
    EXPECT_FALSE(showsColour(relief));
    // Back and forth twice: each button shows exactly its first relief and normal look again.
    for (int round = 0; round < 2; ++round) {
        PostKey(v.Main(), VK_NEXT);
        ASSERT_TRUE(WaitUntil([&] { return EnabledMap(v) == "111110111111111"; })) << EnabledMap(v);
        EXPECT_TRUE(WaitUntil([&] { return showsRelief(PixelsOf(next)); })) << "next shows its relief";
        PostKey(v.Main(), VK_PRIOR);
        ASSERT_TRUE(WaitUntil([&] { return EnabledMap(v) == "111101111111111"; })) << EnabledMap(v);
        EXPECT_TRUE(WaitUntil([&] { return PixelsOf(previous) == relief && PixelsOf(next) == normal; }))
            << "round " << round;
    }
}

}  // namespace
}  // namespace lumvex::e2e
