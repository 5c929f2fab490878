#pragma once

namespace lumvex {

// Uniform random numbers, seeded once at start.
struct RandomSource {
    virtual ~RandomSource() = default;
    // A number in [0, 1).
    virtual double next() = 0;
};

}  // namespace lumvex
