// The File menu's recent lists and the options dialog "设置".
#include <gtest/gtest.h>

#include "driver/command_ids.h"
#include "driver/driver.h"

namespace lumvex::e2e {
namespace {

// The options dialog's controls, by the ids the viewer gives them.
enum : int {
    kAlwaysOnTop = 1201, kPlayGif, kListRecent, kFullPath, kSaveSize, kBrowse, kBackColor,
    kInterval, kIntervalUnit, kPlayType, kAutoHideMouse, kAutoFullScr,
};

// The caption of menu item `id` in a probe dump; "<absent>" when there is none.
std::wstring CaptionOf(const std::wstring& dump, int id) {
    const std::wstring line = MenuProbe::Line(dump, static_cast<unsigned>(id));
    if (line.empty()) return L"<absent>";
    return line.substr(line.find(L'|') + 1);
}

HWND WaitWindow(DWORD pid, const wchar_t* cls, const wchar_t* caption) {
    HWND h = nullptr;
    WaitUntil([&] { return (h = FindTopLevel(pid, cls, caption)) != nullptr; });
    return h;
}

// The viewer's message box: its text, then closed with its button.
std::wstring TakeMessageBox(DWORD pid) {
    HWND box = WaitWindow(pid, L"#32770", L"Lumvex");
    if (!box) return L"<no message box>";
    std::wstring text;
    for (HWND c : Descendants(box))
        if (ClassOf(c) == L"Static" && !TextOf(c).empty()) text = TextOf(c);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    WaitUntil([&] { return !IsWindow(box); });
    return text;
}

void Click(HWND dlg, int id) {
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
}

// A check box ticked or cleared as a click leaves it.
void SetCheck(HWND dlg, int id, bool on) {
    SendMessageW(GetDlgItem(dlg, id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    Click(dlg, id);
}

HWND OpenOptions(const Viewer& v) {
    v.PostCommand(cmd::Options);
    return WaitWindow(v.Pid(), nullptr, L"设置");
}

bool WaitClosed(HWND dlg) { return WaitUntil([&] { return !IsWindow(dlg); }); }

TEST(Recent, OpenedFilesListInTheFileMenuMoveToTheTopAndSurviveTheExit) {
    TempFolder dir;
    const std::vector<std::wstring> names = {L"1.bmp", L"2.bmp", L"3.bmp", L"4.bmp", L"5.bmp", L"a&b.bmp"};
    for (const std::wstring& n : names) ASSERT_TRUE(WriteBmp(dir / n, 40, 30));
    Viewer v = StartViewer({.settings = {{"Set", "ListRecent", "1"}}});
    ASSERT_TRUE(v.Started());
    for (const std::wstring& n : names) {
        ASSERT_TRUE(DropFiles(v.Main(), {dir / n}, POINT{50, 50}));
        ASSERT_TRUE(v.WaitPanel(4, L"   " + (dir / n))) << U8(n);
    }
    MenuProbe probe;
    ASSERT_TRUE(probe.Attach(v.Main()));
    std::wstring bar = probe.MenuBar(v.Main());
    // "&" in a name is doubled so that the caption shows it.
    EXPECT_EQ(CaptionOf(bar, cmd::RecentFileBase + 1), L"&1. " + (dir / L"a&&b.bmp")) << U8(bar);
    EXPECT_EQ(CaptionOf(bar, cmd::RecentFileBase + 2), L"&2. " + (dir / L"5.bmp"));
    EXPECT_EQ(CaptionOf(bar, cmd::RecentFileBase + 3), L"&3. " + (dir / L"4.bmp"));
    EXPECT_EQ(CaptionOf(bar, cmd::RecentFileBase + 5), L"&5. " + (dir / L"2.bmp")) << "1.bmp dropped out";
    EXPECT_NE(MenuProbe::Line(bar, cmd::RecentFileBase).find(L"separator"), std::wstring::npos);
    EXPECT_EQ(CaptionOf(bar, cmd::RecentDirBase), L"<absent>") << "no folder yet, no folder separator";

    // Entry 3 reopened: it moves to the top, 1 and 2 move down, 4 and 5 stay.
    v.PostCommand(cmd::RecentFileBase + 3);
    ASSERT_TRUE(v.WaitPanel(4, L"   " + (dir / L"4.bmp")));
    ASSERT_TRUE(WaitUntil([&] {
        bar = probe.MenuBar(v.Main());
        return CaptionOf(bar, cmd::RecentFileBase + 1) == L"&1. " + (dir / L"4.bmp");
    })) << U8(bar);
    EXPECT_EQ(CaptionOf(bar, cmd::RecentFileBase + 2), L"&2. " + (dir / L"a&&b.bmp"));
    EXPECT_EQ(CaptionOf(bar, cmd::RecentFileBase + 3), L"&3. " + (dir / L"5.bmp"));
    EXPECT_EQ(CaptionOf(bar, cmd::RecentFileBase + 4), L"&4. " + (dir / L"3.bmp"));

    // A vanished file: the message, and the list as it was.
    ASSERT_TRUE(DeleteFileW((dir / L"2.bmp").c_str()));
    v.PostCommand(cmd::RecentFileBase + 5);
    EXPECT_EQ(TakeMessageBox(v.Pid()), L"指定文件不存在");
    EXPECT_EQ(probe.MenuBar(v.Main()), bar);
    EXPECT_EQ(v.PanelText(4), L"   " + (dir / L"4.bmp"));

    // A folder joins the folder list with its whole path.
    v.PostCommand(cmd::RecentFileBase + 3);  // 5.bmp, so that the folder's first image shows a change
    ASSERT_TRUE(v.WaitPanel(4, L"   " + (dir / L"5.bmp")));
    ASSERT_TRUE(DropFiles(v.Main(), {dir.path}, POINT{50, 50}));
    ASSERT_TRUE(v.WaitPanel(4, L"   " + (dir / L"1.bmp")));
    ASSERT_TRUE(WaitUntil([&] { return CaptionOf(probe.MenuBar(v.Main()), cmd::RecentDirBase + 1) == L"&1. " + dir.path; }));

    ASSERT_EQ(v.Close(), 0u);
    // The shown file is the newest at exit; empty slots have no key.
    EXPECT_EQ(ReadSetting("Recent", "File1"), U8(dir / L"1.bmp"));
    EXPECT_EQ(ReadSetting("Recent", "File2"), U8(dir / L"5.bmp"));
    EXPECT_EQ(ReadSetting("Recent", "File3"), U8(dir / L"4.bmp"));
    EXPECT_EQ(ReadSetting("Recent", "File4"), U8(dir / L"a&b.bmp"));
    EXPECT_EQ(ReadSetting("Recent", "File5"), U8(dir / L"3.bmp"));
    EXPECT_EQ(ReadSetting("Recent", "Dir1"), U8(dir.path));
    EXPECT_EQ(ReadSetting("Recent", "Dir2"), "<missing>");

    // The next start lists them again.
    Viewer again;
    ASSERT_TRUE(again.Start());
    MenuProbe probe2;
    ASSERT_TRUE(probe2.Attach(again.Main()));
    bar = probe2.MenuBar(again.Main());
    EXPECT_EQ(CaptionOf(bar, cmd::RecentFileBase + 4), L"&4. " + (dir / L"a&&b.bmp")) << U8(bar);
    EXPECT_EQ(CaptionOf(bar, cmd::RecentDirBase + 1), L"&1. " + dir.path);
    EXPECT_EQ(CaptionOf(bar, cmd::RecentDirBase + 2), L"<absent>");
}

TEST(Options, IntervalIsShownInItsUnitCheckedOnOkAndStored) {
    Viewer v = StartViewer({.settings = {{"Slide", "PlayInterval", "90"}}});
    ASSERT_TRUE(v.Started());
    HWND dlg = OpenOptions(v);
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(IsWindowEnabled(v.Main())) << "modal";
    EXPECT_EQ(TextOf(GetDlgItem(dlg, kInterval)), L"1");
    EXPECT_EQ(TextOf(GetDlgItem(dlg, kIntervalUnit)), L"分钟");
    EXPECT_EQ(TextOf(GetDlgItem(dlg, kAlwaysOnTop)), L"窗口总在最前(&A)");
    v.WaitIdle();
    SaveScreenBmp(ArtefactFolder() + L"\\options.bmp", WindowRectOf(dlg));
    Click(dlg, IDOK);
    ASSERT_TRUE(WaitClosed(dlg));

    // 4 seconds is refused by the dialog's own message; the focus goes back to the number.
    dlg = OpenOptions(v);
    ASSERT_NE(dlg, nullptr);
    HWND interval = GetDlgItem(dlg, kInterval);
    SendMessageW(interval, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"4"));
    SendMessageW(GetDlgItem(dlg, kIntervalUnit), CB_SETCURSEL, 0, 0);
    Click(dlg, IDOK);
    HWND box = WaitWindow(v.Pid(), L"#32770", L"Lumvex");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetWindow(box, GW_OWNER), dlg) << "owned by the dialog";
    EXPECT_EQ(TakeMessageBox(v.Pid()), L"值在5 - 59之间");
    EXPECT_TRUE(IsWindow(dlg)) << "the dialog stays open";
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    EXPECT_TRUE(WaitUntil([&] {
        return GetGUIThreadInfo(GetWindowThreadProcessId(dlg, nullptr), &gui) && gui.hwndFocus == interval;
    }));
    // A blank box is 0, refused in minutes by the minutes' message.
    SendMessageW(interval, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    SendMessageW(GetDlgItem(dlg, kIntervalUnit), CB_SETCURSEL, 1, 0);
    Click(dlg, IDOK);
    EXPECT_EQ(TakeMessageBox(v.Pid()), L"值在1 - 59之间");
    Click(dlg, IDCANCEL);
    ASSERT_TRUE(WaitClosed(dlg));

    ASSERT_EQ(v.Close(), 0u);
    // OK with the shown "1" minute untouched keeps the stored 90 seconds.
    EXPECT_EQ(ReadSetting("Slide", "PlayInterval"), "90");
}

TEST(Options, AlwaysOnTopAppliesAtOnceWithTheSystemMenuMark) {
    Viewer v = StartViewer({.settings = {{"Set", "AlwaysOnTop", "0"}}});
    ASSERT_TRUE(v.Started());
    MenuProbe probe;
    ASSERT_TRUE(probe.Attach(v.Main()));
    HWND dlg = OpenOptions(v);
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(GetWindowLongW(dlg, GWL_EXSTYLE) & WS_EX_TOPMOST);
    SetCheck(dlg, kAlwaysOnTop, true);
    Click(dlg, IDOK);
    ASSERT_TRUE(WaitClosed(dlg));
    EXPECT_TRUE(WaitUntil([&] { return (GetWindowLongW(v.Main(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }));
    EXPECT_NE(MenuProbe::Line(probe.SystemMenu(v.Main()), cmd::OnTopSystem).find(L"checked"), std::wstring::npos);
    // The next opening is topmost like the window, and reads the setting afresh.
    dlg = OpenOptions(v);
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(GetWindowLongW(dlg, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(SendMessageW(GetDlgItem(dlg, kAlwaysOnTop), BM_GETCHECK, 0, 0), BST_CHECKED);
    Click(dlg, IDCANCEL);
    ASSERT_TRUE(WaitClosed(dlg));
    ASSERT_EQ(v.Close(), 0u);
    EXPECT_EQ(ReadSetting("Set", "AlwaysOnTop"), "1");
}

TEST(Options, CancelAfterChangesLeavesEverySettingAsItWas) {
    const std::vector<IniValue> set = {
        {"Set", "AlwaysOnTop", "0"},  {"Set", "ZoomType", "1"},      {"Set", "AutoSize", "0"},
        {"Set", "PlayGIF", "0"},      {"Set", "Browse", "1"},        {"Set", "BackColor", "2"},
        {"Set", "ListRecent", "1"},   {"Set", "ListFullPath", "0"},  {"Set", "SaveSize", "1"},
        {"Set", "FreeMove", "0"},     {"Slide", "PlayInterval", "7200"}, {"Slide", "RandomPlay", "1"},
        {"Slide", "AutoHideMouse", "0"}, {"Slide", "AutoFullScr", "0"},
    };
    Viewer v = StartViewer({.settings = set});
    ASSERT_TRUE(v.Started());
    HWND dlg = OpenOptions(v);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(TextOf(GetDlgItem(dlg, kInterval)), L"2");
    EXPECT_EQ(TextOf(GetDlgItem(dlg, kIntervalUnit)), L"小时");
    EXPECT_EQ(TextOf(GetDlgItem(dlg, kBackColor)), L"白色");
    EXPECT_EQ(TextOf(GetDlgItem(dlg, kBrowse)), L"增加到原图片列表");
    EXPECT_EQ(TextOf(GetDlgItem(dlg, kPlayType)), L"随机播放");
    // Unticking the recent list greys the full-path box at once.
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(dlg, kFullPath)));
    SetCheck(dlg, kListRecent, false);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(GetDlgItem(dlg, kFullPath)); }));
    SetCheck(dlg, kAlwaysOnTop, true);
    SetCheck(dlg, kPlayGif, true);
    SetCheck(dlg, kSaveSize, false);
    SetCheck(dlg, kAutoHideMouse, true);
    SetCheck(dlg, kAutoFullScr, true);
    SendMessageW(GetDlgItem(dlg, kBackColor), CB_SETCURSEL, 1, 0);
    SendMessageW(GetDlgItem(dlg, kBrowse), CB_SETCURSEL, 0, 0);
    SendMessageW(GetDlgItem(dlg, kPlayType), CB_SETCURSEL, 0, 0);
    SendMessageW(GetDlgItem(dlg, kInterval), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"30"));
    SendMessageW(GetDlgItem(dlg, kIntervalUnit), CB_SETCURSEL, 0, 0);
    Click(dlg, IDCANCEL);
    ASSERT_TRUE(WaitClosed(dlg));
    EXPECT_FALSE(GetWindowLongW(v.Main(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    ASSERT_EQ(v.Close(), 0u);
    for (const IniValue& k : set) EXPECT_EQ(ReadSetting(k.section, k.key), k.value) << k.section << "." << k.key;
}

}  // namespace
}  // namespace lumvex::e2e
