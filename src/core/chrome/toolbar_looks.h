#pragma once
// The toolbar buttons' looks and mouse decisions, kept free of the window system: the grey
// relief of a disabled button, the white dither of a checked one, the bookkeeping of the
// check frames, the hover frame's tracking and what a button release does.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/view/zoom.h"
#include "platform/geometry.h"

namespace lumvex {

// Colour values are 0x00BBGGRR; the key colour of the button pictures is RGB(192,192,192).
inline constexpr uint32_t kToolbarKeyColor = 0x00C0C0C0;
inline constexpr uint32_t kDitherColor = 0x00FFFFFF;
inline constexpr int32_t kNoKeyColor = -1;

// A bitmap's bits as the window system hands them out: rows of `stride` bytes, pixels of
// `bytesPerPixel` bytes whose first three are blue, green, red.
struct PixelBits {
    std::span<uint8_t> bytes;
    int32_t width = 0, height = 0, stride = 0, bytesPerPixel = 0;
};

// The disabled look: every pixel that is not the key colour (`key` = kNoKeyColor: none)
// becomes a grey level from its difference to the pixel diagonally below and to the right.
void EmbossPicture(PixelBits bits, bool invert, int64_t key);

// The checked look: pixels of `background` with x + y odd turn white, row 0 and column 0
// excepted, so the picture sits on a checkerboard of white and background.
void PaintBackground(PixelBits bits, uint32_t background);

// The frames of a button (hover and check) are one pixel larger than it on every side.
inline constexpr float kButtonWidthTw = 315, kButtonHeightTw = 300, kButtonTopTw = 15;
inline constexpr float kFrameWidthTw = 345, kFrameHeightTw = 330;
TwipsRect ToolbarButtonRect(int index);  // in the toolbar strip
TwipsRect FrameAround(const TwipsRect& button);
// The same in whole pixels of a screen of `dpi`; the frame is the button's pixels grown by
// one designed pixel on every side, so it sits evenly around the button at any scale.
PixelRect ToolbarButtonPx(int index, int32_t dpi);
PixelRect FrameAroundPx(const PixelRect& button, int32_t dpi);

// The check frames: frame 0 is the template, a button gets frame n (its upper bound + 1)
// the first time it is checked and keeps it for the window's life.
class CheckFrames {
public:
    explicit CheckFrames(int buttons) : tag_(static_cast<size_t>(buttons), 0) {}
    struct Step {
        int frame = 0;         // the button's frame
        bool created = false;  // made just now: place it over the button
        bool visible = false;  // shown when checked, hidden otherwise
    };
    Step SetButtonChecked(int button, bool checked);
    bool IsButtonChecked(int button) const;
    int FrameOf(int button) const;  // 0 while the button has none
    int UpperBound() const { return static_cast<int>(visible_.size()) - 1; }

private:
    std::vector<int> tag_;                   // per button; 0 = no frame yet
    std::vector<bool> visible_{false};       // per frame; [0] the hidden template
};

// The button under the cursor: the first (lowest index) whose rectangle holds it, -1 none.
// Rectangles include their left and top edge and exclude their right and bottom edge.
int HoveredButton(std::span<const PixelRect> buttons, PixelPoint cursor);

// One tick of the hover tracking. `hotButton` is updated in place.
enum class HoverAction { None, ShowAt, Hide };
HoverAction TrackHover(int& hotButton, int hovered, bool hoveredEnabled, bool hoveredChecked);

// A mouse button released over (or captured by) toolbar button `index`; `point` in the
// button's client pixels where the release happened, `size` its client size. Only the
// release of a press made on that button (`pressedHere`) can run its command: a release
// that arrives without one (the second click of a double click in a dialog that closed
// over the toolbar) runs nothing.
struct ButtonRelease {
    bool resetHover = false;        // HotButton = -1 and the hover frame raised again
    bool run = false;               // the button's command runs
    bool storeReturnPoint = false;  // the auto-size return point is this release
};
inline constexpr int kLeftButton = 1;
// Whether a click on button `index` may resize the window, so that the cursor is put back
// over the button afterwards.
bool StoresReturnPoint(int index, bool autoSize);
ButtonRelease ToolbarMouseUp(int index, int mouseButton, bool checked, PixelPoint point, PixelSize size,
                             bool autoSize, bool pressedHere = true);

}  // namespace lumvex
