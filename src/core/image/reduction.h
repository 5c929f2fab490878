#pragma once
// The smaller copy of a decoded picture that fitted drawings are made from: shrinking
// 24 megapixels to a window costs more than a frame's time, shrinking the copy does not.

namespace lumvex {

// How much smaller, each way, the copy of a `width` x `height` picture is: the largest whole
// factor that still leaves it covering a `screenWidth` x `screenHeight` screen, and only from
// 3 on, so that the copy adds at most a ninth to the picture's memory. 1: no copy.
int ReductionFactor(int width, int height, int screenWidth, int screenHeight);

}  // namespace lumvex
