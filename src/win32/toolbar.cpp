#include "win32/toolbar.h"

#include <commctrl.h>

#include <optional>

#include "core/util/text.h"
#include "win32/gdi_util.h"
#include "win32/res/resource.h"
#include "win32/text_conv.h"

namespace lumvex::win {
namespace {

const wchar_t kButtonClass[] = L"LumvexToolButton";
constexpr DWORD kDSna = 0x00220326;  // destination AND NOT source

uint32_t ButtonFace() { return SystemColor(COLOR_BTNFACE); }

}  // namespace

class ToolbarButtonWindow : public Window {
public:
    ToolbarButtonWindow(Toolbar& owner, int index) : owner_(owner), index_(index) {}

    bool CreateIn(HWND strip, RECT r) {
        Register(kButtonClass, CS_DBLCLKS, nullptr);
        MakeSurface(r);
        return Create(kButtonClass, L"", WS_CHILD | WS_VISIBLE, 0, r.left, r.top, width_, height_, strip,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdToolButtonBase + index_)));
    }

    // Moved and sized again (another DPI); the caller draws the look anew.
    void Place(RECT r) {
        MakeSurface(r);
        SetWindowPos(hwnd(), nullptr, r.left, r.top, width_, height_, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // DrawTransparentPicture: the picture centred on the background, its key pixels letting
    // the background through, by the monochrome mask technique.
    void DrawNormal(HBITMAP picture) {
        if (!surface_) return;
        unique_mem_dc dst(CreateCompatibleDC(nullptr));
        scoped_select selDst(dst.get(), surface_.get());
        RECT all{0, 0, width_, height_};
        unique_brush face(CreateSolidBrush(ButtonFace()));
        FillRect(dst.get(), &all, face.get());
        BITMAP bm{};
        if (picture && GetObjectW(picture, sizeof bm, &bm) && bm.bmWidth > 0 && bm.bmHeight > 0) {
            const int w = bm.bmWidth, h = bm.bmHeight;
            const int x = RoundHalfEven((width_ - w) / 2.0), y = RoundHalfEven((height_ - h) / 2.0);
            unique_mem_dc src(CreateCompatibleDC(nullptr)), maskDc(CreateCompatibleDC(nullptr)),
                inkDc(CreateCompatibleDC(nullptr));
            unique_bitmap mask(CreateBitmap(w, h, 1, 1, nullptr));
            unique_bitmap ink = CreateTopDownDib(nullptr, w, h, 32);
            if (src && maskDc && inkDc && mask && ink) {
                scoped_select s1(src.get(), picture), s2(maskDc.get(), mask.get()), s3(inkDc.get(), ink.get());
                // Key pixels become 1 in the mask, all others 0.
                SetBkColor(src.get(), kToolbarKeyColor);
                BitBlt(maskDc.get(), 0, 0, w, h, src.get(), 0, 0, SRCCOPY);
                // A copy of the picture with its key pixels black (mask 1 -> white -> D & ~S).
                BitBlt(inkDc.get(), 0, 0, w, h, src.get(), 0, 0, SRCCOPY);
                SetBkColor(inkDc.get(), RGB(255, 255, 255));
                SetTextColor(inkDc.get(), RGB(0, 0, 0));
                BitBlt(inkDc.get(), 0, 0, w, h, maskDc.get(), 0, 0, kDSna);
                // Hole where the picture shows, then the picture into the hole.
                SetBkColor(dst.get(), RGB(255, 255, 255));
                SetTextColor(dst.get(), RGB(0, 0, 0));
                BitBlt(dst.get(), x, y, w, h, maskDc.get(), 0, 0, SRCAND);
                BitBlt(dst.get(), x, y, w, h, inkDc.get(), 0, 0, SRCPAINT);
            }
        }
        GdiFlush();
        Refresh();
    }

    // EmbossPicture over the persistent image: what is shown becomes its grey relief.
    void Emboss() {
        auto bits = Bits();
        if (!bits) return;
        EmbossPicture(*bits, true, ButtonFace());
        Refresh();
    }

    // PaintBackground: the white dither over the persistent image's background pixels.
    void Dither() {
        auto bits = Bits();
        if (!bits) return;
        PaintBackground(*bits, ButtonFace());
        Refresh();
    }

    void Refresh() { InvalidateRect(hwnd(), nullptr, FALSE); }
    PixelSize Size() const { return {width_, height_}; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) {
        enabled_ = enabled;
        EnableWindow(hwnd(), enabled ? TRUE : FALSE);
    }

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        switch (msg) {
            case WM_ERASEBKGND: return 1;
            case WM_PAINT: {
                scoped_paint paint(hwnd());
                if (surface_) {
                    unique_mem_dc mem(CreateCompatibleDC(paint.get()));
                    scoped_select sel(mem.get(), surface_.get());
                    BitBlt(paint.get(), 0, 0, width_, height_, mem.get(), 0, 0, SRCCOPY);
                }
                return 0;
            }
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:  // the second press of a double click is a press too
                SetCapture(hwnd());
                owner_.OnPress(index_);
                return 0;
            case WM_LBUTTONUP: {
                // A press on this button took the capture; a release without it was pressed
                // elsewhere. The point is where the release happened, from the message itself.
                const bool pressedHere = GetCapture() == hwnd();
                if (pressedHere) ReleaseCapture();
                const PixelPoint at{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
                owner_.OnRelease(index_, kLeftButton, at, pressedHere);
                return 0;
            }
        }
        return Default(msg, wp, lp);
    }

private:
    void MakeSurface(RECT r) {
        width_ = r.right - r.left;
        height_ = r.bottom - r.top;
        // 32 bits, top-down: the button's persistent image, whose bits the looks edit in place.
        bits_ = nullptr;
        surface_ = CreateTopDownDib(nullptr, width_, height_, 32, &bits_);
    }

    // The persistent image's bits, once GDI has finished drawing into them.
    std::optional<PixelBits> Bits() {
        DIBSECTION ds{};
        if (!surface_ || !bits_ || GetObjectW(surface_.get(), sizeof ds, &ds) != sizeof ds) return std::nullopt;
        const BITMAP& bm = ds.dsBm;
        if (bm.bmWidth <= 0 || bm.bmHeight <= 0) return std::nullopt;
        GdiFlush();
        const size_t size = static_cast<size_t>(bm.bmWidthBytes) * static_cast<size_t>(bm.bmHeight);
        return PixelBits{{static_cast<uint8_t*>(bits_), size}, bm.bmWidth, bm.bmHeight, bm.bmWidthBytes,
                         bm.bmWidthBytes / bm.bmWidth};
    }

    Toolbar& owner_;
    int index_;
    int width_ = 0, height_ = 0;
    unique_bitmap surface_;
    void* bits_ = nullptr;
    bool enabled_ = true;
};

Toolbar::Toolbar() = default;
Toolbar::~Toolbar() {
    if (tooltip_ && IsWindow(tooltip_)) DestroyWindow(tooltip_);
}

bool Toolbar::Valid(int index) const { return index >= 0 && index < kToolbarButtons && buttons_[index]; }

namespace {
RECT ToRect(const PixelRect& r) { return {r.left, r.top, r.left + r.width, r.top + r.height}; }
}  // namespace

RECT Toolbar::ButtonRect(int index) const { return ToRect(ToolbarButtonPx(index, dpi_)); }

RECT Toolbar::FrameRect(int index) const { return ToRect(FrameAroundPx(ToolbarButtonPx(index, dpi_), dpi_)); }

// The pictures rendered nearest to the DPI's size: crisp, never stretched.
void Toolbar::LoadPictures() {
    const int size = NearestArtSize(16, dpi_, kToolbarArtSizes);
    for (int i = 0; i < kToolbarButtons; ++i) {
        pictures_[i].reset(static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ToolbarPictureId(i, size)),
                                                           IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
        if (!pictures_[i])  // the designed size at least
            pictures_[i].reset(static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_TOOLBAR_BASE + i),
                                                               IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    }
}

void Toolbar::SetDpi(int dpi) {
    if (dpi <= 0 || dpi == dpi_) return;
    dpi_ = dpi;
    LoadPictures();
    for (int i = 0; i < kToolbarButtons; ++i) {
        if (!Valid(i)) continue;
        ToolbarButtonWindow& b = *buttons_[i];
        b.Place(ButtonRect(i));
        // The look the button had, drawn again from its new picture.
        b.DrawNormal(pictures_[i].get());
        if (IsChecked(i)) b.Dither();
        else if (!b.Enabled()) b.Emboss();
        if (const int f = checks_.FrameOf(i); f > 0 && static_cast<size_t>(f) < checkFrames_.size() && checkFrames_[static_cast<size_t>(f)]) {
            const RECT r = FrameRect(i);
            SetWindowPos(checkFrames_[static_cast<size_t>(f)]->hwnd(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    // The hover frame is placed again on the next tick.
    hotButton_ = -1;
    if (hover_.hwnd()) ShowWindow(hover_.hwnd(), SW_HIDE);
}

bool Toolbar::Create(HWND strip, int dpi) {
    strip_ = strip;
    dpi_ = dpi > 0 ? dpi : kDesignDpi;
    // No owner: a topmost pop-up owned by the main window keeps that window from being made
    // topmost itself under Wine ("置顶" would silently fail).
    tooltip_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    LoadPictures();
    for (int i = 0; i < kToolbarButtons; ++i) {
        buttons_[i] = std::make_unique<ToolbarButtonWindow>(*this, i);
        if (!buttons_[i]->CreateIn(strip, ButtonRect(i))) {
            buttons_[i].reset();
            continue;
        }
        buttons_[i]->DrawNormal(pictures_[i].get());
        std::wstring tip = Wide(ToolbarButtons()[i].tooltip);
        TTTOOLINFOW ti{};
        ti.cbSize = sizeof ti;
        ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        ti.hwnd = strip;
        ti.uId = reinterpret_cast<UINT_PTR>(buttons_[i]->hwnd());
        ti.lpszText = tip.data();
        if (tooltip_) SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    }
    // The hover frame: a bare raised bevel, hidden until the cursor is over a button.
    if (hover_.CreateIn(strip, kIdToolFrameBase)) {
        ShowWindow(hover_.hwnd(), SW_HIDE);
        hover_.SetBare(true);
        hover_.SetLook(BevelLook::Raised);
    }
    checkFrames_.resize(1);
    return true;
}

void Toolbar::SetEnabled(int index, bool enabled) {
    if (!Valid(index)) return;
    ToolbarButtonWindow& b = *buttons_[index];
    if (b.Enabled() == enabled) return;
    if (enabled) {
        b.SetEnabled(true);
        // Drawn again from the designed picture, so the relief never piles up.
        b.DrawNormal(pictures_[index].get());
    } else {
        b.Emboss();
        b.SetEnabled(false);
        // The hover frame never stays on a disabled button: the next tick places it again.
        if (hotButton_ == index) hotButton_ = -1;
    }
}

void Toolbar::SetChecked(int index, bool checked) {
    if (!Valid(index)) return;
    ToolbarButtonWindow& b = *buttons_[index];
    const CheckFrames::Step step = checks_.SetButtonChecked(index, checked);
    if (step.created) {
        if (checkFrames_.size() <= static_cast<size_t>(step.frame)) checkFrames_.resize(static_cast<size_t>(step.frame) + 1);
        auto frame = std::make_unique<Panel>();
        if (frame->CreateIn(strip_, kIdToolFrameBase + step.frame)) {
            ShowWindow(frame->hwnd(), SW_HIDE);
            frame->SetBare(true);
            const RECT r = FrameRect(index);
            // Beneath the button: only its one-pixel bevel shows and the button stays clickable.
            SetWindowPos(frame->hwnd(), HWND_BOTTOM, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOACTIVATE);
            checkFrames_[static_cast<size_t>(step.frame)] = std::move(frame);
        }
    }
    if (static_cast<size_t>(step.frame) < checkFrames_.size() && checkFrames_[static_cast<size_t>(step.frame)])
        ShowWindow(checkFrames_[static_cast<size_t>(step.frame)]->hwnd(), step.visible ? SW_SHOWNA : SW_HIDE);
    if (checked) b.Dither();
    else b.DrawNormal(pictures_[index].get());
}

bool Toolbar::IsChecked(int index) const { return checks_.IsButtonChecked(index); }
bool Toolbar::IsEnabled(int index) const { return Valid(index) && buttons_[index]->Enabled(); }

void Toolbar::Track() {
    if (!hover_.hwnd()) return;
    std::array<PixelRect, kToolbarButtons> rects{};
    for (int i = 0; i < kToolbarButtons; ++i) {
        RECT r{};
        if (Valid(i) && GetWindowRect(buttons_[i]->hwnd(), &r)) rects[i] = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    }
    POINT c{};
    if (!GetCursorPos(&c)) return;
    const int hovered = HoveredButton(rects, {c.x, c.y});
    switch (TrackHover(hotButton_, hovered, IsEnabled(hovered), IsChecked(hovered))) {
        case HoverAction::None: break;
        case HoverAction::Hide:
            if (IsWindowVisible(hover_.hwnd())) ShowWindow(hover_.hwnd(), SW_HIDE);
            break;
        case HoverAction::ShowAt: {
            const RECT r = FrameRect(hovered);
            SetWindowPos(hover_.hwnd(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            hover_.SetLook(BevelLook::Raised);
            SetWindowPos(buttons_[hovered]->hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            break;
        }
    }
}

POINT Toolbar::ToScreen(int index, PixelPoint at) const {
    POINT p{at.x, at.y};
    if (Valid(index)) ClientToScreen(buttons_[index]->hwnd(), &p);
    return p;
}

void Toolbar::OnPress(int) { hover_.SetLook(BevelLook::Sunken); }

void Toolbar::OnRelease(int index, int mouseButton, PixelPoint at, bool pressedHere) {
    if (!Valid(index)) return;
    const ButtonRelease r =
        ToolbarMouseUp(index, mouseButton, IsChecked(index), at, buttons_[index]->Size(), false, pressedHere);
    if (r.resetHover) {
        hotButton_ = -1;
        hover_.SetLook(BevelLook::Raised);
    }
    if (r.run && onClick) onClick(index, at);
}

}  // namespace lumvex::win
