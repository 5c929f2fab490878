/*
 * Works out, in client pixels and without drawing, where the bevel lines of a panel go, where its
 * label starts and where the separator's two lines go.
 */
#include "core/chrome/panel_layout.h"

#include "core/util/text.h"

namespace lumvex {

std::array<BevelLine, 4> PanelBevel(PixelSize c, BevelLook look) {
    const bool raised = look == BevelLook::Raised;
    // Raised makes the left and top lines light and the right and bottom ones grey; Sunken is the
    // reverse. The top line starts at x 1 because the left line already holds (0, 0).
    const int32_t right = c.width - 1, bottom = c.height - 1;
    return {{
        {0, 0, 0, bottom, raised},             // left
        {1, 0, right, 0, raised},              // top
        {right, 0, right, bottom, !raised},    // right
        {0, bottom, right, bottom, !raised},   // bottom
    }};
}

LabelOrigin PanelLabelOrigin(PixelSize c, int32_t textHeight, int32_t reservedLeft, int32_t leadingBlankWidth) {
    int32_t x = 2;
    // With reservedLeft 18 and blanks 8 pixels wide, x is 18 + 1 - 8 = 11.
    if (reservedLeft > 0 && reservedLeft + 1 - leadingBlankWidth > x) x = reservedLeft + 1 - leadingBlankWidth;
    return {x, RoundHalfEven((double(c.height) - textHeight) / 2)};
}

std::array<BevelLine, 2> SplitLines(PixelSize c) {
    return {{{0, 0, 0, c.height - 1, false}, {1, 0, 1, c.height - 1, true}}};
}

}  // namespace lumvex
