#pragma once
// The main window's key map as a table: key, modifiers and the view's state select a
// command; a key may run more than one, in table order.
#include <cstdint>
#include <span>
#include <vector>

#include "core/app/command.h"

namespace lumvex {

// Bits of the modifier set that key handlers receive.
inline constexpr int kShiftBit = 1, kCtrlBit = 2, kAltBit = 4;

namespace vk {
inline constexpr int Shift = 16, Ctrl = 17, Escape = 27, PageUp = 33, PageDown = 34, End = 35, Home = 36, Left = 37,
                     Up = 38, Right = 39, Down = 40, G = 71, Multiply = 106, Add = 107, Subtract = 109, Divide = 111,
                     Plus = 187, Minus = 189;
}

// What a row needs of the view's state, as bits.
namespace keyneed {
inline constexpr uint8_t ImageShown = 1, MoveMode = 2, SelectMode = 4, FullScreen = 8, FileCurrent = 16,
                         NotScrolling = 32;
}

struct KeyContext {
    bool imageShown = false;
    bool moveMode = false;    // an image larger than the area, no drag in progress
    bool selectMode = false;  // the select cursor is on
    bool fullScreen = false;
    bool hasFile = false;     // a file is current (shown or not)
    bool keyScrolling = false;
};

struct KeyBinding {
    int key;
    int modifiers;  // exactly these modifier bits
    uint8_t needs;  // keyneed bits
    Command command;
};

std::span<const KeyBinding> KeyMap();

// The commands a key press runs, in the order they run.
std::vector<Command> KeyDownCommands(int key, int modifiers, const KeyContext& ctx);

}  // namespace lumvex
