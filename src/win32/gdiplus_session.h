#pragma once
// GDI+ for the length of one scope: started here, shut down by the destructor. Everything
// that needs GDI+ outside the loader goes through this one type.
#include <windows.h>

namespace lumvex::win {

class GdiplusSession {
public:
    GdiplusSession();
    ~GdiplusSession();
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;
    // False when GDI+ could not be started: nothing of it may be used then.
    bool ok() const { return token_ != 0; }

private:
    ULONG_PTR token_ = 0;
};

}  // namespace lumvex::win
