#include "win32/gdi_util.h"

#include "core/util/color.h"

namespace lumvex::win {

unique_bitmap CreateTopDownDib(HDC dc, int width, int height, WORD bitCount, void** bits) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = bitCount;
    bi.bmiHeader.biCompression = BI_RGB;
    void* unused = nullptr;
    return unique_bitmap(CreateDIBSection(dc, &bi, DIB_RGB_COLORS, bits ? bits : &unused, nullptr, 0));
}

Dpi ScreenDpi() {
    window_dc screen(nullptr);
    return {GetDeviceCaps(screen.get(), LOGPIXELSX), GetDeviceCaps(screen.get(), LOGPIXELSY)};
}

TwipsPerPixel ScreenTwipsPerPixel() {
    const Dpi dpi = ScreenDpi();
    return {TwipsPerPixelFromDpi(dpi.x), TwipsPerPixelFromDpi(dpi.y)};
}

uint32_t SystemColor(int index) { return ColorValue(GetSysColor(index)); }

COLORREF ToColorRef(uint32_t color) { return TranslateColor(color, SystemColor); }

uint32_t ColorValue(COLORREF color) { return static_cast<uint32_t>(color & 0x00FFFFFF); }

}  // namespace lumvex::win
