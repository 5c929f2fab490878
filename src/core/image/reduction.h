#pragma once
// The smaller copy of a decoded picture that fitted drawings are made from: shrinking
// 24 megapixels to a window costs more than a frame's time, shrinking the copy does not.

#include <cstdint>
#include <vector>

namespace lumvex {

// How much smaller, each way, the copy of a `width` x `height` picture is: the largest whole
// factor that still leaves it covering a `screenWidth` x `screenHeight` screen, and only from
// 3 on, so that the copy adds at most a ninth to the picture's memory. 1: no copy.
int ReductionFactor(int width, int height, int screenWidth, int screenHeight);

// The smaller copy made a row at a time, as a decoder gives the rows, top to bottom: each
// `factor` x `factor` block of 32-bit pixels becomes one, each of its four bytes the
// rounded mean of the block's; the rows and columns that make no whole block are left out.
class BlockReducer {
public:
    BlockReducer(int width, int height, int factor);
    int width() const { return width_ / factor_; }
    int height() const { return height_ / factor_; }
    // Row `y` of the picture, `width` pixels; rows of one block in order. The copy's rows go
    // top-down into `out`, width() * 4 bytes each.
    void addRow(int y, const uint8_t* row, uint8_t* out);

private:
    int width_, height_, factor_;
    std::vector<uint32_t> sums_;  // the block row under way, four per pixel of the copy
};

}  // namespace lumvex
