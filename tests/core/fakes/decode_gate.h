#pragma once
// Holds decodes of chosen paths until a test lets them go, so that a test decides the
// order in which decodes on the worker finish. Paths not held pass at once.
//
// Every wait has a deadline far beyond any decode of the fakes: a fault (a decode that
// never starts, a release that never comes) is told through `fault` (the tests fail the
// case with it) and the worker goes on, instead of hanging the suite. Without a `fault`
// the run stops with the message. No test framework here: the fuzz targets share the fakes.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <mutex>
#include <set>
#include <string>

#include "core/util/text.h"

namespace lumvex::test {

class DecodeGate {
public:
    using Fault = std::function<void(const std::string&)>;
    explicit DecodeGate(Fault fault = {}, std::chrono::milliseconds deadline = std::chrono::seconds(30))
        : fault_(std::move(fault)), deadline_(deadline) {}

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
    // Until `path` has reached the gate (its decode has started); false, and the case
    // failed, when it did not come by the deadline.
    bool waitArrived(const std::string& path) {
        std::unique_lock lock(m_);
        if (cv_.wait_for(lock, deadline_, [&] { return arrived_.count(FoldCase(path)) > 0; })) return true;
        Report("the decode of " + path + " never reached the gate");
        return false;
    }
    // Called by the decoder: notes the arrival, then waits while the path is held. A hold
    // that outlasts the deadline fails the case and the decode goes on.
    void pass(const std::string& path) {
        std::unique_lock lock(m_);
        arrived_.insert(FoldCase(path));
        cv_.notify_all();
        if (!cv_.wait_for(lock, deadline_, [&] { return held_.count(FoldCase(path)) == 0; }))
            Report("the decode of " + path + " was held and never released");
    }

private:
    void Report(const std::string& what) {
        if (fault_) return fault_(what);
        std::fprintf(stderr, "%s\n", what.c_str());
        std::abort();
    }

    const Fault fault_;
    const std::chrono::milliseconds deadline_;
    std::mutex m_;
    std::condition_variable cv_;
    std::set<std::string> held_, arrived_;
};

}  // namespace lumvex::test
