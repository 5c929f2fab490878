#pragma once
// The main window's key map as a table: key and modifiers select a command, which runs when
// the state holds what its keys need (the command's rules); a key may run more than one, in
// table order.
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

struct KeyBinding {
    int key;
    int modifiers;  // exactly these modifier bits
    Command command;
};

std::span<const KeyBinding> KeyMap();

// The commands a key press runs while `held` holds, in the order they run.
std::vector<Command> KeyDownCommands(int key, int modifiers, Conditions held);

}  // namespace lumvex
