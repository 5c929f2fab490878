#pragma once
// Holds decodes of chosen paths until a test lets them go, so that a test decides the
// order in which decodes on the worker finish. Paths not held pass at once.
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>

#include "core/util/text.h"

namespace lumvex::test {

class DecodeGate {
public:
    void hold(const std::string& path) {
        std::lock_guard lock(m_);
        held_.insert(FoldCase(path));
    }
    void release(const std::string& path) {
        std::lock_guard lock(m_);
        held_.erase(FoldCase(path));
        cv_.notify_all();
    }
    void releaseAll() {
        std::lock_guard lock(m_);
        held_.clear();
        cv_.notify_all();
    }
    // Until `path` has reached the gate (its decode has started).
    void waitArrived(const std::string& path) {
        std::unique_lock lock(m_);
        cv_.wait(lock, [&] { return arrived_.count(FoldCase(path)) > 0; });
    }
    // Called by the decoder: notes the arrival, then waits while the path is held.
    void pass(const std::string& path) {
        std::unique_lock lock(m_);
        arrived_.insert(FoldCase(path));
        cv_.notify_all();
        cv_.wait(lock, [&] { return held_.count(FoldCase(path)) == 0; });
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    std::set<std::string> held_, arrived_;
};

}  // namespace lumvex::test
