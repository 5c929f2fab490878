// Browsing and input: keys, the go-to box, the wheel, dragging, drops, the context menu.
#include <gtest/gtest.h>

#include "driver/command_ids.h"
#include "driver/driver.h"

namespace lumvex::e2e {
namespace {

// A folder of `n` small pictures named 1.bmp ... n.bmp.
void SmallPictures(const TempFolder& dir, int n) {
    // The width 40 + i gives every picture a different size, so picture 2 is 42x30, which the
    // browse test reads back from panel 2.
    for (int i = 1; i <= n; ++i) WriteBmp(dir / (std::to_wstring(i) + L".bmp"), 40 + i, 30);
}

// The lambda stores each lookup in h, so if WaitUntil gives up, the last lookup failed and the
// function returns null; callers test for that with ASSERT_NE.
HWND WaitDialog(DWORD pid, const wchar_t* caption) {
    HWND h = nullptr;
    WaitUntil([&] { return (h = FindTopLevel(pid, nullptr, caption)) != nullptr; });
    return h;
}

// The text of a message box's message (its static control that is not the icon).
std::wstring MessageText(HWND box) {
    // Returns the first Static child that has text, in Descendants order, or an empty string when
    // there is none, so a box without a message fails the comparison instead of faulting.
    for (HWND c : Descendants(box))
        if (ClassOf(c) == L"Static" && !TextOf(c).empty()) return TextOf(c);
    return L"";
}

// Panel 0 shows position/count. Prior at 1/4 followed by Next must land on 2/4; a wrap to 4/4
// followed by Next would give 1/4 instead. The posted keys are handled in order, so one wait after
// both is enough.
TEST(Browse, KeysStepThroughTheFolderWithoutWrapping) {
    TempFolder dir;
    SmallPictures(dir, 4);
    Viewer v = StartViewer({.open = dir / L"1.bmp"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(v.WaitPanel(0, L"1/4"));
    PostKey(v.Main(), VK_PRIOR);  // nothing before the first
    PostKey(v.Main(), VK_NEXT);
    ASSERT_TRUE(v.WaitPanel(0, L"2/4"));
    EXPECT_EQ(v.Title(), L"Lumvex - 2.bmp");
    EXPECT_EQ(v.PanelText(2), L"42x30 BMP");
    PostKey(v.Main(), VK_END);
    ASSERT_TRUE(v.WaitPanel(0, L"4/4"));
    PostKey(v.Main(), VK_NEXT);  // nothing after the last
    PostKey(v.Main(), VK_HOME);
    ASSERT_TRUE(v.WaitPanel(0, L"1/4"));
    // PostCommand sends the same command ids as the menu items. Previous at 1/4 does nothing, so
    // Next gives 2/4.
    v.PostCommand(cmd::Previous);  // the context menu's commands
    v.PostCommand(cmd::Next);
    ASSERT_TRUE(v.WaitPanel(0, L"2/4"));
}

TEST(Browse, GoToBoxRefusesWhatIsNotThereAndGoesWhereItIs) {
    TempFolder dir;
    SmallPictures(dir, 10);
    Viewer v = StartViewer({.open = dir / L"1.bmp"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(v.WaitPanel(0, L"1/10"));
    // SendChord sends real keyboard input, which reaches only the foreground window, so the test
    // stops here if the viewer cannot be brought forward.
    ASSERT_TRUE(Foreground(v.Main()));
    SendChord({VK_CONTROL, 'G'});
    HWND dlg = WaitDialog(v.Pid(), L"定位");
    ASSERT_NE(dlg, nullptr) << "Ctrl+G opens the box";
    // Ids 1 and 2 are the OK and Cancel buttons, and 101 is the text box the entries are typed
    // into.
    EXPECT_NE(ChildById(dlg, 1), nullptr);
    EXPECT_EQ(TextOf(ChildById(dlg, 1)), L"转到");
    EXPECT_EQ(TextOf(ChildById(dlg, 2)), L"取消");
    HWND text = ChildById(dlg, 101);
    // Each entry must be refused. With 10 pictures, 11 is past the end, 0 and -2 are below 1, the
    // empty text has no number, and 9999999999 is beyond the range of a 32-bit int.
    for (const wchar_t* bad : {L"11", L"0", L"-2", L"", L"9999999999"}) {
        SendMessageW(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(bad));
        // The click is posted, not sent, because the handler opens a modal message box, and a sent
        // message would not return until that box closed.
        PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ChildById(dlg, 1)));
        HWND box = WaitDialog(v.Pid(), L"Lumvex");
        ASSERT_NE(box, nullptr) << U8(bad);
        EXPECT_EQ(MessageText(box), L"图片不存在");
        // Because the message box is owned by the go-to box, it is modal to the go-to box and not
        // to the main window.
        EXPECT_EQ(GetWindow(box, GW_OWNER), dlg) << "the go-to box is locked while the message is up";
        EXPECT_FALSE(IsWindowEnabled(dlg));
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
        EXPECT_TRUE(IsWindow(dlg)) << "the box stays open with its text";
        GUITHREADINFO gui{};
        gui.cbSize = sizeof gui;
        // GetGUIThreadInfo reads the focus window of the dialog's thread. The test polls because
        // focus comes back only after the message box is destroyed.
        EXPECT_TRUE(WaitUntil([&] {
            return GetGUIThreadInfo(GetWindowThreadProcessId(dlg, nullptr), &gui) && gui.hwndFocus == text;
        })) << "the focus is back in the text box";
    }
    // With "4abc" the viewer goes to 4/10, so trailing text after the digits is ignored and the
    // box closes on success.
    SendMessageW(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"4abc"));
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ChildById(dlg, 1)));
    ASSERT_TRUE(v.WaitPanel(0, L"4/10"));
    EXPECT_FALSE(IsWindow(dlg));

    v.PostCommand(cmd::GoToImage);
    dlg = WaitDialog(v.Pid(), L"定位");
    ASSERT_NE(dlg, nullptr);
    // "2.9" goes to 2/10, not 3/10, so the number stops at the first non-digit and is not rounded.
    SendMessageW(ChildById(dlg, 101), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"2.9"));
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ChildById(dlg, 1)));
    ASSERT_TRUE(v.WaitPanel(0, L"2/10"));
}

TEST(Input, CtrlWheelZoomsAndTheWheelBrowses) {
    TempFolder dir;
    SmallPictures(dir, 3);
    Viewer v = StartViewer({.open = dir / L"2.bmp"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(v.WaitPanel(0, L"2/3"));
    ASSERT_TRUE(Foreground(v.Main()));
    RECT area = WindowRectOf(v.ViewArea());
    // The wheel and the cursor shape act on the window under the pointer, so the pointer is placed
    // at the centre of the view area first.
    ASSERT_TRUE(MoveMouseTo({(area.left + area.right) / 2, (area.top + area.bottom) / 2}));
    // Reads the global cursor handle. The test compares it with the handle seen before Ctrl was
    // pressed to tell when the zoom cursor is showing.
    auto cursor = [] {
        CURSORINFO ci{};
        ci.cbSize = sizeof ci;
        GetCursorInfo(&ci);
        return ci.hCursor;
    };
    const HCURSOR normal = cursor();
    INPUT ctrl{};
    ctrl.type = INPUT_KEYBOARD;
    ctrl.ki.wVk = VK_CONTROL;
    // This is a real key press through SendInput, which goes to the foreground viewer set up
    // above.
    SendInput(1, &ctrl, sizeof ctrl);
    ASSERT_TRUE(WaitUntil([&] { return cursor() != normal; })) << "Ctrl held: the zoom cursor";
    INPUT wheel{};
    wheel.type = INPUT_MOUSE;
    wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
    // mouseData is a DWORD, so one notch towards the user, -WHEEL_DELTA, is stored through a cast.
    wheel.mi.mouseData = DWORD(-WHEEL_DELTA);  // towards the user
    SendInput(1, &wheel, sizeof wheel);
    ASSERT_TRUE(v.WaitPanel(1, L"150%")) << U8(v.PanelText(1));
    EXPECT_EQ(v.PanelText(0), L"2/3") << "with Ctrl the wheel zooms instead of browsing";
    // The same INPUT is reused with KEYUP. The test waits for the normal cursor so the next notch
    // is not taken as a zoom.
    ctrl.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &ctrl, sizeof ctrl);
    ASSERT_TRUE(WaitUntil([&] { return cursor() == normal; }));
    // From 2/3, one notch away from the user goes to 1/3.
    wheel.mi.mouseData = DWORD(WHEEL_DELTA);  // away from the user: the previous picture
    SendInput(1, &wheel, sizeof wheel);
    ASSERT_TRUE(v.WaitPanel(0, L"1/3"));
}

TEST(Input, DragMovesAnOversizedImageAndDeactivationFreesTheCursor) {
    TempFolder dir;
    // A little larger than the viewing area, so that the confinement stays on the screen.
    ASSERT_TRUE(WriteBmp(dir / L"big.bmp", 1000, 600));
    // Free move is turned off so the drag confines the cursor.
    Viewer v = StartViewer({.settings = {{"Set", "FreeMove", "0"}}, .open = dir / L"big.bmp"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(v.WaitPanel(2, L"1000x600 BMP"));
    ASSERT_TRUE(Foreground(v.Main()));
    RECT area = WindowRectOf(v.ViewArea());
    RECT before = WindowRectOf(v.ImageBox());
    POINT start{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    ASSERT_TRUE(MoveMouseTo(start));
    SendMouseDown(MOUSEEVENTF_LEFTDOWN);
    // Capture by the image box shows the press landed on the image and not on the view area around
    // it.
    ASSERT_TRUE(WaitUntil([&] { return CapturedBy(v.ImageBox()); })) << "the press reached the image";
    RECT clip{};
    ASSERT_TRUE(WaitUntil([&] {
        GetClipCursor(&clip);
        // A clip rectangle narrower than the screen shows that a confinement has been set.
        return clip.right - clip.left < GetSystemMetrics(SM_CXSCREEN);
    })) << "with free move off the cursor is confined";
    // The cursor may travel exactly as far as the image can move.
    const int areaW = area.right - area.left, areaH = area.bottom - area.top;
    // For example, with a view area 800 wide, the clip is 200 wide: exactly the distance a
    // 1000-wide image can slide.
    EXPECT_EQ(clip.right - clip.left, 1000 - areaW);
    EXPECT_EQ(clip.bottom - clip.top, 600 - areaH);
    // The grab point stays under the cursor: the box follows every cursor step exactly.
    // (One move event per step, so that each step moves the box once.)
    // The first move after a synthetic press is now and then not delivered under Wine;
    // a person's drag sends many. Step again (to a new point) if the box has not moved.
    bool moved = false;
    // Each retry moves one pixel further, so the target is a new point. There are at most three
    // tries, each waiting up to 2 s.
    for (int step = 0; step < 3 && !moved; ++step) {
        ASSERT_TRUE(MoveMouseDirect({start.x - 20 - step, start.y - 10 - step}));
        moved = WaitUntil([&] { return WindowRectOf(v.ImageBox()).left != before.left; }, 2000);
    }
    ASSERT_TRUE(moved);
    const RECT b1 = WindowRectOf(v.ImageBox());
    POINT c1{};
    // The real cursor position is read back instead of the requested point, because the clip
    // rectangle may have held the cursor at its edge.
    GetCursorPos(&c1);
    ASSERT_TRUE(MoveMouseDirect({start.x - 60, start.y - 40}));
    EXPECT_TRUE(WaitUntil([&] {
        RECT b2 = WindowRectOf(v.ImageBox());
        // The box must shift by the same amount as the cursor. For example, with the cursor at
        // start.x - 20, a move to start.x - 60 must move the box 40 pixels left.
        return b2.left - b1.left == start.x - 60 - c1.x && b2.top - b1.top == start.y - 40 - c1.y;
    })) << WindowRectOf(v.ImageBox()).left - b1.left << " vs " << start.x - 60 - c1.x;
    // Another window takes the activation: the drag ends and the cursor is free.
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    Foreground(other);
    EXPECT_TRUE(WaitUntil([&] {
        GetClipCursor(&clip);
        // A clip at least as wide as the screen means the confinement has been released.
        return clip.right - clip.left >= GetSystemMetrics(SM_CXSCREEN);
    }));
    // The button is released so that no pressed mouse state carries over into later tests.
    SendMouseUp(MOUSEEVENTF_LEFTUP);
    DestroyWindow(other);
}

TEST(Input, DroppedFileOpensTheFirstItem) {
    TempFolder dir;
    ASSERT_TRUE(WriteBmp(dir / L"a.bmp", 50, 20));
    ASSERT_TRUE(WriteBmp(dir / L"b.bmp", 60, 20));
    Viewer v = StartViewer();
    ASSERT_TRUE(v.Started());
    // Only the first dropped path, b.bmp, is opened. Its folder holds two pictures, and it stands
    // second.
    ASSERT_TRUE(DropFiles(v.Main(), {dir / L"b.bmp", dir / L"a.bmp"}, {100, 100}));
    ASSERT_TRUE(WaitUntil([&] { return v.Title() == L"Lumvex - b.bmp"; })) << U8(v.Title());
    EXPECT_EQ(v.PanelText(0), L"2/2");
    TempFolder other;
    ASSERT_TRUE(WriteBmp(other / L"z.bmp", 70, 20));
    // A dropped folder opens the picture inside it, here its only one, z.bmp.
    ASSERT_TRUE(DropFiles(v.Main(), {other.path}, {100, 100}));
    ASSERT_TRUE(WaitUntil([&] { return v.Title() == L"Lumvex - z.bmp"; }));
}

TEST(Input, ContextMenuShowsItsStatesAndZoomMark) {
    TempFolder dir;
    SmallPictures(dir, 3);
    Viewer v = StartViewer({.settings = {{"Set", "ZoomType", "1"}}, .open = dir / L"1.bmp"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(v.WaitPanel(0, L"1/3"));
    MenuProbe probe;
    // The probe is attached before the menu appears so it can read the popup while it is being
    // tracked.
    ASSERT_TRUE(probe.Attach(v.Main()));
    RECT area = ClientRectOnScreen(v.ViewArea());
    // A posted right-button release at client point (5,5) opens the context menu. "#32768" is the
    // system class of popup menu windows.
    PostMessageW(v.ViewArea(), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    HWND popup = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (popup = FindTopLevel(v.Pid(), L"#32768")) != nullptr; }));
    // Line picks an item's line by command id. Each line starts with the item's position, such as
    // "16:", and carries flags such as default, checked or grayed.
    std::wstring dump = probe.PopupMenu(v.Main(), popup);
    EXPECT_NE(MenuProbe::Line(dump, cmd::ContextFullScreen).find(L" default"), std::wstring::npos) << U8(dump);
    EXPECT_EQ(MenuProbe::Line(dump, cmd::ContextFullScreen).rfind(L"16:", 0), 0u) << "全屏 stands at its place";
    EXPECT_NE(MenuProbe::Line(dump, cmd::ContextZoomFit).find(L"checked"), std::wstring::npos) << "fit mode: 适合窗口 marked";
    EXPECT_EQ(MenuProbe::Line(dump, cmd::ContextZoomActual).find(L"checked"), std::wstring::npos);
    EXPECT_EQ(MenuProbe::Line(dump, cmd::ContextZoomFit).rfind(L"12:", 0), 0u);
    EXPECT_NE(MenuProbe::Line(dump, cmd::Previous).find(L"grayed"), std::wstring::npos) << "no previous on the first";
    EXPECT_EQ(MenuProbe::Line(dump, cmd::Next).find(L"grayed"), std::wstring::npos);
    EXPECT_EQ(MenuProbe::Line(dump, cmd::GoToImage).find(L"grayed"), std::wstring::npos);
    // WM_CANCELMODE and Escape end the menu's modal tracking; otherwise the open menu would block
    // the viewer's later input.
    PostMessageW(v.Main(), WM_CANCELMODE, 0, 0);
    PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(WaitUntil([&] { return FindTopLevel(v.Pid(), L"#32768") == nullptr; }));
    (void)area;
}

// Submenus follow the enabling rules like plain items, and the context menu's auto-size
// item shows the setting's mark.
TEST(Input, SubmenusAreEnabledByTheRulesAndContextAutoSizeIsMarked) {
    // No file is opened, and the context auto-size item should carry the AutoSize setting's mark.
    Viewer v = StartViewer({.settings = {{"Set", "AutoSize", "1"}}});
    ASSERT_TRUE(v.Started());
    MenuProbe probe;
    ASSERT_TRUE(probe.Attach(v.Main()));
    // Nothing is open: the wallpaper submenus and "其它" are disabled.
    std::wstring bar = probe.MenuBar(v.Main());
    // This is the menu bar's Wallpaper submenu, which is disabled while nothing is shown.
    EXPECT_NE(MenuProbe::Line(bar, cmd::Wallpaper).find(L"grayed"), std::wstring::npos) << U8(bar);
    PostMessageW(v.ViewArea(), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    HWND popup = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (popup = FindTopLevel(v.Pid(), L"#32768")) != nullptr; }));
    std::wstring dump = probe.PopupMenu(v.Main(), popup);
    EXPECT_NE(MenuProbe::Line(dump, cmd::ContextWallpaper).find(L"grayed"), std::wstring::npos) << U8(dump);
    EXPECT_NE(MenuProbe::Line(dump, cmd::ContextOther).find(L"grayed"), std::wstring::npos);
    EXPECT_NE(MenuProbe::Line(dump, cmd::ContextAutoSize).find(L"checked"), std::wstring::npos);
    PostMessageW(v.Main(), WM_CANCELMODE, 0, 0);
    PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(WaitUntil([&] { return FindTopLevel(v.Pid(), L"#32768") == nullptr; }));

    // An image is shown: all three are enabled.
    TempFolder dir;
    SmallPictures(dir, 1);
    // The image is dropped into the running viewer so that the same process and attached probe see
    // the change from nothing to a picture.
    ASSERT_TRUE(DropFiles(v.Main(), {dir / L"1.bmp"}, POINT{50, 50}));
    ASSERT_TRUE(v.WaitPanel(0, L"1/1"));
    bar = probe.MenuBar(v.Main());
    // With a picture shown, the menu bar's Wallpaper submenu is enabled.
    EXPECT_EQ(MenuProbe::Line(bar, cmd::Wallpaper).find(L"grayed"), std::wstring::npos) << U8(bar);
    PostMessageW(v.ViewArea(), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    ASSERT_TRUE(WaitUntil([&] { return (popup = FindTopLevel(v.Pid(), L"#32768")) != nullptr; }));
    dump = probe.PopupMenu(v.Main(), popup);
    EXPECT_EQ(MenuProbe::Line(dump, cmd::ContextWallpaper).find(L"grayed"), std::wstring::npos) << U8(dump);
    EXPECT_EQ(MenuProbe::Line(dump, cmd::ContextOther).find(L"grayed"), std::wstring::npos);
    PostMessageW(v.Main(), WM_CANCELMODE, 0, 0);
    PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(WaitUntil([&] { return FindTopLevel(v.Pid(), L"#32768") == nullptr; }));
}

}  // namespace
}  // namespace lumvex::e2e
