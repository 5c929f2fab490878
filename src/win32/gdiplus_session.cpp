/*
 * Keeps a single GDI+ start for the whole process behind one mutex. The first GdiPlusSession or
 * GdiPlusReady call starts it; a failed start is remembered and never retried. The session's
 * destructor shuts GDI+ down and sets gEnded, so no later call can start it again.
 */
#include "win32/gdiplus_session.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <mutex>

namespace lumvex::win {
namespace {
std::mutex gMutex;
ULONG_PTR gToken = 0;
bool gStarted = false, gFailed = false, gEnded = false;

bool StartLocked() {
    if (!gStarted && !gFailed && !gEnded) {
        Gdiplus::GdiplusStartupInput input;  // version 1, no debug callback, background thread
        gStarted = Gdiplus::GdiplusStartup(&gToken, &input, nullptr) == Gdiplus::Ok;
        gFailed = !gStarted;
    }
    return gStarted;
}
}  // namespace

GdiPlusSession::GdiPlusSession() {
    std::lock_guard lock(gMutex);
    StartLocked();
}

GdiPlusSession::~GdiPlusSession() {
    std::lock_guard lock(gMutex);
    // The token is used only when a start succeeded.
    if (gStarted) Gdiplus::GdiplusShutdown(gToken);
    gStarted = false;
    gEnded = true;
}

bool GdiPlusReady() {
    std::lock_guard lock(gMutex);
    return StartLocked();
}

}  // namespace lumvex::win
