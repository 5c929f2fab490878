// The Help menu: the shortcut list, the about box and the help text.
#include <gtest/gtest.h>

#include <cstdlib>

#include "driver/command_ids.h"
#include "driver/driver.h"
#include "lumvex_version.h"

namespace lumvex::e2e {
namespace {

// Polls until a top-level window of the process has exactly this caption; if the wait runs out,
// the last search left h null, so callers get nullptr.
HWND WaitWindow(DWORD pid, const wchar_t* caption) {
    HWND h = nullptr;
    WaitUntil([&] { return (h = FindTopLevel(pid, nullptr, caption)) != nullptr; });
    return h;
}

// Returns the first descendant whose text matches in full, or nullptr when none does.
HWND ChildByText(HWND parent, const std::wstring& text) {
    for (HWND c : Descendants(parent))
        if (TextOf(c) == text) return c;
    return nullptr;
}

// A fixed tool window, centred over the main window.
void ExpectDialogShape(HWND dlg, HWND main) {
    // Both dialogs are compared by the sum of their edges, which is twice the centre, so a
    // tolerance of 2 allows one pixel of centre drift: edges 100 and 300 (sum 400) against 0 and
    // 402 (sum 402) still pass.
    const LONG style = GetWindowLongW(dlg, GWL_STYLE), ex = GetWindowLongW(dlg, GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    EXPECT_FALSE(IsWindowEnabled(main)) << "modal";
    RECT d = WindowRectOf(dlg), m = WindowRectOf(main);
    EXPECT_LE(std::abs((d.left + d.right) - (m.left + m.right)), 2);
    EXPECT_LE(std::abs((d.top + d.bottom) - (m.top + m.bottom)), 2);
}

TEST(Help, ShortcutListShowsEighteenPaddedLines) {
    // AlwaysOnTop is switched on so that the dialog's topmost style can be checked.
    Viewer v = StartViewer({.settings = {{"Set", "AlwaysOnTop", "1"}}});
    ASSERT_TRUE(v.Started());
    v.PostCommand(cmd::ShortcutList);
    HWND dlg = WaitWindow(v.Pid(), L"快捷键");
    ASSERT_NE(dlg, nullptr);
    ExpectDialogShape(dlg, v.Main());
    EXPECT_TRUE(GetWindowLongW(dlg, GWL_EXSTYLE) & WS_EX_TOPMOST) << "topmost exactly when the main window is";
    HWND list = nullptr;
    for (HWND c : Descendants(dlg))
        if (ClassOf(c) == L"ListBox") list = c;
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 18);
    // Reads one list line into a fixed 128-character buffer; the expected lines fit well within
    // it.
    auto line = [&](int i) {
        wchar_t buf[128] = L"";
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
        return std::wstring(buf);
    };
    EXPECT_EQ(line(0), L"方向键                移动图片");
    EXPECT_EQ(line(11), L"CTRL+鼠标轮           放大/缩小图片");
    EXPECT_EQ(line(17), L"CTRL+G                定位图片");
    SaveScreenBmp(ArtefactFolder() + L"\\hotkeys.bmp", WindowRectOf(dlg));
    HWND close = ChildByText(dlg, L"关闭");
    ASSERT_NE(close, nullptr);
    // Posting BN_CLICKED with the button's handle works like a click without mouse or focus, and
    // posting returns at once rather than waiting on the dialog's modal loop.
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(close), BN_CLICKED), reinterpret_cast<LPARAM>(close));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dlg); }));
    // The main window is enabled again only once the modal loop has ended.
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(v.Main()) != FALSE; }));
}

TEST(Help, AboutBoxShowsTheVersionFromTheResource) {
    Viewer v = StartViewer();
    ASSERT_TRUE(v.Started());
    v.PostCommand(cmd::About);
    HWND dlg = WaitWindow(v.Pid(), L"关于");
    ASSERT_NE(dlg, nullptr);
    ExpectDialogShape(dlg, v.Main());
    // This viewer starts without AlwaysOnTop, so the dialog must not be topmost.
    EXPECT_FALSE(GetWindowLongW(dlg, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // Built from the version constants, so the check follows the version number without being
    // edited.
    const std::wstring version = L"版本: " + std::to_wstring(kVersionMajor) + L"." + std::to_wstring(kVersionMinor) +
                                 L"." + std::to_wstring(kVersionRevision);
    EXPECT_NE(ChildByText(dlg, version), nullptr);
    EXPECT_NE(ChildByText(dlg, L"Lumvex"), nullptr) << "the title area";
    SaveScreenBmp(ArtefactFolder() + L"\\about.bmp", WindowRectOf(dlg));
    HWND ok = ChildByText(dlg, L"确定");
    ASSERT_NE(ok, nullptr);
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(ok), BN_CLICKED), reinterpret_cast<LPARAM>(ok));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dlg); }));
}

TEST(Help, MissingHelpTextGivesItsMessage) {
    TempFolder elsewhere;  // a copy of the program without Help.txt beside it
    // Only the executable is copied, so no Help.txt sits beside it.
    ASSERT_TRUE(CopyFileW(ViewerExePath().c_str(), (elsewhere / L"lumvex.exe").c_str(), FALSE));
    Viewer v = StartViewer({.exe = elsewhere / L"lumvex.exe"});
    ASSERT_TRUE(v.Started());
    v.PostCommand(cmd::HelpText);
    HWND box = WaitWindow(v.Pid(), L"Lumvex");
    ASSERT_NE(box, nullptr);
    EXPECT_NE(ChildByText(box, L"找不到文件 Help.txt。"), nullptr);
    // IDOK dismisses the message box in the same way as its button.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    v.Close();
}

TEST(Help, HelpTextOpensInTheRegisteredEditor) {
    // A fresh prefix maps no .txt to an editor: register Wine's notepad.
    HKEY key = nullptr;
    // sizeof on the literal counts the terminating null, which a REG_SZ value includes.
    RegCreateKeyExW(HKEY_CLASSES_ROOT, L".txt", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(L"txtfile"), sizeof(L"txtfile"));
    RegCloseKey(key);
    const wchar_t command[] = L"notepad.exe \"%1\"";
    RegCreateKeyExW(HKEY_CLASSES_ROOT, L"txtfile\\shell\\open\\command", 0, nullptr, 0, KEY_WRITE,
                    nullptr, &key, nullptr);
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command), sizeof(command));
    RegCloseKey(key);
    Viewer v = StartViewer();
    ASSERT_TRUE(v.Started());
    v.PostCommand(cmd::HelpText);
    HWND editor = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        editor = nullptr;
        // The editor belongs to another process, so every top-level window is searched. It takes
        // the first visible one with Help in its title that is not the viewer's main window.
        // Returning FALSE stops the enumeration, and the handle comes back through lp.
        EnumWindows(
            [](HWND h, LPARAM lp) -> BOOL {
                if (IsWindowVisible(h) && TextOf(h).find(L"Help") != std::wstring::npos && ClassOf(h) != L"LumvexMain") {
                    *reinterpret_cast<HWND*>(lp) = h;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&editor));
        return editor != nullptr;
    })) << "an editor window showing Help.txt";
    // No window captioned Lumvex means the viewer showed no error box.
    EXPECT_EQ(FindTopLevel(v.Pid(), nullptr, L"Lumvex"), nullptr) << "no message box";
    // The editor is closed so that it does not outlive the case.
    PostMessageW(editor, WM_CLOSE, 0, 0);
}

}  // namespace
}  // namespace lumvex::e2e
