#pragma once
// A step of a sequence that must go on when one of its steps fails (start-up, shutdown,
// the failure display of an open, entering and leaving full screen, auto-size, clearing
// the recent lists). A step that throws is skipped; the debug log says which and why.
// Anywhere else a failure is handled where it is returned, not caught here.
#include <string_view>

#include "platform/debug_log.h"

namespace lumvex {

// "<what> failed: <reason of the exception being handled>". Only inside a handler.
void TraceCurrentException(DebugLog& log, std::string_view what) noexcept;

template <class F>
void Step(DebugLog& log, std::string_view what, F&& f) {
    try {
        f();
    } catch (...) {
        TraceCurrentException(log, what);
    }
}

}  // namespace lumvex
