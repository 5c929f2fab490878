#pragma once
// Geometry of the flat panel (a bevelled rectangle with a label) and the etched separator.
#include <array>
#include <cstdint>

#include "platform/geometry.h"

namespace lumvex {

enum class BevelLook { Sunken, Raised };

// A one-pixel line from (x1, y1) to (x2, y2), both ends included; `light` lines are white,
// the others grey RGB(128,128,128).
struct BevelLine {
    int32_t x1, y1, x2, y2;
    bool light;
    friend bool operator==(const BevelLine&, const BevelLine&) = default;
};

// Left, top, right, bottom lines of a panel of the given client size.
std::array<BevelLine, 4> PanelBevel(PixelSize client, BevelLook look);

// Where the label goes: two pixels in, centred vertically (it may stand above a short panel).
// A panel with a picture at its left edge (the path panel's file icon, `reservedLeft`
// pixels wide) starts its text far enough in that the text's leading blanks
// (`leadingBlankWidth` pixels) end where the picture ends, whatever the font's blank width.
struct LabelOrigin {
    int32_t x, y;
};
LabelOrigin PanelLabelOrigin(PixelSize client, int32_t textHeight, int32_t reservedLeft = 0,
                             int32_t leadingBlankWidth = 0);

// The separator's grey and white lines.
std::array<BevelLine, 2> SplitLines(PixelSize client);

}  // namespace lumvex
