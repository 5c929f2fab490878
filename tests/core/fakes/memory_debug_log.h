#pragma once
// The debug log in memory: every line kept, for a test to read. Written from the decode
// worker too, hence the lock.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/debug_log.h"

namespace lumvex::test {

class MemoryDebugLog : public DebugLog {
public:
    void write(std::string_view line) noexcept override {
        try {
            std::lock_guard lock(m_);
            lines_.emplace_back(line);
        } catch (...) {
        }
    }
    std::vector<std::string> lines() const {
        std::lock_guard lock(m_);
        return lines_;
    }

private:
    mutable std::mutex m_;
    std::vector<std::string> lines_;
};

}  // namespace lumvex::test
