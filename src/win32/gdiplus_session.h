#pragma once
// GDI+ for the whole process. A start and stop around each load cannot serve the decode
// worker and the user-interface thread at once, nor a save while a neighbour decodes.
//
// wWinMain holds one GdiPlusSession, declared before everything that decodes or encodes,
// so that GDI+ ends only after every user of it (the decode worker included) is gone.
// Programs without a session (tests, tools) get GDI+ started by the first user and keep
// it until they exit.
namespace lumvex::win {

class GdiPlusSession {
public:
    GdiPlusSession();   // starts GDI+, unless it runs already
    ~GdiPlusSession();  // shuts it down for good: later users get no GDI+
    GdiPlusSession(const GdiPlusSession&) = delete;
    GdiPlusSession& operator=(const GdiPlusSession&) = delete;
};

// True when GDI+ runs (started now or before); safe from any thread.
bool GdiPlusReady();

}  // namespace lumvex::win
