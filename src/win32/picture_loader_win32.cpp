#include "win32/picture_loader_win32.h"

#include <windows.h>

#include <algorithm>
#include <objidl.h>  // GDI+ needs it, and the lean Windows headers leave it out
#include <gdiplus.h>

#include "win32/ole_picture.h"
#include "win32/text_conv.h"

namespace lumvex::win {

PicturePtr Win32PictureLoader::loadWithGdiPlus(const std::string& path, int quarterTurns, bool mirror) {
    using namespace Gdiplus;
    // GDI+ lives for this one load only: nothing of it outlives the call.
    GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (GdiplusStartup(&token, &input, nullptr) != Ok) return nullptr;
    HBITMAP bitmap = nullptr;
    GpImage* image = nullptr;
    if (DllExports::GdipLoadImageFromFile(Wide(path).c_str(), &image) == Ok && image) {
        // Turned once, here, where the bitmap is made. The turn and the mirror are two
        // steps: decoders disagree on the order of the combined rotate-and-flip types.
        if (const int q = quarterTurns & 3) DllExports::GdipImageRotateFlip(image, static_cast<RotateFlipType>(q));
        if (mirror) DllExports::GdipImageRotateFlip(image, RotateNoneFlipX);
        if (DllExports::GdipCreateHBITMAPFromBitmap(reinterpret_cast<GpBitmap*>(image), &bitmap, 0) != Ok) bitmap = nullptr;
        DllExports::GdipDisposeImage(image);
    }
    GdiplusShutdown(token);
    return PictureFromBitmap(bitmap, /*premultipliedAlpha=*/true);
}

PicturePtr Win32PictureLoader::loadWithPictureLoader(const std::string& path) { return LoadPictureFile(Wide(path)); }

uint64_t Win32PictureLoader::processMemoryBytes() const {
    MEMORYSTATUSEX m{};
    m.dwLength = sizeof m;
    if (!GlobalMemoryStatusEx(&m)) return 0;
    // What the machine has, not what is free this moment: the same file opens or is refused
    // the same way whatever else runs. The address space bounds it too.
    return std::min<uint64_t>(m.ullTotalPhys, m.ullTotalVirtual);
}

double Win32Clock::nowMs() const {
    static const LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return 1000.0 * double(c.QuadPart) / double(freq.QuadPart);
}

}  // namespace lumvex::win
