#pragma once
// A timer and a random source that move only when a test says so.
#include <cstdint>
#include <vector>

#include "platform/random_source.h"
#include "platform/timer.h"

namespace lumvex::test {

struct FakeTimer : Timer {
    void arm(int32_t ms) override {
        armed = true;
        intervalMs = ms;
        ++arms;
    }
    void disarm() override { armed = false; }
    bool armed = false;
    int32_t intervalMs = 0;
    int arms = 0;
};

// Hands out the queued numbers in turn, then 0.
struct FakeRandom : RandomSource {
    double next() override {
        if (at >= values.size()) return 0;
        return values[at++];
    }
    std::vector<double> values;
    size_t at = 0;
};

}  // namespace lumvex::test
