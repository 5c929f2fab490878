/*
 * Shows an image in one of three layers, checked in this order on each paint: a passing preview
 * drawn the cheap way, a finished drawing kept as a client-sized bitmap, or a picture rendered
 * anew on every paint. KeepSpare moves the finished bitmap aside, so that DrawStretched can reuse
 * it when the client size has not changed. DrawContent serves both WM_PAINT and ReadPixels,
 * shifting by an origin so that the same code fills the window's DC or an offscreen DIB.
 * FileIconBox is a small child window that draws a file's icon over the button-face colour.
 */
#include "win32/image_box.h"

#include <shellapi.h>

#include <utility>

#include "win32/file_icons.h"
#include "win32/gdi_util.h"
#include "win32/ole_picture.h"
#include "win32/picture_loader_win32.h"

namespace lumvex::win {
namespace {
const wchar_t kImageBoxClass[] = L"LumvexImageBox";
const wchar_t kFileIconClass[] = L"LumvexFileIcon";
}  // namespace

bool ImageBox::CreateIn(HWND parent, int id) {
    Register(kImageBoxClass, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, nullptr);
    // Created hidden at 1 x 1 with no WS_VISIBLE; the parent sizes and shows it later.
    return Create(kImageBoxClass, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 1, 1, parent,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

void ImageBox::SetBackground(COLORREF color) {
    background_ = color;
    InvalidateRect(hwnd(), nullptr, FALSE);
}

// Moves the finished bitmap and its size into the spare, releasing any older spare; with no bitmap
// the existing spare stays untouched.
void ImageBox::KeepSpare() {
    if (!bitmap_) return;
    spare_ = std::move(bitmap_);
    spareSize_ = std::exchange(bitmapSize_, SIZE{});
}

void ImageBox::Clear() {
    picture_.reset();
    KeepSpare();
    InvalidateRect(hwnd(), nullptr, FALSE);
}

void ImageBox::SetPicture(PicturePtr picture) {
    KeepSpare();
    picture_ = std::move(picture);
    InvalidateRect(hwnd(), nullptr, FALSE);
}

void ImageBox::DrawStretched(const PicturePtr& picture, const RECT& target) {
    // The stretched bitmap becomes the layer shown, so the plain picture is dropped first; on an
    // empty client or a null picture it returns before the current bitmap is touched.
    picture_.reset();
    RECT client{};
    GetClientRect(hwnd(), &client);
    if (client.right <= 0 || client.bottom <= 0 || !picture) return;
    window_dc screen(hwnd());
    KeepSpare();
    unique_bitmap dib;
    // A spare is reused only at the exact client size (a 640 x 480 spare serves a 640 x 480
    // client); any other spare is released on the next line.
    if (spare_ && spareSize_.cx == client.right && spareSize_.cy == client.bottom) dib = std::move(spare_);
    spare_.reset();
    if (!dib) dib = CreateTopDownDib(screen.get(), client.right, client.bottom, 32);
    if (!dib) return;
    unique_mem_dc mem(CreateCompatibleDC(screen.get()));
    {
        scoped_select sel(mem.get(), dib.get());
        SetBkColor(mem.get(), background_);
        // An opaque ExtTextOutW with no text fills the rectangle in the background colour.
        ExtTextOutW(mem.get(), 0, 0, ETO_OPAQUE, &client, nullptr, 0, nullptr);
        // Smooth shrinking: the box holds the final drawing, so quality wins over speed here.
        SetStretchBltMode(mem.get(), HALFTONE);
        // HALFTONE stretching needs the brush origin set again after the mode is chosen.
        SetBrushOrgEx(mem.get(), 0, 0, nullptr);
        RenderPicture(mem.get(), *picture, target);
    }
    bitmap_ = std::move(dib);
    bitmapSize_ = {client.right, client.bottom};
    InvalidateRect(hwnd(), nullptr, FALSE);
}

void ImageBox::ShowPreview(PicturePtr picture, const RECT& target) {
    preview_ = std::move(picture);
    previewRect_ = target;
    InvalidateRect(hwnd(), nullptr, FALSE);
    // The preview is painted at once rather than on the next pass through the message queue.
    UpdateWindow(hwnd());
}

void ImageBox::HidePreview() {
    if (!preview_) return;
    preview_.reset();
    InvalidateRect(hwnd(), nullptr, FALSE);
    // The final drawing reaches the screen now, as the preview did, before the title and
    // panels that follow it.
    UpdateWindow(hwnd());
}

void ImageBox::SetCursorHandle(HCURSOR cursor) {
    cursor_ = cursor;
    POINT p;
    // The shown cursor changes only when no override is active and the pointer is over this
    // window; otherwise WM_SETCURSOR applies it on the next mouse move.
    if (!override_ && GetCursorPos(&p) && WindowFromPoint(p) == hwnd())
        SetCursor(cursor_ ? cursor_ : LoadCursorW(nullptr, IDC_ARROW));
}

namespace {
RECT Moved(const RECT& r, POINT by) { return {r.left - by.x, r.top - by.y, r.right - by.x, r.bottom - by.y}; }
}  // namespace

// `area` is in client pixels and `at` is the client point that lies at the DC's origin. For
// ReadPixels of {10,20,110,70}, `at` is (10,20), so the target is {0,0,100,50} in the DIB.
void ImageBox::DrawContent(HDC dc, const RECT& area, POINT at) const {
    RECT client{};
    GetClientRect(hwnd(), &client);
    const RECT target = Moved(area, at);
    SetBkColor(dc, background_);
    if (preview_) {
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &target, nullptr, 0, nullptr);
        SetStretchBltMode(dc, COLORONCOLOR);  // the cheap look, for a moment
        RenderPicture(dc, *preview_, Moved(previewRect_, at));
        return;
    }
    if (bitmap_) {
        unique_mem_dc mem(CreateCompatibleDC(dc));
        scoped_select sel(mem.get(), bitmap_.get());
        // The bitmap is client-sized, so it is read from the area's own client position.
        BitBlt(dc, target.left, target.top, area.right - area.left, area.bottom - area.top, mem.get(), area.left, area.top,
               SRCCOPY);
        return;
    }
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &target, nullptr, 0, nullptr);
    // Placed by moving the rectangle, not the DC's origin: a metafile's rendering sets the
    // origin itself.
    if (picture_) RenderPicture(dc, *picture_, Moved(client, at));
}

void ImageBox::Paint(HDC dc, const RECT& update) {
    DrawContent(dc, update, POINT{0, 0});
    // Only drawings that actually show something are timed; an empty box leaves both stamps as
    // they were.
    if (preview_ || bitmap_ || picture_) {
        // Timed when the drawing has reached the screen, not when it was queued.
        GdiFlush();
        (preview_ ? previewPaintedAt_ : picturePaintedAt_) = Win32Clock().nowMs();
    }
    if (frame_) DrawSelectionFrame(dc, *frame_);
}

void ImageBox::SetSelectionFrame(const std::optional<SelectionFrame>& frame) {
    // The old frame's area is invalidated before the change and the new one after, so the old
    // frame is wiped and the new one drawn.
    InvalidateSelectionFrame(hwnd(), frame_);
    frame_ = frame;
    InvalidateSelectionFrame(hwnd(), frame_);
}

Raster ImageBox::ReadPixels(const RECT& area) const {
    Raster out;
    RECT client{};
    GetClientRect(hwnd(), &client);
    const int w = area.right - area.left, h = area.bottom - area.top;
    // An area reaching past the client, or one with no width or height, gives an empty raster.
    if (w <= 0 || h <= 0 || area.left < 0 || area.top < 0 || area.right > client.right || area.bottom > client.bottom)
        return out;
    window_dc screen(hwnd());
    void* bits = nullptr;
    unique_bitmap dib = CreateTopDownDib(screen.get(), w, h, 32, &bits);
    unique_mem_dc mem(CreateCompatibleDC(screen.get()));
    if (!dib || !bits || !mem) return out;
    {
        scoped_select sel(mem.get(), dib.get());
        DrawContent(mem.get(), area, POINT{area.left, area.top});
        GdiFlush();
    }
    const auto* px = static_cast<const uint32_t*>(bits);
    out.width = w;
    out.height = h;
    out.argb.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    // Only the RGB bits from the DIB are kept; the top byte becomes 0xFF, so every pixel is
    // opaque.
    for (size_t i = 0; i < out.argb.size(); ++i) out.argb[i] = 0xFF000000u | (px[i] & 0x00FFFFFFu);
    return out;
}

LRESULT ImageBox::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            scoped_paint paint(hwnd());
            Paint(paint.get(), paint.area());
            return 0;
        }
        case WM_SETCURSOR:
            // The override wins over the box's own cursor; with neither, default processing picks
            // the cursor.
            if (LOWORD(lp) == HTCLIENT && (override_ || cursor_)) {
                SetCursor(override_ ? override_ : cursor_);
                return TRUE;
            }
            break;
        // These mouse messages go to onMouse alone and never reach default processing.
        case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN: case WM_RBUTTONUP:
        case WM_MOUSEMOVE: case WM_CAPTURECHANGED:
            if (onMouse) onMouse(msg, wp, lp);
            return 0;
        case WM_DESTROY:
            // The pictures go with the window, not whenever the box object does.
            Clear();
            spare_.reset();
            preview_.reset();
            break;
    }
    return Default(msg, wp, lp);
}

bool FileIconBox::CreateIn(HWND parent, int id) {
    Register(kFileIconClass, CS_HREDRAW | CS_VREDRAW, nullptr);
    return Create(kFileIconClass, L"", WS_CHILD | WS_VISIBLE, 0, 1, 1, 16, 16, parent,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

void FileIconBox::ShowFor(const std::wstring& path, int size) {
    // A size of zero or below falls back to 16 pixels.
    size_ = size > 0 ? size : 16;
    icon_ = SmallFileIcon(path, size_);
    InvalidateRect(hwnd(), nullptr, TRUE);
    UpdateWindow(hwnd());
}

LRESULT FileIconBox::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ERASEBKGND) {
        RECT r;
        GetClientRect(hwnd(), &r);
        // The button-face fill shows through the icon's transparent parts.
        FillRect(reinterpret_cast<HDC>(wp), &r, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    if (msg == WM_PAINT) {
        scoped_paint paint(hwnd());
        if (icon_) DrawIconEx(paint.get(), 0, 0, icon_.get(), size_, size_, 0, nullptr, DI_NORMAL);
        return 0;
    }
    return Default(msg, wp, lp);
}

}  // namespace lumvex::win
