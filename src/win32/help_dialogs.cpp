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
    bool CreateIn(HWND parent, RECT r, int dpi) {
        Register(L"LumvexAboutTitle", CS_HREDRAW | CS_VREDRAW, nullptr);
        dpi_ = dpi;
        const int iconSize = ScaleToDpi(48, dpi);
        icon_.reset(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_LUMVEX), IMAGE_ICON,
                                                  iconSize, iconSize, 0)));
        // Tahoma 26.25 pt bold, at the DPI of the window it shows over.
        const int height = -MulDiv(2625, dpi, 7200);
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
        const int lines = 2 * std::max(1, ScaleToDpi(1, dpi_));
        for (int i = 0; i < lines; ++i) {
            DrawBevelLine(dc, {i, i, c.right - 1 - i, i, true});
            DrawBevelLine(dc, {i, i, i, c.bottom - 1 - i, true});
            DrawBevelLine(dc, {i, c.bottom - 1 - i, c.right - 1 - i, c.bottom - 1 - i, false});
            DrawBevelLine(dc, {c.right - 1 - i, i, c.right - 1 - i, c.bottom - 1 - i, false});
        }
        const int iconSize = c.bottom - ScaleToDpi(24, dpi_);
        if (icon_)
            DrawIconEx(dc, ScaleToDpi(14, dpi_), ScaleToDpi(12, dpi_), icon_.get(), iconSize, iconSize, 0, nullptr, DI_NORMAL);
        scoped_select f(dc, font_.get());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(59, 71, 86));
        // The font is selected after the paint began, so it is deselected before it ends.
        RECT area{iconSize + ScaleToDpi(28, dpi_), 0, c.right - ScaleToDpi(8, dpi_), c.bottom};
        DrawTextW(dc, Wide(text::kAppName).c_str(), -1, &area, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        return 0;
    }

private:
    unique_icon icon_;
    unique_font font_;
    int dpi_ = kDesignDpi;
};

}  // namespace

void ShowHotkeyDialog(HWND owner, bool topMost, const std::vector<std::wstring>& lines) {
    std::vector<KeyLine> split;
    for (const std::wstring& l : lines) split.push_back(SplitAtColumn(l, 22));
    TEXTMETRICW tm{};
    SIZE gap{};
    int keyW = 0, actionW = 0;
    // Measured in the font of the owner's DPI; the fixed margins are 96-dpi pixels, scaled.
    const int dpi = WindowDpi(owner);
    auto s = [dpi](int designed) { return ScaleToDpi(designed, dpi); };
    HFONT uiFont = UiFont(owner);
    {
        window_dc screen(nullptr);
        HDC dc = screen.get();
        scoped_select font(dc, uiFont);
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
    const int actionX = s(6) + keyW + gap.cx;
    const int lineH = tm.tmHeight + s(3), listW = actionX + actionW + s(28),
              listH = lineH * static_cast<int>(lines.size()) + s(6);
    const int clientW = listW + s(16), clientH = listH + s(52);
    enum { kIdList = 100 };
    ModalDialog dlg(owner, Wide(text::kHotkeyTitle), SIZE{clientW, clientH}, topMost);
    dlg.SetOwnerDrawItemHeight(lineH);
    dlg.onDrawItem = [&](const DRAWITEMSTRUCT& d) {
        if (d.itemID == static_cast<UINT>(-1) || d.itemID >= lines.size()) return;
        FillRect(d.hDC, &d.rcItem, GetSysColorBrush(COLOR_BTNFACE));
        scoped_select f(d.hDC, uiFont);
        SetBkMode(d.hDC, TRANSPARENT);
        SetTextColor(d.hDC, GetSysColor(COLOR_BTNTEXT));
        const KeyLine& k = split[d.itemID];
        ExtTextOutW(d.hDC, d.rcItem.left + s(6), d.rcItem.top + s(1), 0, nullptr, k.key.c_str(), static_cast<UINT>(k.key.size()), nullptr);
        ExtTextOutW(d.hDC, d.rcItem.left + actionX, d.rcItem.top + s(1), 0, nullptr, k.action.c_str(),
                    static_cast<UINT>(k.action.size()), nullptr);
    };
    HWND list = dlg.AddListBox(kIdList, RECT{s(8), s(8), s(8) + listW, s(8) + listH},
                               LBS_NOSEL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
    for (const std::wstring& l : lines) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(l.c_str()));
    dlg.SetListBackground(GetSysColorBrush(COLOR_BTNFACE));  // the list on the dialog's own face colour
    const int bw = s(75), bh = s(24);
    HWND ok = dlg.AddButton(IDOK, Wide(text::kClose),
                            RECT{(clientW - bw) / 2, clientH - bh - s(12), (clientW + bw) / 2, clientH - s(12)}, true);
    dlg.Run(ok);
}

void ShowAboutDialog(HWND owner, bool topMost, const std::wstring& versionText) {
    // Designed in pixels of a 96-dpi screen.
    const int dpi = WindowDpi(owner);
    auto px = [dpi](int l, int t, int r, int b) { return ScaleRect(dpi, l, t, r, b); };
    const int clientW = 300, clientH = 196;
    const RECT client = px(0, 0, clientW, clientH);
    ModalDialog dlg(owner, Wide(text::kAboutTitle), SIZE{client.right, client.bottom}, topMost);
    TitleArea title;
    title.CreateIn(dlg.hwnd(), px(8, 8, clientW - 8, 80), dpi);
    enum { kIdFrame = 100, kIdVersion = 101 };
    dlg.AddGroupBox(kIdFrame, L"", px(8, 88, clientW - 8, 140));
    dlg.AddLabel(kIdVersion, versionText, px(24, 108, clientW - 24, 126));
    const int bw = 75, bh = 24;
    HWND ok = dlg.AddButton(IDOK, Wide(text::kOk),
                            px((clientW - bw) / 2, clientH - bh - 14, (clientW + bw) / 2, clientH - 14), true);
    dlg.Run(ok);
}

}  // namespace lumvex::win
