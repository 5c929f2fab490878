#include "win32/toolbar.h"

#include <commctrl.h>

#include "win32/res/resource.h"
#include "win32/text_conv.h"

namespace lumvex::win {

class ToolbarButtonWindow : public Window {
public:
    ToolbarButtonWindow(Toolbar& owner, int index) : owner_(owner), index_(index) {}
    bool CreateIn(HWND strip, RECT r) {
        Register(L"LumvexToolButton", CS_DBLCLKS, GetSysColorBrush(COLOR_BTNFACE));
        picture_.reset(static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_TOOLBAR_BASE + index_),
                                                       IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
        return Create(L"LumvexToolButton", L"", WS_CHILD | WS_VISIBLE, 0, r.left, r.top, r.right - r.left,
                      r.bottom - r.top, strip, reinterpret_cast<HMENU>(static_cast<INT_PTR>(2000 + index_)));
    }
    bool enabled = true, checked = false;

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        switch (msg) {
            case WM_PAINT: {
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(hwnd(), &ps);
                RECT c;
                GetClientRect(hwnd(), &c);
                FillRect(dc, &c, GetSysColorBrush(COLOR_BTNFACE));
                BITMAP bm{};
                if (picture_ && GetObjectW(picture_.get(), sizeof bm, &bm)) {
                    unique_mem_dc mem(CreateCompatibleDC(dc));
                    scoped_select sel(mem.get(), picture_.get());
                    const int x = (c.right - bm.bmWidth) / 2, y = (c.bottom - bm.bmHeight) / 2;
                    if (enabled)
                        TransparentBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem.get(), 0, 0, bm.bmWidth, bm.bmHeight,
                                       RGB(192, 192, 192));
                }
                EndPaint(hwnd(), &ps);
                return 0;
            }
            case WM_LBUTTONDOWN: SetCapture(hwnd()); return 0;
            case WM_LBUTTONUP: {
                if (GetCapture() == hwnd()) ReleaseCapture();
                RECT c;
                GetClientRect(hwnd(), &c);
                POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
                if (enabled && PtInRect(&c, p) && owner_.onClick) owner_.onClick(index_);
                return 0;
            }
        }
        return Default(msg, wp, lp);
    }

private:
    Toolbar& owner_;
    int index_;
    unique_bitmap picture_;
};

Toolbar::Toolbar() = default;
Toolbar::~Toolbar() {
    for (auto* b : buttons_) delete b;
    if (tooltip_ && IsWindow(tooltip_)) DestroyWindow(tooltip_);
}

bool Toolbar::Create(HWND strip, TwipsPerPixel tpp) {
    strip_ = strip;
    // No owner: a topmost pop-up owned by the main window keeps that window from being made
    // topmost itself under Wine ("置顶" would silently fail).
    tooltip_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    for (int i = 0; i < kToolbarButtons; ++i) {
        const ToolbarButton& d = ToolbarButtons()[i];
        RECT r{d.left / tpp.x, 15 / tpp.y, (d.left + 315) / tpp.x, (15 + 300) / tpp.y};
        buttons_[i] = new ToolbarButtonWindow(*this, i);
        buttons_[i]->CreateIn(strip, r);
        std::wstring tip = Wide(d.tooltip);
        TTTOOLINFOW ti{};
        ti.cbSize = sizeof ti;
        ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        ti.hwnd = strip;
        ti.uId = reinterpret_cast<UINT_PTR>(buttons_[i]->hwnd());
        ti.lpszText = tip.data();
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    }
    return true;
}

void Toolbar::SetEnabled(int index, bool enabled) {
    if (index < 0 || index >= kToolbarButtons || !buttons_[index]) return;
    buttons_[index]->enabled = enabled;
    InvalidateRect(buttons_[index]->hwnd(), nullptr, TRUE);
}

void Toolbar::SetChecked(int index, bool checked) {
    if (index < 0 || index >= kToolbarButtons || !buttons_[index]) return;
    buttons_[index]->checked = checked;
    InvalidateRect(buttons_[index]->hwnd(), nullptr, TRUE);
}

bool Toolbar::IsChecked(int index) const { return index >= 0 && index < kToolbarButtons && buttons_[index] && buttons_[index]->checked; }
bool Toolbar::IsEnabled(int index) const { return index >= 0 && index < kToolbarButtons && buttons_[index] && buttons_[index]->enabled; }

void Toolbar::Track() {}

}  // namespace lumvex::win
