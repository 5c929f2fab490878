#pragma once
// GDI+ for the whole process: started by the first caller, shut down once at exit. A
// start and stop around each load cannot serve the decode worker and the user-interface
// thread at once, nor a save while a neighbour decodes.
namespace lumvex::win {

// True when GDI+ runs (started now or before); safe from any thread.
bool GdiPlusSession();
// At process exit, after every thread that used GDI+ has ended.
void EndGdiPlusSession();

}  // namespace lumvex::win
