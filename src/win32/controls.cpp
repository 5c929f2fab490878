/*
 * Provides three child window classes that each register their class on creation and paint
 * themselves. Panel fills its background, draws its window text as a label and then its bevel
 * lines. A bare panel skips the fill and the label and lets the mouse through. Split draws only
 * the lines SplitLines gives for its client size. Strip fills its background with a brush it owns
 * and passes right-button-up and double-click messages to onMouse.
 */
#include "win32/controls.h"

#include "win32/gdi_util.h"

namespace lumvex::win {
namespace {
const wchar_t kPanelClass[] = L"LumvexPanel";
const wchar_t kSplitClass[] = L"LumvexSplit";
const wchar_t kStripClass[] = L"LumvexStrip";
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);

PixelSize ClientOf(HWND h) {
    RECT r{};
    GetClientRect(h, &r);
    return {r.right - r.left, r.bottom - r.top};
}
}  // namespace

HFONT UiFont(HWND window) { return UiFontForDpi(WindowDpi(window)); }

void DrawBevelLine(HDC dc, const BevelLine& l) {
    // The line's end points are inclusive, hence the +1: from (0,0) to (5,0) fills a 6 by 1
    // rectangle. An inverted line fills nothing.
    RECT r{l.x1, l.y1, l.x2 + 1, l.y2 + 1};
    if (r.right <= r.left || r.bottom <= r.top) return;
    SetBkColor(dc, l.light ? kWhite : kGrey);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);  // a solid fill without a brush
}

bool Panel::CreateIn(HWND parent, int id) {
    Register(kPanelClass, CS_HREDRAW | CS_VREDRAW, nullptr);
    // Created at the parent's origin, 1 by 1, with the id as its control id.
    return Create(kPanelClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 1, 1, parent,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

void Panel::SetText(const std::wstring& text) {
    SetWindowTextW(hwnd(), text.c_str());
    // TRUE erases too: the label is repainted from the new window text.
    InvalidateRect(hwnd(), nullptr, TRUE);
}

void Panel::SetLook(BevelLook look) {
    // Setting the same look again causes no repaint.
    if (look_ == look) return;
    look_ = look;
    InvalidateRect(hwnd(), nullptr, TRUE);
}

void Panel::SetBare(bool bare) {
    bare_ = bare;
    LONG_PTR ex = GetWindowLongPtrW(hwnd(), GWL_EXSTYLE);
    // Only the transparent extended style changes; all other extended styles are kept.
    SetWindowLongPtrW(hwnd(), GWL_EXSTYLE, bare ? (ex | WS_EX_TRANSPARENT) : (ex & ~WS_EX_TRANSPARENT));
    InvalidateRect(hwnd(), nullptr, TRUE);
}

void Panel::Paint(HDC dc) {
    PixelSize c = ClientOf(hwnd());
    // A bare panel paints neither background nor label; whatever lies behind shows through.
    if (!bare_) {
        RECT all{0, 0, c.width, c.height};
        FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
        wchar_t buf[1024];
        // At most 1023 characters are read, so a longer label is cut.
        int n = GetWindowTextW(hwnd(), buf, 1024);
        scoped_select font(dc, UiFont(hwnd()));
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        int blanks = 0;
        while (blanks < n && buf[blanks] == L' ') ++blanks;
        SIZE blankSize{};
        // The width of the leading spaces, say two of them, is measured in the label font. It is
        // passed to PanelLabelOrigin together with the text height and the reserved left pixels;
        // with no leading space it stays 0.
        if (blanks) GetTextExtentPoint32W(dc, buf, blanks, &blankSize);
        LabelOrigin o = PanelLabelOrigin(c, tm.tmHeight, reservedLeft_, blankSize.cx);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        RECT clip{0, 0, c.width, c.height};
        ExtTextOutW(dc, o.x, o.y, ETO_CLIPPED, &clip, buf, static_cast<UINT>(n), nullptr);
    }
    // The bevel is drawn last, over the label, and in bare mode too.
    for (const BevelLine& l : PanelBevel(c, look_)) DrawBevelLine(dc, l);
}

LRESULT Panel::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        // Painting is left to WM_PAINT, which fills the whole client when not bare.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            scoped_paint paint(hwnd());
            Paint(paint.get());
            return 0;
        }
        case WM_NCHITTEST:
            // A bare frame lets the mouse through to the button it surrounds.
            if (bare_) return HTTRANSPARENT;
            break;
    }
    return Default(msg, wp, lp);
}

bool Split::CreateIn(HWND parent, int id) {
    Register(kSplitClass, CS_HREDRAW | CS_VREDRAW, nullptr);
    return Create(kSplitClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 2, 1, parent,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

LRESULT Split::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ERASEBKGND) return 1;
    if (msg == WM_PAINT) {
        scoped_paint paint(hwnd());
        for (const BevelLine& l : SplitLines(ClientOf(hwnd()))) DrawBevelLine(paint.get(), l);
        return 0;
    }
    return Default(msg, wp, lp);
}

bool Strip::CreateIn(HWND parent, int id, COLORREF background, DWORD extraStyle) {
    Register(kStripClass, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, nullptr);
    color_ = background;
    // The old brush is replaced. color_ keeps the colour itself for Background().
    brush_.reset(CreateSolidBrush(background));
    return Create(kStripClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | extraStyle, 0, 0, 0,
                  1, 1, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

void Strip::SetBackground(COLORREF rgb) {
    color_ = rgb;
    brush_.reset(CreateSolidBrush(rgb));
    InvalidateRect(hwnd(), nullptr, TRUE);
}

LRESULT Strip::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // The callback only observes: the same message still goes on below and to Default.
    if (onMouse && (msg == WM_RBUTTONUP || msg == WM_LBUTTONDBLCLK)) onMouse(msg, wp, lp);
    if (msg == WM_ERASEBKGND) {
        RECT r;
        GetClientRect(hwnd(), &r);
        // For WM_ERASEBKGND, wp carries the device context to erase.
        FillRect(reinterpret_cast<HDC>(wp), &r, brush_.get());
        return 1;
    }
    return Default(msg, wp, lp);
}

}  // namespace lumvex::win
