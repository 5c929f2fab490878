#pragma once
// Input decisions of the image view: the key map, and the arithmetic of dragging and of
// the arrow keys. Positions are pixels: the image box relative to the viewing area.
#include <cstdint>
#include <vector>

namespace lumvex {

// Bits of the modifier set that key handlers receive.
inline constexpr int kShiftBit = 1, kCtrlBit = 2, kAltBit = 4;

namespace vk {
inline constexpr int Shift = 16, Ctrl = 17, Escape = 27, PageUp = 33, PageDown = 34, End = 35, Home = 36, Left = 37,
                     Up = 38, Right = 39, Down = 40, G = 71, Multiply = 106, Add = 107, Subtract = 109, Divide = 111,
                     Plus = 187, Minus = 189;
}

enum class KeyAction {
    CancelSelection,  // Esc: a selection drag ends and its frame is hidden
    ScrollLeft, ScrollUp, ScrollRight, ScrollDown,  // start the one-pixel-per-pass loop
    EdgeLeft, EdgeTop, EdgeRight, EdgeBottom,        // Alt+arrow: an edge against the area's edge
    Center,                                          // Alt+Home
    ToggleFullScreen,                                // Esc in full screen
    ZoomIn, ZoomOut, Previous, Next, First, Last, ZoomActual, ZoomFit, GoToDialog,
};

struct KeyContext {
    bool imageShown = false;
    bool moveMode = false;    // an image larger than the area, no drag in progress
    bool selectMode = false;  // the select cursor is on
    bool fullScreen = false;
    bool hasFile = false;     // a file is current (shown or not)
    bool keyScrolling = false;
};

// The main window's key map, in the order its steps run.
std::vector<KeyAction> KeyDownActions(int key, int shift, const KeyContext& ctx);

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
