#pragma once

namespace lumvex {

// A millisecond tick count; only differences between two readings matter.
struct Clock {
    virtual ~Clock() = default;
    virtual double nowMs() const = 0;
};

}  // namespace lumvex
