// Start-up, layout, settings kept across runs, and the window's limits.
#include <gtest/gtest.h>

#include "driver/command_ids.h"
#include "driver/driver.h"

namespace lumvex::e2e {
namespace {

// Control IDs of the main window's three strips, looked up with ChildById below; they must match
// the IDs the viewer gives its toolbar, status bar and viewing area.
constexpr int kIdToolbar = 900, kIdStatusBar = 901, kIdViewArea = 902;

TEST(Startup, FirstStartWindowLayoutAndSettingsFile) {
    Viewer v = StartViewer({.firstStart = true});
    ASSERT_TRUE(v.Started());
    // The first start opens "设置关联" over the shown main window; its Cancel closes it.
    HWND assoc = nullptr;
    // The assignment inside the predicate keeps the found handle for the later checks; the wait
    // ends only once the dialog is both found and visible.
    ASSERT_TRUE(WaitUntil([&] { return (assoc = FindTopLevel(v.Pid(), nullptr, L"设置关联")) && IsWindowVisible(assoc); }));
    EXPECT_TRUE(IsWindowVisible(v.Main()));
    // A disabled owner is how a modal dialog shows from outside the process; the main window must
    // be enabled again only after the dialog goes.
    EXPECT_FALSE(IsWindowEnabled(v.Main())) << "modal";
    EXPECT_EQ(GetWindow(assoc, GW_OWNER), v.Main());
    constexpr int kIdAssocCancel = 1002;
    // The click is posted as BN_CLICKED with the button's own handle in lParam, as a real click
    // sends it.
    PostMessageW(assoc, WM_COMMAND, MAKEWPARAM(kIdAssocCancel, BN_CLICKED),
                 reinterpret_cast<LPARAM>(ChildById(assoc, kIdAssocCancel)));
    // Title and geometry are checked only once the dialog is gone and its owner is enabled again.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(assoc) && IsWindowEnabled(v.Main()); }));
    EXPECT_EQ(v.Title(), L"Lumvex v1.0");
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    RECT r = WindowRectOf(v.Main());
    EXPECT_EQ(r.right - r.left, 800);
    EXPECT_EQ(r.bottom - r.top, 550);
    // Centring uses integer division: on a 1366×768 screen the window sits at left (1366-800)/2 =
    // 283 and top (768-550)/2 = 109.
    EXPECT_EQ(r.left, (sw - 800) / 2);
    EXPECT_EQ(r.top, (sh - 550) / 2);

    // Strips: toolbar under the two lines, the viewing area, the status bar hanging 3 px low.
    RECT client = ClientRectOnScreen(v.Main());
    RECT tb = WindowRectOf(ChildById(v.Main(), kIdToolbar));
    RECT area = WindowRectOf(ChildById(v.Main(), kIdViewArea));
    RECT sb = WindowRectOf(ChildById(v.Main(), kIdStatusBar));
    EXPECT_EQ(tb.top - client.top, 2);
    EXPECT_EQ(tb.bottom - tb.top, 25);
    EXPECT_EQ(area.top, tb.bottom);
    // With a 500 px tall client the status bar starts at client.top + 483, 3 px below where a 20
    // px bottom strip would begin, while the viewing area ends at 480.
    EXPECT_EQ(sb.top - client.top, (client.bottom - client.top) - 20 + 3);
    EXPECT_EQ(area.bottom, client.bottom - 20);
    // Six panels, empty, Panels(4) stretched to the right edge.
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(v.Panel(i), nullptr) << i;
        EXPECT_EQ(TextOf(v.Panel(i)), L"") << i;
    }
    RECT p4 = WindowRectOf(v.Panel(4));
    // Offsets are taken from the status bar's left edge, so they hold wherever the window sits on
    // screen.
    EXPECT_EQ(p4.left - sb.left, 412);
    EXPECT_EQ(p4.right, sb.right);
    EXPECT_EQ(WindowRectOf(v.Panel(1)).left - sb.left, 68);

    // Only [Install] Installed=1, as UTF-16 with its byte-order mark.
    std::string bytes = ReadFileBytes(SettingsPath());
    ASSERT_GE(bytes.size(), 2u);
    // 0xFF 0xFE is the UTF-16 little-endian byte-order mark; the rest is read as wchar_t pairs,
    // and an odd trailing byte is dropped by the division.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xFE);
    std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
    EXPECT_EQ(text.find(L"[Set]"), std::wstring::npos);
    EXPECT_NE(text.find(L"Installed=1"), std::wstring::npos);

    // The remaining defaults are read only after Close, so they must be written when the viewer
    // ends.
    EXPECT_EQ(v.Close(), 0u);
    EXPECT_EQ(ReadSetting("Set", "PlayGIF"), "1");
    EXPECT_EQ(ReadSetting("Slide", "PlayInterval"), "5");
    EXPECT_EQ(ReadSetting("Wnd", "Width"), "800");
    EXPECT_EQ(ReadSetting("Wnd", "Max"), "0");
    EXPECT_EQ(ReadSetting("Recent", "File1"), "<missing>");
}

TEST(Startup, MenuBarAndSystemMenu) {
    Viewer v = StartViewer();
    ASSERT_TRUE(v.Started());
    MenuProbe probe;
    ASSERT_TRUE(probe.Attach(v.Main()));
    std::wstring bar = probe.MenuBar(v.Main());
    // The '|' and newline around each caption bound a whole item in the probe's text, so a longer
    // caption holding it does not match.
    for (const wchar_t* caption : {L"|文件(&F)\n", L"|编辑(&E)\n", L"|图像(&I)\n", L"|工具(&T)\n", L"|帮助(&H)\n"})
        EXPECT_NE(bar.find(caption), std::wstring::npos) << U8(caption);
    EXPECT_EQ(bar.find(L"上下文(&C)"), std::wstring::npos);
    EXPECT_EQ(bar.find(L"选择(&L)"), std::wstring::npos);
    EXPECT_NE(bar.find(L"|打开(&O)...\tF1\n"), std::wstring::npos);
    EXPECT_NE(bar.find(L"|另存为(&A)...\tCtrl+S\n"), std::wstring::npos);
    EXPECT_NE(bar.find(L"|放大图像(&L)    Num+\n"), std::wstring::npos);
    // MenuProbe::Line picks the line for one command ID, so "checked" is tested against that item
    // alone.
    EXPECT_NE(MenuProbe::Line(bar, cmd::ZoomActual).find(L"checked"), std::wstring::npos) << "actual size is the default";
    EXPECT_NE(MenuProbe::Line(bar, cmd::FreeMove).find(L"checked"), std::wstring::npos) << "free move defaults on";

    std::wstring sys = MenuProbe::Line(probe.SystemMenu(v.Main()), cmd::OnTopSystem);
    EXPECT_NE(sys.find(L"|置顶(&T)"), std::wstring::npos);
    EXPECT_EQ(sys.find(L"checked"), std::wstring::npos);
    v.PostSysCommand(cmd::OnTopSystem);
    // The post returns before the command is handled, so the topmost style is waited for rather
    // than read at once.
    EXPECT_TRUE(WaitUntil([&] { return (GetWindowLongW(v.Main(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }));
    EXPECT_NE(MenuProbe::Line(probe.SystemMenu(v.Main()), cmd::OnTopSystem).find(L"checked"), std::wstring::npos);
    v.Close();
    EXPECT_EQ(ReadSetting("Set", "AlwaysOnTop"), "1");
}

TEST(Startup, ExitMenuSavesAndRectangleComesBack) {
    {
        Viewer v = StartViewer();
        ASSERT_TRUE(v.Started());
        SetWindowPos(v.Main(), nullptr, 50, 60, 700, 480, SWP_NOZORDER | SWP_NOACTIVATE);
        // Waiting for the move to land before Exit is posted makes the saved rectangle the new
        // one.
        ASSERT_TRUE(WaitUntil([&] { return WindowRectOf(v.Main()).left == 50; }));
        v.PostCommand(cmd::Exit);
        // The inner scope ends the first viewer before the file is read and a second one starts.
        ASSERT_TRUE(v.WaitExit());
    }
    EXPECT_EQ(ReadSetting("Wnd", "Left"), "50");
    EXPECT_EQ(ReadSetting("Wnd", "Top"), "60");
    EXPECT_EQ(ReadSetting("Wnd", "Width"), "700");
    EXPECT_EQ(ReadSetting("Wnd", "Height"), "480");
    Viewer again;
    ASSERT_TRUE(again.Start());
    RECT r = WindowRectOf(again.Main());
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.top, 60);
    EXPECT_EQ(r.right - r.left, 700);
    EXPECT_EQ(r.bottom - r.top, 480);
}

TEST(Startup, SaveSizeOffWritesNoWindowRecord) {
    Viewer v = StartViewer({.settings = {{"Set", "SaveSize", "0"}}});
    ASSERT_TRUE(v.Started());
    v.Close();
    EXPECT_EQ(ReadSetting("Set", "SaveSize"), "0");
    EXPECT_EQ(ReadSetting("Wnd", "Left"), "<missing>");
    EXPECT_EQ(ReadSetting("Wnd", "Max"), "<missing>");
}

TEST(Startup, MaximisedExitWritesOnlyMaxAndRestartsMaximised) {
    {
        Viewer v = StartViewer({.settings = {{"Wnd", "Left", "40"}, {"Wnd", "Top", "30"}, {"Wnd", "Width", "640"},
                                             {"Wnd", "Height", "400"}, {"Wnd", "Max", "0"}}});
        ASSERT_TRUE(v.Started());
        ShowWindowAsync(v.Main(), SW_MAXIMIZE);
        ASSERT_TRUE(WaitUntil([&] { return IsZoomed(v.Main()) != FALSE; }));
        v.Close();
    }
    // On a maximised exit only Max changes; Width and Left keep the values seeded before the run.
    EXPECT_EQ(ReadSetting("Wnd", "Max"), "2");
    EXPECT_EQ(ReadSetting("Wnd", "Width"), "640");
    EXPECT_EQ(ReadSetting("Wnd", "Left"), "40");
    Viewer again;
    ASSERT_TRUE(again.Start());
    EXPECT_TRUE(WaitUntil([&] { return IsZoomed(again.Main()) != FALSE; }));
}

TEST(Startup, ASavedRectangleOffEveryMonitorComesBackCentred) {
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    struct {
        int left, top;
        bool kept;
    } cases[] = {{sw + 500, 40, false}, {-700 + 30, 40, true}};  // a removed monitor; thirty pixels on screen
    for (auto& c : cases) {
        Viewer v = StartViewer({.settings = {{"Wnd", "Left", std::to_string(c.left)}, {"Wnd", "Top", std::to_string(c.top)},
                                             {"Wnd", "Width", "700"}, {"Wnd", "Height", "480"}, {"Wnd", "Max", "0"}}});
        ASSERT_TRUE(v.Started());
        const RECT r = WindowRectOf(v.Main());
        if (c.kept) {
            EXPECT_EQ(r.left, c.left);
            EXPECT_EQ(r.right - r.left, 700);
        } else {
            EXPECT_EQ(r.right - r.left, 800);
            EXPECT_EQ(r.bottom - r.top, 550);
            EXPECT_EQ(r.left, (sw - 800) / 2);
            EXPECT_EQ(r.top, (sh - 550) / 2);
        }
    }
}

TEST(Startup, EndingTheSessionSavesSettings) {
    Viewer v = StartViewer();
    ASSERT_TRUE(v.Started());
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(v.Main(), WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
    // 1 lets the session end; the settings are then read with no Close, so the end-session message
    // alone must have written them.
    EXPECT_EQ(answer, 1u);
    SendMessageTimeoutW(v.Main(), WM_ENDSESSION, TRUE, 0, SMTO_ABORTIFHUNG, 5000, &answer);
    EXPECT_EQ(ReadSetting("Set", "SaveSize"), "1");
    EXPECT_EQ(ReadSetting("Wnd", "Width"), "800");
}

TEST(Startup, WindowRefusesToShrinkBelowMinimum) {
    Viewer v = StartViewer();
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(Foreground(v.Main()));
    RECT r = WindowRectOf(v.Main());
    // Drag the bottom-right corner far up and to the left, as a user would.
    ASSERT_TRUE(MoveMouseTo({r.right - 2, r.bottom - 2}));
    SendMouseDown(MOUSEEVENTF_LEFTDOWN);
    MoveMouseTo({r.left + 20, r.top + 20});
    MoveMouseTo({r.left + 10, r.top + 10});
    SendMouseUp(MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(WaitUntil([&] {
        RECT n = WindowRectOf(v.Main());
        return n.right - n.left < 800;
    })) << "the drag resized nothing";
    RECT n = WindowRectOf(v.Main());
    // The drag aims far below the minimum, so 360×160 is the size the window refuses to go under.
    EXPECT_EQ(n.right - n.left, 360);
    EXPECT_EQ(n.bottom - n.top, 160);
    // The viewing area keeps one pixel when the client is shorter than its strips.
    RECT area = WindowRectOf(ChildById(v.Main(), kIdViewArea));
    // At 160 px tall the client can be shorter than the strips around the viewing area, which must
    // still keep at least 1 px.
    EXPECT_GE(area.bottom - area.top, 1);
}

}  // namespace
}  // namespace lumvex::e2e
