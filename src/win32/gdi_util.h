#pragma once
// Small GDI pieces the windows, the tools and the tests share: bitmaps with pixels at hand,
// the screen's resolution and the core's colour values as GDI takes them.
#include <windows.h>

#include <cstdint>

#include "core/app/layout.h"
#include "win32/handles.h"

namespace lumvex::win {

// A DIB section of `bitCount` bits per pixel, rows top-down (row 0 first in memory);
// `bits` receives where its pixels are. None on failure.
unique_bitmap CreateTopDownDib(HDC dc, int width, int height, WORD bitCount, void** bits = nullptr);

// The screen's logical pixels per inch.
struct Dpi {
    int x = 0, y = 0;
};
Dpi ScreenDpi();
// The screen's twips per pixel, as the layout in twips reads it.
TwipsPerPixel ScreenTwipsPerPixel();

// The DPI of the monitor `window` is on: GetDpiForWindow where the system has it (Windows 10
// 1607 and later, looked up at run time), else the screen DC's, which is the system's DPI
// that an older system scales every window to.
// A top-level window that was told its DPI by WM_DPICHANGED keeps it (kDpiProperty), and its
// children and the dialogs it owns follow that.
int WindowDpi(HWND window);
inline constexpr wchar_t kDpiProperty[] = L"LumvexDpi";
// The small-icon size at `dpi`: GetSystemMetricsForDpi where present, else the system's
// small-icon size scaled from the system's DPI.
int SmallIconSize(int dpi);
// The system's message font (panels, dialogs) at `dpi`; kept per DPI for the program's life.
HFONT UiFontForDpi(int dpi);
// A rectangle designed in pixels of a 96-dpi screen, on whole pixels at `dpi`.
RECT ScaleRect(int dpi, int left, int top, int right, int bottom);

// Colours: the core's values and GDI's COLORREF are both 0x00BBGGRR. A core value with the
// top bit set names a system colour, which GDI cannot take as it is.
uint32_t SystemColor(int index);
COLORREF ToColorRef(uint32_t color);
// What GDI hands back (GetPixel, GetSysColor) as a plain colour value.
uint32_t ColorValue(COLORREF color);

}  // namespace lumvex::win
