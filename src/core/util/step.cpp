#include "core/util/step.h"

#include <exception>
#include <string>

namespace lumvex {

void TraceCurrentException(DebugLog& log, std::string_view what) noexcept {
    std::string_view reason = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        reason = e.what();  // lives as long as the handler that called us
    } catch (...) {
    }
    try {
        std::string line(what);
        line += " failed: ";
        line += reason;
        log.write(line);
    } catch (...) {
        log.write(what);  // no memory for the whole line: at least which step
    }
}

}  // namespace lumvex
