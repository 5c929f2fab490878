#pragma once
// OLE on the user-interface thread, a single-threaded apartment: the picture objects live
// on this thread. wWinMain declares it first, so that OLE ends only after every window
// and every list that held a picture object has let it go.
#include <ole2.h>

namespace lumvex::win {

class OleSession {
public:
    OleSession() : started_(SUCCEEDED(OleInitialize(nullptr))) {}
    ~OleSession() {
        if (started_) OleUninitialize();
    }
    OleSession(const OleSession&) = delete;
    OleSession& operator=(const OleSession&) = delete;

private:
    bool started_;  // only a successful start is undone
};

}  // namespace lumvex::win
