/*
 * Implements the Windows side of the GIF control. GifWindow is a child window that acts as the
 * GifControl's drawing surface and its timer. It owns the DIB surfaces it draws into and passes
 * its mouse input up to its parent. Frames land in a persistent backing DIB, or in compose_ when
 * the host has supplied a custom background through snapshot_. WM_PAINT copies the backing image
 * to the screen. Masked frames reuse scratch surfaces that only ever grow. While the timer is
 * armed, or while a tick is running, a 1 ms system timer period is held.
 */
#include "win32/gif_window.h"

#include <algorithm>
#include <utility>

#include "win32/file_system_win32.h"
#include "win32/gdi_util.h"
#include "win32/ole_picture.h"
#include "win32/text_conv.h"

namespace lumvex::win {
namespace {

// CreateIn registers and creates windows under this class name.
constexpr wchar_t kClassName[] = L"ucGIF";
constexpr UINT_PTR kTimerId = 1;

// PixelRect carries a width and height while RECT carries exclusive edges: {10, 20, w 30, h 40}
// becomes {10, 20, 40, 60}.
RECT ToRect(const PixelRect& r) { return RECT{r.left, r.top, r.left + r.width, r.top + r.height}; }

void Fill(HDC dc, const RECT& r, COLORREF colour) {
    // ExtTextOut with an opaque background fills without a brush to make and free.
    const COLORREF old = SetBkColor(dc, colour);
    // With ETO_OPAQUE and no text, the call only paints the rectangle in the background colour.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    SetBkColor(dc, old);
}

// SetTimer follows the system tick (about 15.6 ms on Windows) unless a finer period is
// held; the animation's due times need it finer. winmm is loaded on first use only.
class FinePeriod {
public:
    static FinePeriod& get() {
        // A function-local static, so winmm is loaded once on first use and kept for the process.
        static FinePeriod p;
        return p;
    }
    void begin() {
        // Does nothing when winmm or either export is missing.
        if (begin_) begin_(1);
    }
    void end() {
        if (end_) end_(1);
    }

private:
    using PeriodFn = UINT(WINAPI*)(UINT);
    FinePeriod() {
        if (HMODULE m = LoadLibraryW(L"winmm.dll")) {
            begin_ = reinterpret_cast<PeriodFn>(reinterpret_cast<void*>(GetProcAddress(m, "timeBeginPeriod")));
            end_ = reinterpret_cast<PeriodFn>(reinterpret_cast<void*>(GetProcAddress(m, "timeEndPeriod")));
            // Both exports or neither, so a begin is never left without its matching end.
            if (!begin_ || !end_) begin_ = end_ = nullptr;
        }
    }
    PeriodFn begin_ = nullptr;
    PeriodFn end_ = nullptr;
};

HBITMAP BitmapOf(const Picture& picture) {
    // Only OlePicture-backed bitmap pictures give a handle here; anything else returns null, and
    // the masked draw is skipped.
    auto* ole = dynamic_cast<const OlePicture*>(&picture);
    if (!ole || !ole->get()) return nullptr;
    short type = PICTYPE_UNINITIALIZED;
    OLE_HANDLE h = 0;
    if (FAILED(ole->get()->get_Type(&type)) || type != PICTYPE_BITMAP) return nullptr;
    if (FAILED(ole->get()->get_Handle(&h))) return nullptr;
    // The handle stays with the picture and is not deleted here.
    return reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(h));
}

}  // namespace

// ---- MemoryPropertyStore ----

std::optional<PropertyValue> MemoryPropertyStore::read(const std::string& key) const {
    const auto it = values_.find(key);
    // A key that was never written, or was reset to its default, reads as nullopt.
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemoryPropertyStore::write(const std::string& key, const PropertyValue& value,
                                const std::optional<PropertyValue>& defaultValue) {
    // Like a form's store: a value equal to its default is not kept.
    if (defaultValue && *defaultValue == value)
        values_.erase(key);
    else
        values_[key] = value;
}

// ---- Win32TempFiles ----

std::string Win32TempFiles::appFolder() const { return Utf8(ProgramFolder()); }

bool Win32TempFiles::exists(const std::string& path) const {
    // Any attributes count as existing, a folder included.
    return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool Win32TempFiles::writeFile(const std::string& path, std::span<const std::byte> bytes) {
    // CREATE_ALWAYS truncates an existing file, and a share mode of 0 keeps others out while it is
    // written.
    unique_file f(CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr));
    if (!f) return false;
    while (!bytes.empty()) {
        // WriteFile takes a DWORD length, so the data goes in chunks of at most 1 GiB: 3 GiB takes
        // three writes.
        const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
        DWORD put = 0;
        // A write that stores nothing counts as failure, so the loop cannot spin forever; an early
        // return leaves a partial file behind.
        if (!WriteFile(f.get(), bytes.data(), want, &put, nullptr) || put == 0) return false;
        bytes = bytes.subspan(put);
    }
    return true;
}

bool Win32TempFiles::deleteFile(const std::string& path) { return DeleteFileW(Wide(path).c_str()) != 0; }

// ---- DibSurface ----

bool DibSurface::create(HDC compatible, int width, int height) {
    // The old surface is dropped first, so a failed create leaves the object empty.
    reset();
    if (width <= 0 || height <= 0) return false;
    unique_mem_dc dc(CreateCompatibleDC(compatible));
    if (!dc) return false;
    void* bits = nullptr;
    // 32 bits per pixel and top-down, so the pixel at (x, y) sits at bits_[y * width + x].
    unique_bitmap bmp = CreateTopDownDib(dc.get(), width, height, 32, &bits);
    if (!bmp || !bits) return false;
    // The DC's original bitmap is kept so reset can select it back.
    old_ = SelectObject(dc.get(), bmp.get());
    dc_ = std::move(dc);
    bitmap_ = std::move(bmp);
    bits_ = static_cast<uint32_t*>(bits);
    width_ = width;
    height_ = height;
    return true;
}

void DibSurface::reset() {
    // The bitmap leaves its DC before either is deleted.
    if (dc_ && old_) SelectObject(dc_.get(), old_);
    old_ = nullptr;
    bitmap_.reset();
    dc_.reset();
    bits_ = nullptr;
    width_ = height_ = 0;
}

// Exchanges every member, the selected-out bitmap included, so a new surface can replace the old
// one in a single step.
void DibSurface::swap(DibSurface& o) noexcept {
    std::swap(dc_, o.dc_);
    std::swap(bitmap_, o.bitmap_);
    std::swap(old_, o.old_);
    std::swap(bits_, o.bits_);
    std::swap(width_, o.width_);
    std::swap(height_, o.height_);
}

// ---- GifWindow ----

GifWindow::GifWindow(const Clock* clock) : clock_(clock ? *clock : ownClock_) {
    // The window passes itself as both GifSurface and Timer, so the control calls back into the
    // surface and timer methods below.
    control_ = std::make_unique<GifControl>(
        GifControlPorts{files_, decoder_, static_cast<GifSurface&>(*this), static_cast<Timer&>(*this), clock_,
                        tempFiles_});
}

GifWindow::~GifWindow() {
    // The control unloads while its surface and timer still exist.
    control_.reset();
    // After WM_DESTROY the handle may be gone already, and the timer with it.
    if (hwnd()) KillTimer(hwnd(), kTimerId);
    // Releases a 1 ms period that is still held, so every begin gets its end.
    holdFineTimer(false);
    releaseScratch();
}

bool GifWindow::CreateIn(HWND parent, int id, const RECT& rect) {
    if (!Register(kClassName, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, nullptr)) return false;
    if (!Create(kClassName, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id))))
        return false;
    // Sizes the backing image to the client area before the control can draw.
    resizeBacking();
    // A new control takes its default colour as an assignment would.
    control_->setBackColor(control_->BackColor());
    return true;
}

void GifWindow::setVisible(bool visible) {
    // SW_SHOWNA shows the window without activating it.
    if (hwnd()) ShowWindow(hwnd(), visible ? SW_SHOWNA : SW_HIDE);
}

bool GifWindow::visible() const {
    // Reads only this window's own WS_VISIBLE style; a hidden parent does not change the answer.
    return hwnd() && (GetWindowLongPtrW(hwnd(), GWL_STYLE) & WS_VISIBLE) != 0;
}

void GifWindow::move(const PixelRect& rect) {
    // A changed size arrives as WM_SIZE, which runs the control's resize handling.
    if (hwnd())
        SetWindowPos(hwnd(), nullptr, rect.left, rect.top, std::max(rect.width, 0), std::max(rect.height, 0),
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

HDC GifWindow::GetCustomBkgDC() {
    // The two custom-background surfaces are made on first request, at the current client size.
    // The host paints into snapshot_, and compose_ is the copy that frames are drawn over.
    if (!compose_) {
        const PixelSize c = clientSize();
        // Both or neither: if either create fails, both are dropped and the host gets no DC.
        if (!compose_.create(nullptr, c.width, c.height) || !snapshot_.create(nullptr, c.width, c.height)) {
            compose_.reset();
            snapshot_.reset();
            return nullptr;
        }
    }
    return snapshot_.dc();
}

void GifWindow::SetCustomBkgDC() {
    // The host painted on the snapshot's own DC; make sure its strokes have landed.
    GdiFlush();
}

void GifWindow::RemoveCustomBkgDC() {
    if (!compose_) return;
    // Dropping the pair ends the custom background, and clear repaints the backing image in the
    // plain background colour.
    snapshot_.reset();
    compose_.reset();
    clear();
}

std::vector<uint32_t> GifWindow::readPixels(SIZE& size) const {
    // Flushes batched GDI calls so the bits hold every drawing made so far.
    GdiFlush();
    size = SIZE{backing_.width(), backing_.height()};
    if (!backing_.bits()) return {};
    std::vector<uint32_t> out(backing_.bits(), backing_.bits() + size_t(size.cx) * size_t(size.cy));
    // The unused top byte is cleared so each value is a plain 0x00BBGGRR colour.
    for (uint32_t& p : out) p &= 0x00FFFFFF;
    return out;
}

void GifWindow::SetSelectionFrame(const std::optional<SelectionFrame>& frame) {
    // Called with the frame before the change and after it.
    InvalidateSelectionFrame(hwnd(), frame_);
    frame_ = frame;
    InvalidateSelectionFrame(hwnd(), frame_);
}

// ---- GifSurface ----

PixelSize GifWindow::clientSize() const {
    RECT r{};
    // With no window, or if the query fails, the size is zero.
    if (!hwnd() || !GetClientRect(hwnd(), &r)) return {};
    return {r.right - r.left, r.bottom - r.top};
}

PixelSize GifWindow::outerSize() const {
    RECT r{};
    if (!hwnd() || !GetWindowRect(hwnd(), &r)) return {};
    return {r.right - r.left, r.bottom - r.top};
}

void GifWindow::setOuterSize(const PixelSize& outer) {
    if (hwnd())
        SetWindowPos(hwnd(), nullptr, 0, 0, std::max(outer.width, 0), std::max(outer.height, 0),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

uint32_t GifWindow::windowStyle() const {
    return hwnd() ? static_cast<uint32_t>(GetWindowLongPtrW(hwnd(), GWL_STYLE)) : 0;
}

uint32_t GifWindow::windowExStyle() const {
    return hwnd() ? static_cast<uint32_t>(GetWindowLongPtrW(hwnd(), GWL_EXSTYLE)) : 0;
}

void GifWindow::setWindowStyles(uint32_t style, uint32_t exStyle) {
    if (!hwnd()) return;
    SetWindowLongPtrW(hwnd(), GWL_STYLE, static_cast<LONG_PTR>(style));
    SetWindowLongPtrW(hwnd(), GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle));
    // SWP_FRAMECHANGED makes the system apply the new styles and recalculate the frame.
    SetWindowPos(hwnd(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

uint32_t GifWindow::systemColor(int index) const { return SystemColor(index); }

// ToColorRef runs here, so a system colour is resolved when it is set and kept as a fixed
// COLORREF.
void GifWindow::setWindowBackground(uint32_t rgb) { background_ = ToColorRef(rgb); }

void GifWindow::prepareBuffers(const std::optional<PixelSize>& saveSize) {
    // The save buffer is remade at each call; if create fails, save_ stays empty and saveArea and
    // restoreSavedArea do nothing.
    if (saveSize)
        save_.create(nullptr, saveSize->width, saveSize->height);
    else
        save_.reset();

    // Without a custom background there is nothing more to resize.
    if (!compose_) return;
    // The custom background keeps its pixels at the new size, cropped or padded at the
    // right and bottom, never scaled; the composition starts from it.
    const PixelSize c = clientSize();
    // The new pair is built before the old one is dropped, so the old snapshot's pixels can still
    // be copied across.
    DibSurface compose, snapshot;
    if (!compose.create(nullptr, c.width, c.height) || !snapshot.create(nullptr, c.width, c.height)) {
        compose_.reset();
        snapshot_.reset();
        return;
    }
    if (snapshot_) {
        BitBlt(compose.dc(), 0, 0, c.width, c.height, snapshot_.dc(), 0, 0, SRCCOPY);
        // The snapshot is copied back from the composition, so both start out alike.
        BitBlt(snapshot.dc(), 0, 0, c.width, c.height, compose.dc(), 0, 0, SRCCOPY);
    }
    // After the swaps, the old surfaces go out of scope with the locals.
    compose_.swap(compose);
    snapshot_.swap(snapshot);
}

void GifWindow::releaseBuffers() {
    save_.reset();
    compose_.reset();
    snapshot_.reset();
    releaseScratch();
}

void GifWindow::fillRect(const PixelRect& r, uint32_t rgb) {
    // Does nothing until a backing image exists.
    if (backing_) Fill(backing_.dc(), ToRect(r), ToColorRef(rgb));
}

void GifWindow::restoreBackground(const PixelRect& r) {
    // Puts the custom background back under `r` in the composition, clearing a frame's area.
    if (compose_ && snapshot_) BitBlt(compose_.dc(), r.left, r.top, r.width, r.height, snapshot_.dc(), r.left, r.top, SRCCOPY);
}

void GifWindow::saveArea(const PixelRect& r) {
    // The area is stored at the save buffer's origin, so `r` must fit within the size passed to
    // prepareBuffers.
    if (save_ && target()) BitBlt(save_.dc(), 0, 0, r.width, r.height, target(), r.left, r.top, SRCCOPY);
}

void GifWindow::restoreSavedArea(const PixelRect& r) {
    if (save_ && target()) BitBlt(target(), r.left, r.top, r.width, r.height, save_.dc(), 0, 0, SRCCOPY);
}

void GifWindow::drawFrame(const Picture& picture, const FrameDrawing& how) {
    HDC dc = target();
    if (!dc) return;
    if (how.way != FrameDrawWay::Mask) {
        RenderPicture(dc, picture, ToRect(how.dest));
        return;
    }
    // In mask mode, pictures without a GDI bitmap are not drawn.
    if (HBITMAP bmp = BitmapOf(picture)) drawMasked(bmp, picture, how);
}

void GifWindow::drawMasked(HBITMAP frameBitmap, const Picture& picture, const FrameDrawing& how) {
    HDC dc = target();
    // Created once and kept for every later masked frame.
    if (!workDC_) workDC_.reset(CreateCompatibleDC(nullptr));
    if (!workDC_) return;
    const scoped_select frameIn(workDC_.get(), frameBitmap);
    const int fw = how.source.width, fh = how.source.height;
    const int dx = how.dest.left, dy = how.dest.top, dw = how.dest.width, dh = how.dest.height;
    if (how.opaque) {
        // An opaque frame is simply stretched onto the target, with no mask.
        StretchBlt(dc, dx, dy, dw, dh, workDC_.get(), 0, 0, fw, fh, SRCCOPY);
        return;
    }
    // Either way the key has no top byte, because ColorValue masks GetPixel's result.
    const COLORREF key = how.keyFromTopLeft ? ColorValue(GetPixel(workDC_.get(), 0, 0)) : how.key;
    // The scratch surfaces must hold both the frame and the destination: a 32x32 frame drawn at
    // 64x48 needs 64x48.
    const int mw = std::max(fw, dw), mh = std::max(fh, dh);
    if (!ensureScratch(mw, mh)) return;
    HDC image = maskImage_.dc(), back = maskBack_.dc(), mask = maskDC_.get();

    // What lies under the frame now, and the frame itself.
    BitBlt(back, 0, 0, dw, dh, dc, dx, dy, SRCCOPY);
    BitBlt(image, 0, 0, fw, fh, workDC_.get(), 0, 0, SRCCOPY);
    // The mask: white where the frame is transparent.
    if (MaskShapeFor(how.forceTransparency, key) == MaskShape::RenderedShape) {
        const RECT frameRect{0, 0, fw, fh};
        SetBkColor(mask, RGB(255, 255, 255));
        Fill(mask, frameRect, RGB(255, 255, 255));
        RenderPicture(mask, picture, frameRect);
    } else {
        // In a colour-to-monochrome copy, pixels that match the source's background colour become
        // white and all others become black.
        SetBkColor(image, key);
        SetTextColor(image, RGB(255, 255, 255));
        BitBlt(mask, 0, 0, mw, mh, image, 0, 0, SRCCOPY);
    }
    // Transparent pixels of the image to black, then the hole punched into what lies
    // under it, and the image painted into the hole.
    SetTextColor(image, RGB(0, 0, 0));
    SetBkColor(image, RGB(255, 255, 255));
    BitBlt(image, 0, 0, mw, mh, mask, 0, 0, 0x00220326);
    SetTextColor(back, RGB(0, 0, 0));
    SetBkColor(back, RGB(255, 255, 255));
    // Both stretches scale the fw x fh source to dw x dh, so the mask and the image line up over
    // the destination.
    StretchBlt(back, 0, 0, dw, dh, mask, 0, 0, fw, fh, SRCAND);
    StretchBlt(back, 0, 0, dw, dh, image, 0, 0, fw, fh, SRCPAINT);
    // Everything is built off-screen, and the target receives a single copy.
    BitBlt(dc, dx, dy, dw, dh, back, 0, 0, SRCCOPY);
}

bool GifWindow::ensureScratch(int w, int h) {
    // Existing surfaces are reused when large enough; after 64x48, a request for 32x80 grows them
    // to 64x80.
    if (w <= scratchW_ && h <= scratchH_ && maskDC_) return true;
    // Grown only: a GIF's frames share one set, so playing allocates nothing per frame.
    const int nw = std::max(w, scratchW_), nh = std::max(h, scratchH_);
    // A failure anywhere below leaves the scratch empty with zero sizes, so the next call tries
    // again.
    releaseScratch();
    if (!maskImage_.create(nullptr, nw, nh) || !maskBack_.create(nullptr, nw, nh)) return false;
    maskDC_.reset(CreateCompatibleDC(nullptr));
    // A one-plane, one-bit bitmap, so the mask DC is monochrome.
    maskBitmap_.reset(CreateBitmap(nw, nh, 1, 1, nullptr));
    if (!maskDC_ || !maskBitmap_) {
        releaseScratch();
        return false;
    }
    maskOld_ = SelectObject(maskDC_.get(), maskBitmap_.get());
    scratchW_ = nw;
    scratchH_ = nh;
    return true;
}

void GifWindow::releaseScratch() {
    if (maskDC_ && maskOld_) SelectObject(maskDC_.get(), maskOld_);
    maskOld_ = nullptr;
    maskBitmap_.reset();
    maskDC_.reset();
    maskImage_.reset();
    maskBack_.reset();
    scratchW_ = scratchH_ = 0;
}

void GifWindow::presentComposition() {
    if (compose_ && backing_)
        BitBlt(backing_.dc(), 0, 0, backing_.width(), backing_.height(), compose_.dc(), 0, 0, SRCCOPY);
}

void GifWindow::invalidate(const PixelRect& r, bool erase) {
    if (!hwnd()) return;
    const RECT rc = ToRect(r);
    // The erase request reaches WM_ERASEBKGND, which does no erasing.
    InvalidateRect(hwnd(), &rc, erase ? TRUE : FALSE);
}

void GifWindow::clear() {
    // The backing image is filled and the whole window invalidated.
    if (backing_) Fill(backing_.dc(), RECT{0, 0, backing_.width(), backing_.height()}, background_);
    if (hwnd()) InvalidateRect(hwnd(), nullptr, TRUE);
}

void GifWindow::resizeBacking() {
    const PixelSize c = clientSize();
    // An unchanged size keeps the image as it is.
    if (c.width == backing_.width() && c.height == backing_.height()) return;
    DibSurface next;
    // If create fails, for example at a zero-size client area, the swap still runs and leaves
    // backing_ empty; WM_PAINT then paints the background.
    if (next.create(nullptr, c.width, c.height)) {
        // Like any persistent image: what was drawn stays, new area takes the background.
        Fill(next.dc(), RECT{0, 0, c.width, c.height}, background_);
        // A larger old image is cut off at the new size.
        if (backing_) BitBlt(next.dc(), 0, 0, backing_.width(), backing_.height(), backing_.dc(), 0, 0, SRCCOPY);
    }
    backing_.swap(next);
}

// ---- Timer ----

void GifWindow::arm(int32_t ms) {
    if (!hwnd()) return;
    armed_ = true;
    holdFineTimer(true);
    // Reusing the same id replaces a running timer; delays under 1 ms become 1.
    SetTimer(hwnd(), kTimerId, static_cast<UINT>(std::max(ms, int32_t{1})), nullptr);
}

void GifWindow::disarm() {
    armed_ = false;
    if (hwnd()) KillTimer(hwnd(), kTimerId);
    // A tick re-arms as it ends; keep the period over that gap.
    if (!ticking_) holdFineTimer(false);
}

void GifWindow::holdFineTimer(bool on) {
    // Repeated calls with the same value do nothing, so timeBeginPeriod and timeEndPeriod stay
    // paired.
    if (on == fineTimer_) return;
    fineTimer_ = on;
    on ? FinePeriod::get().begin() : FinePeriod::get().end();
}

// ---- Messages ----

void GifWindow::forwardMouse(UINT msg, WPARAM wp) {
    HWND parent = GetParent(hwnd());
    POINT pt{};
    // The cursor's current position is converted into the parent's client coordinates rather than
    // reusing lp, which is in this window's coordinates; the SHORT casts keep negative coordinates
    // intact.
    if (!parent || !GetCursorPos(&pt) || !ScreenToClient(parent, &pt)) return;
    // The parent handles it as its own: same buttons and keys, the cursor in its pixels.
    SendMessageW(parent, msg, wp, MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(pt.x)),
                                             static_cast<WORD>(static_cast<SHORT>(pt.y))));
}

LRESULT GifWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ERASEBKGND: return 1;  // the backing image covers the client area
        case WM_PAINT: {
            scoped_paint paint(hwnd());
            if (HDC dc = paint.get()) {
                RECT client{};
                GetClientRect(hwnd(), &client);
                // The backing image goes to the screen at the client origin.
                if (backing_) BitBlt(dc, 0, 0, backing_.width(), backing_.height(), backing_.dc(), 0, 0, SRCCOPY);
                // A window grown past its image (between a resize and its handling).
                if (client.right > backing_.width())
                    Fill(dc, RECT{backing_.width(), 0, client.right, client.bottom}, background_);
                if (client.bottom > backing_.height())
                    Fill(dc, RECT{0, backing_.height(), client.right, client.bottom}, background_);
                // The selection frame is drawn over each paint, never into the backing image, so
                // it leaves no trace once removed.
                if (frame_) DrawSelectionFrame(dc, *frame_);
            }
            return 0;
        }
        case WM_SIZE:
            // The backing image is resized first, so the control's resize handling draws at the
            // new size.
            resizeBacking();
            if (control_) control_->OnResize();
            return 0;
        case WM_TIMER:
            // Other timer ids go on to Default.
            if (wp != kTimerId) break;
            if (control_) {
                // The guard clears ticking_ when the tick ends, even on an exception; while it is
                // set, a disarm inside Tick keeps the period held.
                struct Ticking {
                    bool& f;
                    ~Ticking() { f = false; }
                } ticking{ticking_ = true};
                control_->Tick();
            }
            // If the tick did not re-arm, the 1 ms period is released here.
            if (!armed_) holdFineTimer(false);
            return 0;
        case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK:
        case WM_MOUSEMOVE:
            // Returns without Default, so the window itself takes no mouse action.
            forwardMouse(msg, wp);
            return 0;
        case WM_DESTROY:
            // The timer and the period end before the unload, so no tick reaches a control that is
            // unloading.
            KillTimer(hwnd(), kTimerId);
            armed_ = false;
            holdFineTimer(false);
            // The open GIF and its drawing surfaces go with the window.
            if (control_) control_->UnloadGIF();
            break;
        default: break;
    }
    return Default(msg, wp, lp);
}

}  // namespace lumvex::win
