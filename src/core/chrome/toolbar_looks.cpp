/*
 * Recolours BGR bitmap bits in place once Usable has checked that they fit their buffer. Turns the
 * button table's twips into button and frame rectangles. CheckFrames numbers the frames in the
 * order buttons are first set. TrackHover and ToolbarMouseUp decide from the flags the caller
 * passes, looking up the command's mark and the button's ReturnPoint.
 */
#include "core/chrome/toolbar_looks.h"

#include <algorithm>
#include <cstdlib>

#include "core/app/layout.h"
#include "core/chrome/command_states.h"
#include "core/chrome/toolbar_rules.h"
#include "core/util/text.h"

namespace lumvex {
namespace {

bool Usable(const PixelBits& b) {
    // The passes read three bytes per pixel and need whole rows: a negative stride, such as
    // bottom-up rows, is refused. Given this, At stays inside the buffer for every in-range x and
    // y.
    if (b.width <= 0 || b.height <= 0 || b.bytesPerPixel < 3) return false;
    if (b.stride < static_cast<int64_t>(b.width) * b.bytesPerPixel) return false;
    return b.bytes.size() >= static_cast<size_t>(b.stride) * static_cast<size_t>(b.height);
}

uint8_t* At(PixelBits& b, int32_t x, int32_t y) {
    return b.bytes.data() + static_cast<size_t>(y) * static_cast<size_t>(b.stride) +
           static_cast<size_t>(x) * static_cast<size_t>(b.bytesPerPixel);
}

// The first three bytes (blue, green, red) as a colour value.
uint32_t ColorOf(const uint8_t* p) { return uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16; }

// Returns null for an index outside the table, and callers then answer an empty rectangle or
// false.
const ToolbarButton* ButtonAt(int index) {
    if (index < 0 || index >= kToolbarButtons) return nullptr;
    return &ToolbarButtons()[static_cast<size_t>(index)];
}

}  // namespace

void EmbossPicture(PixelBits bits, bool invert, int64_t key) {
    if (!Usable(bits)) return;
    // Top-down and left to right: the neighbour below and to the right is read before
    // its own turn, so every pixel compares with an unchanged one and the pass works in place.
    for (int32_t y = 0; y < bits.height; ++y) {
        for (int32_t x = 0; x < bits.width; ++x) {
            uint8_t* p = At(bits, x, y);
            // The key is compared as a 0x00BBGGRR value. kNoKeyColor matches no pixel, and pixels
            // of the key colour keep their colour.
            if (key != kNoKeyColor && ColorOf(p) == static_cast<uint32_t>(key)) continue;
            const bool edge = x == bits.width - 1 || y == bits.height - 1;
            // The last row and column compare with themselves: each channel's d is 0, so the sum
            // is 384 and the grey is 384 * 0.33 = 126.72, about 127.
            const uint8_t* q = edge ? p : At(bits, x + 1, y + 1);
            int sum = 0;
            for (int c = 0; c < 3; ++c) {
                const int d = invert ? int(q[c]) - int(p[c]) : int(p[c]) - int(q[c]);
                // The min stops values above 255, and abs folds large negatives back: d = -200
                // gives 72.
                sum += std::min(std::abs(d + 128), 255);
            }
            const uint8_t g = static_cast<uint8_t>(std::clamp(RoundHalfEven(sum * 0.33), 0, 255));
            p[0] = p[1] = p[2] = g;
        }
    }
}

void PaintBackground(PixelBits bits, uint32_t background) {
    if (!Usable(bits)) return;
    for (int32_t y = 1; y < bits.height; ++y) {
        for (int32_t x = 1; x < bits.width; ++x) {
            if ((x + y) % 2 == 0) continue;
            uint8_t* p = At(bits, x, y);
            if (ColorOf(p) != background) continue;
            // Colour values are 0x00BBGGRR, so the blue byte goes to p[0] and the red byte to
            // p[2].
            p[0] = kDitherColor >> 16 & 0xFF;
            p[1] = kDitherColor >> 8 & 0xFF;
            p[2] = kDitherColor & 0xFF;
        }
    }
}

TwipsRect ToolbarButtonRect(int index) {
    const ToolbarButton* b = ButtonAt(index);
    if (!b) return {};
    return {float(b->left), kButtonTopTw, kButtonWidthTw, kButtonHeightTw};
}

// Centres the frame on the button: it sits (345 - 315) / 2 = 15 twips out horizontally and (330 -
// 300) / 2 = 15 twips out vertically.
TwipsRect FrameAround(const TwipsRect& b) {
    return {b.left + (b.width - kFrameWidthTw) / 2, b.top + (b.height - kFrameHeightTw) / 2, kFrameWidthTw,
            kFrameHeightTw};
}

PixelRect ToolbarButtonPx(int index, int32_t dpi) {
    const TwipsRect r = ToolbarButtonRect(index);
    return {TwipsAtDpi(r.left, dpi), TwipsAtDpi(r.top, dpi), TwipsAtDpi(r.width, dpi), TwipsAtDpi(r.height, dpi)};
}

PixelRect FrameAroundPx(const PixelRect& b, int32_t dpi) {
    // The grow is computed once and added on every side, so all four margins are equal.
    const int32_t grow = TwipsAtDpi((kFrameWidthTw - kButtonWidthTw) / 2, dpi);
    return {b.left - grow, b.top - grow, b.width + 2 * grow, b.height + 2 * grow};
}

CheckFrames::Step CheckFrames::SetButtonChecked(int button, bool checked) {
    if (button < 0 || static_cast<size_t>(button) >= tag_.size()) return {};
    Step s;
    int& tag = tag_[static_cast<size_t>(button)];
    // The first call for a button adds a frame even when checked is false. The frame's number is
    // the new upper bound, so the first button set gets 1 and the next gets 2, whatever their
    // indices.
    if (tag == 0) {
        visible_.push_back(false);
        tag = UpperBound();
        s.created = true;
    }
    visible_[static_cast<size_t>(tag)] = checked;
    s.frame = tag;
    s.visible = checked;
    return s;
}

bool CheckFrames::IsButtonChecked(int button) const {
    const int f = FrameOf(button);
    return f != 0 && visible_[static_cast<size_t>(f)];
}

int CheckFrames::FrameOf(int button) const {
    if (button < 0 || static_cast<size_t>(button) >= tag_.size()) return 0;
    return tag_[static_cast<size_t>(button)];
}

int HoveredButton(std::span<const PixelRect> buttons, PixelPoint c) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        const PixelRect& r = buttons[i];
        if (c.x >= r.left && c.x < r.left + r.width && c.y >= r.top && c.y < r.top + r.height)
            return static_cast<int>(i);
    }
    return -1;
}

HoverAction TrackHover(int& hotButton, int hovered, bool hoveredEnabled, bool hoveredChecked) {
    if (hovered < 0) {
        hotButton = -1;
        return HoverAction::Hide;
    }
    // Staying on the same button does nothing, so the frame is not redone on each tick.
    if (hovered == hotButton) return HoverAction::None;
    hotButton = hovered;
    // The hot button changes even when the frame is hidden, so a disabled or checked button gives
    // one Hide and then None.
    return hoveredEnabled && !hoveredChecked ? HoverAction::ShowAt : HoverAction::Hide;
}

bool StoresReturnPoint(int index, bool autoSize) {
    const ToolbarButton* b = ButtonAt(index);
    if (!b) return false;
    switch (b->returnPoint) {
        case ReturnPoint::Never: return false;
        case ReturnPoint::Always: return true;
        case ReturnPoint::WhileAutoSize: return autoSize;
    }
    return false;
}

ButtonRelease ToolbarMouseUp(int index, int mouseButton, bool checked, PixelPoint p, PixelSize size, bool autoSize,
                             bool pressedHere) {
    ButtonRelease r;
    if (mouseButton != kLeftButton) return r;
    // A still unchecked checkable button keeps its pressed frame: it is about to be checked.
    const ToolbarButton* b = ButtonAt(index);
    const bool checkable = b && MarkOf(b->command) != 0;
    r.resetHover = !checkable || checked || !pressedHere;
    // A release without its own press resets the hover but runs nothing.
    if (!pressedHere) return r;
    // Edges count as inside: on a 24-pixel-wide button a release at x 24 runs the command and one
    // at x 25 does not, so dragging off the button cancels.
    if (p.x < 0 || p.x > size.width || p.y < 0 || p.y > size.height) return r;
    r.storeReturnPoint = StoresReturnPoint(index, autoSize);
    r.run = true;
    return r;
}

}  // namespace lumvex
