/*
 * Holds the GDI helpers the rest of the Windows code shares: top-down DIB sections, DPI and
 * small-icon size queries, a per-DPI cache of the message font, and the conversions between core
 * colour values and COLORREF. Each DPI-aware function looks up its newer user32 export once, keeps
 * it in a function-local static, and falls back to the screen DC's DPI and the system metrics
 * scaled with MulDiv when the export is absent or returns nothing. The font cache is an unlocked
 * static map, so it belongs to the user-interface thread, and its fonts live until the process
 * ends.
 */
#include "win32/gdi_util.h"

#include <map>

#include "core/util/color.h"

namespace lumvex::win {

unique_bitmap CreateTopDownDib(HDC dc, int width, int height, WORD bitCount, void** bits) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so a height of 100 becomes -100 and row 0 sits
    // first in the pixel memory.
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = bitCount;
    bi.bmiHeader.biCompression = BI_RGB;
    // When the caller does not want the pixel pointer, it is written to this local instead.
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

namespace {

template <typename Fn>
Fn User32Function(const char* name) {
    // GetModuleHandleW neither loads nor counts a reference; without user32 in the process, every
    // lookup yields null and the callers take their fallbacks.
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(user32, name))) : nullptr;
}

}  // namespace

int WindowDpi(HWND window) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    // Resolved on the first call and kept for the process; a null result means the system lacks
    // the export.
    static const auto forWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
    // Walks from the root window up its owner chain and stops at the first positive stored DPI: a
    // dialog owned by a main window that stored 144 gets 144.
    for (HWND w = window ? GetAncestor(window, GA_ROOT) : nullptr; w; w = GetWindow(w, GW_OWNER)) {
        if (const auto told = reinterpret_cast<INT_PTR>(GetPropW(w, kDpiProperty)); told > 0) return static_cast<int>(told);
    }
    // A zero result from GetDpiForWindow falls through to the screen DC's DPI.
    if (forWindow && window) {
        if (const UINT dpi = forWindow(window)) return static_cast<int>(dpi);
    }
    const int dpi = ScreenDpi().x;
    // A screen DC that reports no DPI gives kDesignDpi.
    return dpi > 0 ? dpi : kDesignDpi;
}

int SmallIconSize(int dpi) {
    using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
    static const auto forDpi = User32Function<GetSystemMetricsForDpiFn>("GetSystemMetricsForDpi");
    if (forDpi) {
        if (const int size = forDpi(SM_CXSMICON, static_cast<UINT>(dpi)); size > 0) return size;
    }
    // With icon metrics of 16 at a system DPI of 96, a request for 144 gives MulDiv(16, 144, 96) =
    // 24.
    const int system = ScreenDpi().x > 0 ? ScreenDpi().x : kDesignDpi;
    const int size = MulDiv(GetSystemMetrics(SM_CXSMICON), dpi, system);
    // A non-positive MulDiv result, such as one from a zero metric, takes the scaled constant
    // instead.
    return size > 0 ? size : ScaleToDpi(16, dpi);
}

HFONT UiFontForDpi(int dpi) {
    // The cache is checked before anything else, so each DPI builds its font only once.
    static std::map<int, unique_font> fonts;  // user-interface thread only
    if (auto it = fonts.find(dpi); it != fonts.end()) return it->second.get();
    using SystemParametersInfoForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
    static const auto forDpi = User32Function<SystemParametersInfoForDpiFn>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof ncm;
    HFONT font = nullptr;
    // SystemParametersInfoForDpi returns metrics already sized for `dpi`, so no scaling is needed
    // on this path.
    if (forDpi && forDpi(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0, static_cast<UINT>(dpi))) {
        font = CreateFontIndirectW(&ncm.lfMessageFont);
    } else if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0)) {
        // The system's metrics are for the system's DPI.
        const int system = ScreenDpi().y > 0 ? ScreenDpi().y : kDesignDpi;
        // MulDiv keeps the sign of a character height: -12 at a system DPI of 96 becomes -24 at
        // 192.
        ncm.lfMessageFont.lfHeight = MulDiv(ncm.lfMessageFont.lfHeight, dpi, system);
        font = CreateFontIndirectW(&ncm.lfMessageFont);
    }
    // The stock font is not cached and not owned, so a later call for the same DPI tries again.
    if (!font) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // The map takes ownership, and emplace returns the entry that holds the new font.
    return fonts.emplace(dpi, unique_font(font)).first->second.get();
}

RECT ScaleRect(int dpi, int left, int top, int right, int bottom) {
    return {ScaleToDpi(left, dpi), ScaleToDpi(top, dpi), ScaleToDpi(right, dpi), ScaleToDpi(bottom, dpi)};
}

uint32_t SystemColor(int index) { return ColorValue(GetSysColor(index)); }

// SystemColor is passed to TranslateColor to resolve values that name a system colour.
COLORREF ToColorRef(uint32_t color) { return TranslateColor(color, SystemColor); }

// Clearing the top byte means a value from GDI never carries the bit that marks a system colour.
uint32_t ColorValue(COLORREF color) { return static_cast<uint32_t>(color & 0x00FFFFFF); }

}  // namespace lumvex::win
