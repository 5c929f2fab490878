#pragma once
// The selection frame as the image box and the GIF window draw it over their own image:
// a dotted line that inverts every other pixel, over a solid black line once the drag has
// ended. Both windows share their origin, so the dots line up where they meet.
#include <windows.h>

#include <optional>

namespace lumvex::win {

struct SelectionFrame {
    RECT rect{};  // client pixels, right and bottom exclusive
    bool solid = false;
};

// Draws the frame's one-pixel line onto what `dc` shows; nothing for a rectangle with a
// zero side. Each pixel of the line is touched once, so drawing twice undoes nothing.
void DrawSelectionFrame(HDC dc, const SelectionFrame& frame);
// Invalidates the pixels of the frame's line in `window` (the rest does not change).
void InvalidateSelectionFrame(HWND window, const std::optional<SelectionFrame>& frame);

}  // namespace lumvex::win
