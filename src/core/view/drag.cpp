/*
 * Per-axis arithmetic for moving the image box: each function takes one axis's box position and
 * size and the area's size, and the view calls it once for x and once for y.
 */
#include "core/view/drag.h"

#include <cmath>
#include <cstdlib>

#include "core/util/text.h"

namespace lumvex {

ClipRange DragClipAxis(double grab, int32_t boxPos, int32_t boxSize, int32_t areaSize) {
    if (areaSize >= boxSize) return {RoundHalfEven(grab), RoundHalfEven(grab + 1)};
    // Box 1000, area 400, at -200, grab 50: the box can shift 400 further left and 200 right, so
    // the cursor spans -350 to 250.
    return {RoundHalfEven(grab - (double(boxPos) + boxSize - areaSize)), RoundHalfEven(grab + std::abs(double(boxPos)))};
}

DragAxis DragStepAxis(double cursor, double grab, int32_t boxPos, int32_t boxSize, int32_t areaSize) {
    if (boxSize <= areaSize) return {double(boxPos), grab};
    double pos = cursor - grab;
    if (pos > 0) {
        pos = 0;
        grab = cursor;
    }
    const double m = double(areaSize) - boxSize;  // negative: the farthest the box may go
    // Clamping re-bases the grab so that cursor minus grab equals the clamped position.
    if (pos < m) {
        pos = m;
        grab = cursor - m;
    }
    return {pos, grab};
}

int32_t ArrowStep(int32_t boxPos, int32_t boxSize, int32_t areaSize, bool towardsStart) {
    if (towardsStart) return boxPos < 0 ? boxPos + 1 : boxPos;
    return boxSize - std::abs(boxPos) > areaSize ? boxPos - 1 : boxPos;
}

int32_t AltEdge(int32_t boxPos, int32_t boxSize, int32_t areaSize, bool startEdge) {
    if (startEdge) return boxPos < 0 ? 0 : boxPos;
    return boxSize >= areaSize ? areaSize - boxSize : boxPos;
}

}  // namespace lumvex
