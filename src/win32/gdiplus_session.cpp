#include "win32/gdiplus_session.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <mutex>

namespace lumvex::win {
namespace {
std::mutex gMutex;
ULONG_PTR gToken = 0;
bool gStarted = false, gFailed = false;
}  // namespace

bool GdiPlusSession() {
    std::lock_guard lock(gMutex);
    if (!gStarted && !gFailed) {
        Gdiplus::GdiplusStartupInput input;  // version 1, no debug callback, background thread
        gStarted = Gdiplus::GdiplusStartup(&gToken, &input, nullptr) == Gdiplus::Ok;
        gFailed = !gStarted;
    }
    return gStarted;
}

void EndGdiPlusSession() {
    std::lock_guard lock(gMutex);
    if (gStarted) Gdiplus::GdiplusShutdown(gToken);
    gStarted = false;
}

}  // namespace lumvex::win
