#pragma once
// A one-shot-at-a-time timer as the core sees it. The platform side fires on the thread of
// the window that owns it and answers each firing by calling its owner's tick routine.
#include <cstdint>

namespace lumvex {

struct Timer {
    virtual ~Timer() = default;
    // Starts (or restarts) the countdown: the owner's tick runs about `ms` milliseconds from
    // now, and again every `ms` until disarmed or armed anew. `ms` is at least 1.
    virtual void arm(int32_t ms) = 0;
    // Stops it. A firing that is already queued may still reach the owner; the owner ignores it.
    virtual void disarm() = 0;
};

}  // namespace lumvex
