#pragma once
// The viewer's own measurements, read from outside (benchmarks, end-to-end tests) with
// SendMessage(main window, StatsMessage(), query, 0). Answered on the user-interface
// thread like any message, so an answer also proves the thread was free at that moment.
#include <windows.h>

namespace lumvex::win {

enum class StatsQuery : WPARAM {
    DecodesInFlight = 1,   // neighbour decodes queued or running
    DecodesCompleted = 2,  // neighbour decodes run to their end since the start
    FirstPaintUs = 3,      // last open's start to its first drawing on screen, µs; -1 none yet
    FinalPaintUs = 4,      // last open's start to its final drawing on screen, µs; -1 none yet
    Opens = 5,             // opens started since the start
    HelperRestarts = 6,    // decode helpers ended for a fault and replaced
    HelperProcessId = 7,   // the decode helper's process id; 0 while none runs (or decodes run in process)
    OpenWaiting = 8,       // 1 while an open waits for its file's decode, else 0
};

inline UINT StatsMessage() {
    static const UINT msg = RegisterWindowMessageW(L"LUMVEX_STATS");
    return msg;
}

}  // namespace lumvex::win
