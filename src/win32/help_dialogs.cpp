#include "win32/help_dialogs.h"

#include "win32/controls.h"
#include "win32/handles.h"
#include "win32/modal_dialog.h"
#include "win32/res/resource.h"

namespace lumvex::win {
namespace {

// The shortcut list lines up its columns by character width, so it needs a font whose
// Latin letters are half as wide as its Chinese ones.
HFONT ListFont() {
    static HFONT font = [] {
        HDC dc = GetDC(nullptr);
        const int height = -MulDiv(9, GetDeviceCaps(dc, LOGPIXELSY), 72);
        HFONT chosen = nullptr;
        for (const wchar_t* face : {L"NSimSun", L"新宋体", L"WenQuanYi Micro Hei Mono", L"WenQuanYi Zen Hei Mono"}) {
            LOGFONTW want{};
            want.lfCharSet = DEFAULT_CHARSET;
            wcsncpy(want.lfFaceName, face, LF_FACESIZE - 1);
            bool found = false;
            EnumFontFamiliesExW(
                dc, &want,
                [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM lp) -> int {
                    *reinterpret_cast<bool*>(lp) = true;
                    return 0;
                },
                reinterpret_cast<LPARAM>(&found), 0);
            if (found) {
                chosen = CreateFontW(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY,
                                     FIXED_PITCH | FF_MODERN, face);
                break;
            }
        }
        ReleaseDC(nullptr, dc);
        return chosen ? chosen : UiFont();
    }();
    return font;
}

// The about box's title area: a raised frame holding the icon and the program's name.
class TitleArea : public Window {
public:
    bool CreateIn(HWND parent, RECT r) {
        Register(L"LumvexAboutTitle", CS_HREDRAW | CS_VREDRAW, nullptr);
        icon_.reset(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_LUMVEX), IMAGE_ICON,
                                                  48, 48, 0)));
        HDC dc = GetDC(nullptr);
        // Tahoma 26.25 pt bold.
        const int height = -MulDiv(2625, GetDeviceCaps(dc, LOGPIXELSY), 7200);
        ReleaseDC(nullptr, dc);
        font_.reset(CreateFontW(height, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0, L"Tahoma"));
        return Create(L"LumvexAboutTitle", L"Lumvex", WS_CHILD | WS_VISIBLE, 0, r.left, r.top, r.right - r.left,
                      r.bottom - r.top, parent, nullptr);
    }

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_ERASEBKGND) return 1;
        if (msg != WM_PAINT) return Default(msg, wp, lp);
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd(), &ps);
        RECT c;
        GetClientRect(hwnd(), &c);
        FillRect(dc, &c, GetSysColorBrush(COLOR_BTNFACE));
        // Two white lines on the top and left, grey on the bottom and right.
        for (int i = 0; i < 2; ++i) {
            DrawBevelLine(dc, {i, i, c.right - 1 - i, i, true});
            DrawBevelLine(dc, {i, i, i, c.bottom - 1 - i, true});
            DrawBevelLine(dc, {i, c.bottom - 1 - i, c.right - 1 - i, c.bottom - 1 - i, false});
            DrawBevelLine(dc, {c.right - 1 - i, i, c.right - 1 - i, c.bottom - 1 - i, false});
        }
        const int iconSize = c.bottom - 24;
        if (icon_) DrawIconEx(dc, 14, 12, icon_.get(), iconSize, iconSize, 0, nullptr, DI_NORMAL);
        scoped_select f(dc, font_.get());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(59, 71, 86));
        RECT text{iconSize + 28, 0, c.right - 8, c.bottom};
        DrawTextW(dc, L"Lumvex", -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        EndPaint(hwnd(), &ps);
        return 0;
    }

private:
    unique_icon icon_;
    unique_font font_;
};

}  // namespace

void ShowHotkeyDialog(HWND owner, bool topMost, const std::vector<std::wstring>& lines) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, ListFont());
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    int widest = 0;
    for (const std::wstring& l : lines) {
        SIZE s{};
        GetTextExtentPoint32W(dc, l.c_str(), static_cast<int>(l.size()), &s);
        widest = s.cx > widest ? s.cx : widest;
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    const int lineH = tm.tmHeight + 2, listW = widest + 40, listH = lineH * static_cast<int>(lines.size()) + 6;
    const int clientW = listW + 16, clientH = listH + 52;
    enum { kIdList = 100 };
    ModalDialog dlg(owner, L"快捷键", SIZE{clientW, clientH}, topMost);
    HWND list = dlg.AddListBox(kIdList, RECT{8, 8, 8 + listW, 8 + listH}, LBS_NOSEL);
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(ListFont()), FALSE);
    SendMessageW(list, LB_SETITEMHEIGHT, 0, lineH);
    for (const std::wstring& l : lines) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(l.c_str()));
    dlg.listBackground = GetSysColorBrush(COLOR_BTNFACE);  // the list on the dialog's own face colour
    const int bw = 75, bh = 24;
    HWND ok = dlg.AddButton(IDOK, L"关闭", RECT{(clientW - bw) / 2, clientH - bh - 12, (clientW + bw) / 2, clientH - 12}, true);
    dlg.Run(ok);
}

void ShowAboutDialog(HWND owner, bool topMost, const std::wstring& versionText) {
    const int clientW = 300, clientH = 196;
    ModalDialog dlg(owner, L"关于", SIZE{clientW, clientH}, topMost);
    TitleArea title;
    title.CreateIn(dlg.hwnd(), RECT{8, 8, clientW - 8, 80});
    enum { kIdFrame = 100, kIdVersion = 101 };
    dlg.AddGroupBox(kIdFrame, L"", RECT{8, 88, clientW - 8, 140});
    dlg.AddLabel(kIdVersion, versionText, RECT{24, 108, clientW - 24, 126});
    const int bw = 75, bh = 24;
    HWND ok = dlg.AddButton(IDOK, L"确定", RECT{(clientW - bw) / 2, clientH - bh - 14, (clientW + bw) / 2, clientH - 14}, true);
    dlg.Run(ok);
}

}  // namespace lumvex::win
