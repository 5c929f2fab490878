// Full screen: the viewing area alone over the whole screen, and back to the exact window;
// the slideshow, which may bring it; the window that sizes itself to the picture.
#include <gtest/gtest.h>

#include "driver/command_ids.h"
#include "driver/driver.h"

namespace lumvex::e2e {
namespace {

// The three frame bits that full screen removes from the main window; leaving full screen must
// bring all of them back, since the tests compare the whole style word afterwards.
constexpr LONG kFrameBits = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;

LONG StyleOf(HWND h) { return GetWindowLongW(h, GWL_STYLE); }
bool TopMost(HWND h) { return (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }
// Wine settles the topmost bit after the window's other changes.
bool WaitTopMost(HWND h, bool on) {
    return WaitUntil([&] { return TopMost(h) == on; }, 5000);
}
// True only when none of the three bits is left, so a window that keeps just its caption still
// counts as framed.
bool Frameless(HWND h) { return (StyleOf(h) & kFrameBits) == 0; }
bool SameRect(RECT a, RECT b) { return EqualRect(&a, &b) != FALSE; }

// The menu bar's line for `id`, as the probe writes it out, counts as checked when it contains the
// word "checked".
bool MenuChecked(MenuProbe& probe, HWND main, int id) {
    return MenuProbe::Line(probe.MenuBar(main), static_cast<unsigned>(id)).find(L"checked") != std::wstring::npos;
}

// Waits until the viewing area covers exactly the screen and the viewer rests.
bool WaitFullScreen(const Viewer& v) {
    // The rectangle of the primary screen from its origin, e.g. {0, 0, 1920, 1080}; the viewing
    // area's client rectangle on screen must equal it to the pixel.
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // The frame is checked along with the geometry, so a framed window that merely spans the
    // screen is not taken for full screen; the viewer must then also come to rest.
    return WaitUntil([&] { return Frameless(v.Main()) && SameRect(ClientRectOnScreen(v.ViewArea()), screen); }) &&
           v.WaitIdle();
}

// Windowed again means framed, with the whole window rectangle, frame included, equal to the one
// taken before full screen.
bool WaitWindowed(const Viewer& v, RECT before) {
    return WaitUntil([&] { return !Frameless(v.Main()) && SameRect(WindowRectOf(v.Main()), before); }) && v.WaitIdle();
}

// A viewer showing one 300 x 200 picture of `dir`.
Viewer StartOnPicture(const TempFolder& dir) {
    // The write's result is not checked here; each caller first waits for panel 0 to read "1/1"
    // instead.
    WriteBmp(dir / L"a.bmp", 300, 200);
    return StartViewer({.open = dir / L"a.bmp"});
}

TEST(FullScreen, F6EntersAndEscRestoresTheWindowExactly) {
    TempFolder dir;
    Viewer v = StartOnPicture(dir);
    ASSERT_TRUE(v.Started());
    // The picture must be shown before the window's rectangle, style and title are taken as the
    // ones to come back to.
    ASSERT_TRUE(v.WaitPanel(0, L"1/1"));
    MenuProbe probe;
    ASSERT_TRUE(probe.Attach(v.Main()));
    const RECT before = WindowRectOf(v.Main());
    const LONG style = StyleOf(v.Main());
    const std::wstring title = v.Title();
    // A window already topmost would make the later topmost checks prove nothing.
    ASSERT_FALSE(TopMost(v.Main()));

    PostKey(v.Main(), VK_F6);
    ASSERT_TRUE(WaitFullScreen(v));
    EXPECT_EQ(StyleOf(v.Main()) & kFrameBits, 0);
    EXPECT_TRUE(WaitTopMost(v.Main(), true));
    EXPECT_TRUE(MenuChecked(probe, v.Main(), cmd::FullScreen));
    EXPECT_EQ(v.Title(), title);

    PostKey(v.Main(), VK_ESCAPE);
    ASSERT_TRUE(WaitWindowed(v, before));
    EXPECT_EQ(StyleOf(v.Main()), style);
    EXPECT_TRUE(WaitTopMost(v.Main(), false));
    EXPECT_FALSE(MenuChecked(probe, v.Main(), cmd::FullScreen));
    EXPECT_EQ(v.Title(), title);
}

TEST(FullScreen, DoubleClickAndMiddleButtonToggleIt) {
    TempFolder dir;
    Viewer v = StartOnPicture(dir);
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(v.WaitPanel(0, L"1/1"));
    const RECT before = WindowRectOf(v.Main());
    // The double click is followed by its button-up so the viewer is not left with a button held
    // down.
    PostMessageW(v.ImageBox(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(v.ImageBox(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    ASSERT_TRUE(WaitFullScreen(v));
    // In full screen the middle click goes to the viewing area, the part still on screen, and must
    // bring the exact window back.
    PostMessageW(v.ViewArea(), WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(5, 5));
    PostMessageW(v.ViewArea(), WM_MBUTTONUP, 0, MAKELPARAM(5, 5));
    ASSERT_TRUE(WaitWindowed(v, before));
    EXPECT_TRUE(WaitTopMost(v.Main(), false));
}

TEST(FullScreen, ExitWhileFullScreenKeepsTheSavedWindow) {
    // A saved window of 640 x 400 at 40,30, not maximized; closing while full screen must save
    // these again and not the screen's size.
    Viewer v = StartViewer({.settings = {{"Wnd", "Left", "40"}, {"Wnd", "Top", "30"}, {"Wnd", "Width", "640"},
                                         {"Wnd", "Height", "400"}, {"Wnd", "Max", "0"}}});
    ASSERT_TRUE(v.Started());
    v.PostCommand(cmd::FullScreen);
    ASSERT_TRUE(WaitFullScreen(v));
    EXPECT_EQ(v.Close(), 0u);
    EXPECT_EQ(ReadSetting("Wnd", "Left"), "40");
    EXPECT_EQ(ReadSetting("Wnd", "Top"), "30");
    EXPECT_EQ(ReadSetting("Wnd", "Width"), "640");
    EXPECT_EQ(ReadSetting("Wnd", "Height"), "400");
}

void ThreePictures(const TempFolder& dir) {
    // Widths 61, 62 and 63 make three different files, 1.bmp to 3.bmp, so panel 0 counts them as
    // n/3.
    for (int i = 1; i <= 3; ++i) WriteBmp(dir / (std::to_wstring(i) + L".bmp"), 60 + i, 40);
}

TEST(Slideshow, MovesOnEveryIntervalWrapsAndStopsOnF7) {
    TempFolder dir;
    ThreePictures(dir);
    // Full screen and mouse hiding are off so the show runs in the plain window; each step below
    // is given up to 12 seconds.
    Viewer v = StartViewer({.settings = {{"Slide", "PlayInterval", "5"}, {"Slide", "AutoFullScr", "0"},
                                         {"Slide", "AutoHideMouse", "0"}},
                            .open = dir / L"1.bmp"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(v.WaitPanel(0, L"1/3"));
    MenuProbe probe;
    ASSERT_TRUE(probe.Attach(v.Main()));
    PostKey(v.Main(), VK_F7);
    ASSERT_TRUE(WaitUntil([&] { return MenuChecked(probe, v.Main(), cmd::PlaySlide); }));
    EXPECT_TRUE(v.WaitPanel(0, L"2/3", 12000));
    EXPECT_TRUE(v.WaitPanel(0, L"3/3", 12000));
    EXPECT_TRUE(v.WaitPanel(0, L"1/3", 12000)) << "after the last comes the first";
    PostKey(v.Main(), VK_F7);
    ASSERT_TRUE(WaitUntil([&] { return !MenuChecked(probe, v.Main(), cmd::PlaySlide); }));
    // Seven seconds with no step to 2/3 show that the second F7 stopped the show.
    EXPECT_FALSE(v.WaitPanel(0, L"2/3", 7000)) << "stopped";
}

TEST(Slideshow, AutoFullScreenComesAndGoesWithTheShow) {
    TempFolder dir;
    ThreePictures(dir);
    Viewer v = StartViewer({.settings = {{"Slide", "AutoFullScr", "1"}, {"Slide", "AutoHideMouse", "0"}},
                            .open = dir / L"1.bmp"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(v.WaitPanel(0, L"1/3"));
    const RECT before = WindowRectOf(v.Main());
    MenuProbe probe;
    ASSERT_TRUE(probe.Attach(v.Main()));
    v.PostCommand(cmd::PlaySlide);
    ASSERT_TRUE(WaitFullScreen(v));
    EXPECT_TRUE(MenuChecked(probe, v.Main(), cmd::PlaySlide));
    EXPECT_TRUE(MenuChecked(probe, v.Main(), cmd::FullScreen));
    // Stopping through the context menu's play command must also end the full screen that the show
    // brought.
    v.PostCommand(cmd::ContextPlay);
    EXPECT_TRUE(WaitUntil([&] { return !MenuChecked(probe, v.Main(), cmd::PlaySlide); }));
    EXPECT_FALSE(MenuChecked(probe, v.Main(), cmd::FullScreen));
    // The window's rectangle is read whatever the outcome, so a failure prints it beside the one
    // from before.
    const bool windowed = WaitWindowed(v, before);
    const RECT now = WindowRectOf(v.Main());
    ASSERT_TRUE(windowed) << Frameless(v.Main()) << " " << now.left << "," << now.top << "," << now.right << ","
                          << now.bottom << " was " << before.left << "," << before.top << "," << before.right << ","
                          << before.bottom;
}

TEST(AutoSize, ActualSizePictureGetsItsViewingAreaAroundTheSavedCentre) {
    TempFolder dir;
    WriteBmp(dir / L"a.bmp", 400, 300);
    // With AutoSize on and ZoomType 0, the saved window has its centre at 100 + 320 = 420 and 80 +
    // 240 = 320.
    Viewer v = StartViewer({.settings = {{"Set", "AutoSize", "1"}, {"Set", "ZoomType", "0"}, {"Wnd", "Left", "100"},
                                         {"Wnd", "Top", "80"}, {"Wnd", "Width", "640"}, {"Wnd", "Height", "480"},
                                         {"Wnd", "Max", "0"}},
                            .open = dir / L"a.bmp"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(v.WaitPanel(0, L"1/1"));
    ASSERT_TRUE(v.WaitIdle());
    const RECT area = ClientRectOnScreen(v.ViewArea());
    // The viewing area takes the picture's exact 400 x 300.
    EXPECT_EQ(area.right - area.left, 400);
    EXPECT_EQ(area.bottom - area.top, 300);
    const RECT w = WindowRectOf(v.Main());
    // The window's centre stays within one pixel of the saved centre, 420,320, even though its
    // size changed.
    EXPECT_NEAR((w.left + w.right) / 2.0, 100 + 640 / 2.0, 1.0);
    EXPECT_NEAR((w.top + w.bottom) / 2.0, 80 + 480 / 2.0, 1.0);
}

TEST(AutoSize, AHugePictureGetsTheWholeWorkArea) {
    TempFolder dir;
    WriteBmp(dir / L"huge.bmp", 2400, 1800);
    // A picture of 2400 x 1800 is larger than the work area, so the window must fill the work area
    // edge for edge rather than grow past it.
    Viewer v = StartViewer({.settings = {{"Set", "AutoSize", "1"}, {"Set", "ZoomType", "0"}, {"Wnd", "Left", "100"},
                                         {"Wnd", "Top", "80"}, {"Wnd", "Width", "640"}, {"Wnd", "Height", "480"},
                                         {"Wnd", "Max", "0"}},
                            .open = dir / L"huge.bmp"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(v.WaitPanel(0, L"1/1"));
    ASSERT_TRUE(v.WaitIdle());
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    const RECT w = WindowRectOf(v.Main());
    EXPECT_EQ(w.left, work.left);
    EXPECT_EQ(w.top, work.top);
    EXPECT_EQ(w.right, work.right);
    EXPECT_EQ(w.bottom, work.bottom);
}

}  // namespace
}  // namespace lumvex::e2e
