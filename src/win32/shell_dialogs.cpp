/*
 * Builds the NUL-separated filter list, runs the common Open dialog and the shell folder browser,
 * and lays out the go-to box as a ModalDialog. Sizes given in twips are converted at the owner's
 * DPI, and the go-to box stays open until its callback accepts the text.
 */
#include "win32/shell_dialogs.h"

#include <commdlg.h>
#include <shlobj.h>

#include <vector>

#include "core/texts.h"
#include "win32/gdi_util.h"
#include "win32/modal_dialog.h"
#include "win32/text_conv.h"

namespace lumvex::win {

// Example: one filter "Images" with "*.png" gives "Images\0*.png\0\0"; the wstring keeps the
// embedded NULs, and c_str() appends one more.
std::wstring FilterText(std::span<const FileFilter> filters) {
    std::wstring filter;
    for (const FileFilter& f : filters) {
        filter += Wide(f.description);
        filter += L'\0';
        filter += Wide(f.patterns);
        filter += L'\0';
    }
    filter += L'\0';
    return filter;
}

std::wstring ShowOpenDialog(HWND owner, const std::wstring& title, std::span<const FileFilter> filters) {
    const std::wstring filter = FilterText(filters);
    // Long paths and names in any script: a generous buffer, not the old 255 characters.
    std::vector<wchar_t> file(32768, L'\0');
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.hInstance = GetModuleHandleW(nullptr);
    ofn.lpstrFilter = filter.c_str();
    // With no custom filter, index 0 selects the first filter in the list.
    ofn.nFilterIndex = 0;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrTitle = title.c_str();
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    // A cancel and a failure both come back as empty text.
    if (!GetOpenFileNameW(&ofn)) return {};
    // The copy stops at the first NUL, which here ends the single chosen path.
    return std::wstring(file.data());
}

std::wstring BrowseForFolder(HWND owner, const std::wstring& title) {
    BROWSEINFOW bi{};
    bi.hwndOwner = owner;
    bi.lpszTitle = title.c_str();
    bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN;
    LPITEMIDLIST item = SHBrowseForFolderW(&bi);
    if (!item) return {};
    std::vector<wchar_t> path(32768, L'\0');
    std::wstring result;
    // On failure the result stays empty; the item list is still freed below.
    if (SHGetPathFromIDListW(item, path.data()))
        result = path.data();
    CoTaskMemFree(item);
    return result;
}

void RunGoToDialog(HWND owner, bool topMost, const std::wstring& refusal,
                   const std::function<bool(const std::string&)>& onOk) {
    // Laid out in twips like the rest of the window, placed on whole pixels of the owner's DPI.
    const int dpi = WindowDpi(owner);
    // Converts a twip rectangle to pixels; width and height are converted on their own and added
    // to the converted left and top.
    auto px = [dpi](int l, int t, int w, int h) {
        const int left = TwipsAtDpi(l, dpi), top = TwipsAtDpi(t, dpi);
        return RECT{left, top, left + TwipsAtDpi(w, dpi), top + TwipsAtDpi(h, dpi)};
    };
    enum { kIdLabel = 100, kIdText = 101 };
    ModalDialog dlg(owner, Wide(text::kGoToTitle), SIZE{TwipsAtDpi(2985, dpi), TwipsAtDpi(540, dpi)}, topMost);
    dlg.AddLabel(kIdLabel, Wide(text::kGoToLabel), px(60, 180, 450, 255));
    HWND edit = dlg.AddEdit(kIdText, L"", px(540, 120, 675, 270), ES_RIGHT);
    // The edit accepts at most 10 typed characters, well within buf below.
    SendMessageW(edit, EM_SETLIMITTEXT, 10, 0);
    dlg.AddButton(IDOK, Wide(text::kGoToOk), px(1380, 120, 735, 300), true);
    dlg.AddButton(IDCANCEL, Wide(text::kCancel), px(2160, 120, 735, 300), false);
    dlg.onCommand = [&](int id) {
        // Returning true closes the dialog: Cancel closes without calling onOk, other ids keep it
        // open.
        if (id != IDOK) return id == IDCANCEL;
        wchar_t buf[64] = L"";
        GetWindowTextW(edit, buf, 64);
        if (onOk(Utf8(buf))) return true;
        // Owned by the dialog: the main window is disabled under it, and the dialog must
        // not stay clickable while the box is up.
        MessageBoxW(dlg.hwnd(), refusal.c_str(), Wide(text::kAppName).c_str(), MB_OK | MB_ICONWARNING);
        // Focus returns to the edit so the user can correct the text right away.
        SetFocus(edit);
        return false;
    };
    dlg.Run(edit);
}

}  // namespace lumvex::win
