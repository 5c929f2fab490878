/*
 * Draws and invalidates a one-pixel rectangle outline by cutting it into at most four
 * non-overlapping strips, so drawing and invalidation always cover exactly the same pixels.
 * DrawSelectionFrame can first black the strips, then XORs them with a cached checkerboard brush
 * whose origin is reset to the DC's (0,0).
 */
#include "win32/selection_frame.h"

#include <array>

#include "win32/handles.h"

namespace lumvex::win {
namespace {

// The four strips of the line, none overlapping, none empty.
int FrameStrips(const RECT& r, std::array<RECT, 4>& out) {
    const LONG w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return 0;
    // Example, a 1x5 rectangle: the top row, the bottom row, then the left strip from top+1 to
    // bottom-1; the right strip is skipped because with w == 1 it would be the same column.
    int n = 0;
    out[n++] = {r.left, r.top, r.right, r.top + 1};
    if (h > 1) out[n++] = {r.left, r.bottom - 1, r.right, r.bottom};
    if (h > 2) {
        out[n++] = {r.left, r.top + 1, r.left + 1, r.bottom - 1};
        if (w > 1) out[n++] = {r.right - 1, r.top + 1, r.right, r.bottom - 1};
    }
    return n;
}

// White on every other pixel, black between: XORed onto the image it inverts the dots.
HBRUSH DotBrush() {
    // Built on the first call only and kept until the program ends; every later call returns the
    // same handle.
    static const unique_brush brush = [] {
        struct {
            BITMAPINFOHEADER header;
            DWORD bits[8 * 8];
        } pattern{};
        pattern.header.biSize = sizeof pattern.header;
        pattern.header.biWidth = 8;
        // A negative height makes the pattern top-down, so row y of bits is row y on screen.
        pattern.header.biHeight = -8;
        pattern.header.biPlanes = 1;
        pattern.header.biBitCount = 32;
        pattern.header.biCompression = BI_RGB;
        // Pixels where x + y is even are white, the rest black, giving a checkerboard.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) pattern.bits[y * 8 + x] = ((x + y) % 2 == 0) ? 0x00FFFFFF : 0;
        return unique_brush(CreateDIBPatternBrushPt(&pattern, DIB_RGB_COLORS));
    }();
    return brush.get();
}

}  // namespace

void DrawSelectionFrame(HDC dc, const SelectionFrame& frame) {
    std::array<RECT, 4> strips;
    const int n = FrameStrips(frame.rect, strips);
    if (n == 0) return;
    // Blacking first makes the XOR below yield white dots on black instead of inverted image
    // pixels.
    if (frame.solid)
        for (int i = 0; i < n; ++i)
            PatBlt(dc, strips[i].left, strips[i].top, strips[i].right - strips[i].left, strips[i].bottom - strips[i].top,
                   BLACKNESS);
    // Pinning the brush origin makes the dot phase follow client coordinates.
    SetBrushOrgEx(dc, 0, 0, nullptr);
    const scoped_select brush(dc, DotBrush());
    for (int i = 0; i < n; ++i)
        PatBlt(dc, strips[i].left, strips[i].top, strips[i].right - strips[i].left, strips[i].bottom - strips[i].top,
               PATINVERT);
}

void InvalidateSelectionFrame(HWND window, const std::optional<SelectionFrame>& frame) {
    // Nothing is invalidated for a null window or when there is no frame.
    if (!window || !frame) return;
    std::array<RECT, 4> strips;
    const int n = FrameStrips(frame->rect, strips);
    for (int i = 0; i < n; ++i) InvalidateRect(window, &strips[i], FALSE);
}

}  // namespace lumvex::win
