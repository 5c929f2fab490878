#pragma once
// Where the viewer notes what went wrong without telling the user: a step of a sequence
// that failed and was skipped, a background decode that threw. Read by developers and
// tests; nothing in the viewer reads it back.
#include <string_view>

namespace lumvex {

struct DebugLog {
    virtual ~DebugLog() = default;
    // One line. Any thread; never throws: a line that cannot be written is lost.
    virtual void write(std::string_view line) noexcept = 0;
};

}  // namespace lumvex
