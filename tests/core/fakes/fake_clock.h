#pragma once
#include "platform/clock.h"

namespace lumvex::test {

// A clock that moves only when told: `step` ms pass on every reading.
struct FakeClock : Clock {
    double nowMs() const override {
        double t = now;
        now += step;
        return t;
    }
    mutable double now = 1000;
    double step = 0;
};

}  // namespace lumvex::test
