#pragma once
// The arithmetic of dragging the image box and of moving it with the arrow keys.
// Positions are pixels: the image box relative to the viewing area.
#include <cstdint>

namespace lumvex {

// Where the cursor may travel along one axis while an image is dragged with free move off,
// in image-box pixels: as far as the image can move, or one pixel when it cannot move.
struct ClipRange {
    int32_t from, to;
};
ClipRange DragClipAxis(double grab, int32_t boxPos, int32_t boxSize, int32_t areaSize);

// One drag step along one axis: the box's new position for the cursor at `cursor`
// (viewing-area pixels) and the grab point, moved when the image meets an edge so that it
// follows again as soon as the cursor turns back.
struct DragAxis {
    double pos, grab;
};
DragAxis DragStepAxis(double cursor, double grab, int32_t boxPos, int32_t boxSize, int32_t areaSize);

// One arrow-key pass: `towardsStart` uncovers the left (or upper) part.
int32_t ArrowStep(int32_t boxPos, int32_t boxSize, int32_t areaSize, bool towardsStart);
// Alt+arrow: the box's edge against the area's edge, when the box is larger along that axis.
int32_t AltEdge(int32_t boxPos, int32_t boxSize, int32_t areaSize, bool startEdge);

}  // namespace lumvex
