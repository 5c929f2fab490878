#include "win32/help_dialogs.h"

#include <algorithm>

#include "core/chrome/help_texts.h"
#include "core/texts.h"

#include "win32/controls.h"
#include "win32/gdi_util.h"
#include "win32/handles.h"
#include "win32/modal_dialog.h"
#include "win32/res/resource.h"
#include "win32/text_conv.h"

namespace lumvex::win {
namespace {

// The shortcut list: each line's key part is padded to 22 display columns (a Chinese
// character takes two). No font at hand guarantees that a Chinese character is exactly two
// Latin ones wide, so the line is split at that column and the actions are drawn as a
// second column that starts after the widest key.
struct KeyLine {
    std::wstring key, action;
};

KeyLine SplitAtColumn(const std::wstring& line, int columns) {
    int used = 0;
    size_t i = 0;
    for (; i < line.size() && used < columns; ++i) used += IsWideCodePoint(line[i]) ? 2 : 1;
    std::wstring key = line.substr(0, i);
    while (!key.empty() && key.back() == L' ') key.pop_back();
    return {key, line.substr(i)};
}

// The about box's title area: a raised frame holding the icon and the program's name.
class TitleArea : public Window {
public:
    bool CreateIn(HWND parent, RECT r) {
        Register(L"LumvexAboutTitle", CS_HREDRAW | CS_VREDRAW, nullptr);
        icon_.reset(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_LUMVEX), IMAGE_ICON,
                                                  48, 48, 0)));
        // Tahoma 26.25 pt bold.
        const int height = -MulDiv(2625, ScreenDpi().y, 7200);
        font_.reset(CreateFontW(height, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0, L"Tahoma"));
        return Create(L"LumvexAboutTitle", Wide(text::kAppName).c_str(), WS_CHILD | WS_VISIBLE, 0, r.left, r.top, r.right - r.left,
                      r.bottom - r.top, parent, nullptr);
    }

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_ERASEBKGND) return 1;
        if (msg != WM_PAINT) return Default(msg, wp, lp);
        scoped_paint paint(hwnd());
        HDC dc = paint.get();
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
        // The font is selected after the paint began, so it is deselected before it ends.
        RECT area{iconSize + 28, 0, c.right - 8, c.bottom};
        DrawTextW(dc, Wide(text::kAppName).c_str(), -1, &area, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        return 0;
    }

private:
    unique_icon icon_;
    unique_font font_;
};

}  // namespace

void ShowHotkeyDialog(HWND owner, bool topMost, const std::vector<std::wstring>& lines) {
    std::vector<KeyLine> split;
    for (const std::wstring& l : lines) split.push_back(SplitAtColumn(l, 22));
    TEXTMETRICW tm{};
    SIZE gap{};
    int keyW = 0, actionW = 0;
    {
        window_dc screen(nullptr);
        HDC dc = screen.get();
        scoped_select font(dc, UiFont());
        GetTextMetricsW(dc, &tm);
        GetTextExtentPoint32W(dc, L"    ", 4, &gap);
        for (const KeyLine& k : split) {
            SIZE a{}, b{};
            GetTextExtentPoint32W(dc, k.key.c_str(), static_cast<int>(k.key.size()), &a);
            GetTextExtentPoint32W(dc, k.action.c_str(), static_cast<int>(k.action.size()), &b);
            keyW = std::max<int>(keyW, a.cx);
            actionW = std::max<int>(actionW, b.cx);
        }
    }
    const int actionX = 6 + keyW + gap.cx;
    const int lineH = tm.tmHeight + 3, listW = actionX + actionW + 28, listH = lineH * static_cast<int>(lines.size()) + 6;
    const int clientW = listW + 16, clientH = listH + 52;
    enum { kIdList = 100 };
    ModalDialog dlg(owner, Wide(text::kHotkeyTitle), SIZE{clientW, clientH}, topMost);
    dlg.SetOwnerDrawItemHeight(lineH);
    dlg.onDrawItem = [&](const DRAWITEMSTRUCT& d) {
        if (d.itemID == static_cast<UINT>(-1) || d.itemID >= lines.size()) return;
        FillRect(d.hDC, &d.rcItem, GetSysColorBrush(COLOR_BTNFACE));
        scoped_select f(d.hDC, UiFont());
        SetBkMode(d.hDC, TRANSPARENT);
        SetTextColor(d.hDC, GetSysColor(COLOR_BTNTEXT));
        const KeyLine& k = split[d.itemID];
        ExtTextOutW(d.hDC, d.rcItem.left + 6, d.rcItem.top + 1, 0, nullptr, k.key.c_str(), static_cast<UINT>(k.key.size()), nullptr);
        ExtTextOutW(d.hDC, d.rcItem.left + actionX, d.rcItem.top + 1, 0, nullptr, k.action.c_str(),
                    static_cast<UINT>(k.action.size()), nullptr);
    };
    HWND list = dlg.AddListBox(kIdList, RECT{8, 8, 8 + listW, 8 + listH}, LBS_NOSEL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
    for (const std::wstring& l : lines) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(l.c_str()));
    dlg.SetListBackground(GetSysColorBrush(COLOR_BTNFACE));  // the list on the dialog's own face colour
    const int bw = 75, bh = 24;
    HWND ok = dlg.AddButton(IDOK, Wide(text::kClose), RECT{(clientW - bw) / 2, clientH - bh - 12, (clientW + bw) / 2, clientH - 12}, true);
    dlg.Run(ok);
}

void ShowAboutDialog(HWND owner, bool topMost, const std::wstring& versionText) {
    const int clientW = 300, clientH = 196;
    ModalDialog dlg(owner, Wide(text::kAboutTitle), SIZE{clientW, clientH}, topMost);
    TitleArea title;
    title.CreateIn(dlg.hwnd(), RECT{8, 8, clientW - 8, 80});
    enum { kIdFrame = 100, kIdVersion = 101 };
    dlg.AddGroupBox(kIdFrame, L"", RECT{8, 88, clientW - 8, 140});
    dlg.AddLabel(kIdVersion, versionText, RECT{24, 108, clientW - 24, 126});
    const int bw = 75, bh = 24;
    HWND ok = dlg.AddButton(IDOK, Wide(text::kOk), RECT{(clientW - bw) / 2, clientH - bh - 14, (clientW + bw) / 2, clientH - 14}, true);
    dlg.Run(ok);
}

}  // namespace lumvex::win
