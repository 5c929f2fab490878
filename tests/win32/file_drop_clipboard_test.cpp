// The file-drop block built by the core, through the real clipboard, read back as the
// shell reads it when pasting.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include "core/commands/file_drop.h"
#include "win32/clipboard_win32.h"
#include "win32/text_conv.h"

namespace lumvex::win {
namespace {

// Names with an unpaired surrogate too (legal in Windows names): the list names exactly them.
TEST(FileDropClipboard, TheDropListNamesTheFileAndNothingElseIsOffered) {
    HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    for (const std::wstring path : {L"C:\\图片\\a, b 😀.jpg", L"C:\\a\xD800.jpg", L"C:\\\xDC80\xDCFF\\b.jpg"}) {
        Win32Clipboard clipboard(owner);
        ASSERT_TRUE(clipboard.putFileDrop(BuildFileDropBlock({Utf8(path)})));

        ASSERT_TRUE(OpenClipboard(nullptr));
        EXPECT_EQ(CountClipboardFormats(), 1);
        auto drop = static_cast<HDROP>(GetClipboardData(CF_HDROP));
        ASSERT_NE(drop, nullptr);
        EXPECT_EQ(DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0), 1u);
        wchar_t name[MAX_PATH] = L"";
        DragQueryFileW(drop, 0, name, MAX_PATH);
        EXPECT_EQ(std::wstring(name), path);
        CloseClipboard();
    }
    DestroyWindow(owner);
}

}  // namespace
}  // namespace lumvex::win
