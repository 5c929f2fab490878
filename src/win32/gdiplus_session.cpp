#include "win32/gdiplus_session.h"

#include <objidl.h>  // GDI+ needs it, and the lean Windows headers leave it out
#include <gdiplus.h>

namespace lumvex::win {

GdiplusSession::GdiplusSession() {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok) token_ = token;
}

GdiplusSession::~GdiplusSession() {
    if (token_) Gdiplus::GdiplusShutdown(token_);
}

}  // namespace lumvex::win
