#include "core/view/key_map.h"

#include "core/chrome/command_states.h"

namespace lumvex {
namespace {
using C = Command;

constexpr KeyBinding kKeys[] = {
    // Ends a selection drag in select mode, and removes a shown frame in any mode.
    {vk::Escape, 0, C::CancelSelection},
    {vk::Left, kAltBit, C::EdgeLeft},
    {vk::Up, kAltBit, C::EdgeTop},
    {vk::Right, kAltBit, C::EdgeRight},
    {vk::Down, kAltBit, C::EdgeBottom},
    // A held arrow key's repeats find the loop running and start no second one.
    {vk::Left, 0, C::ScrollLeft},
    {vk::Up, 0, C::ScrollUp},
    {vk::Right, 0, C::ScrollRight},
    {vk::Down, 0, C::ScrollDown},
    {vk::Home, kAltBit, C::Center},
    {vk::Escape, 0, C::FullScreen},
    {vk::Add, 0, C::ZoomIn},
    {vk::Plus, 0, C::ZoomIn},
    {vk::Subtract, 0, C::ZoomOut},
    {vk::Minus, 0, C::ZoomOut},
    {vk::PageUp, 0, C::Previous},
    {vk::PageDown, 0, C::Next},
    {vk::Home, 0, C::First},
    {vk::End, 0, C::Last},
    {vk::Multiply, 0, C::ZoomActual},
    {vk::Divide, 0, C::ZoomFit},
    {vk::G, kCtrlBit, C::GoTo},
};
}  // namespace

std::span<const KeyBinding> KeyMap() { return kKeys; }

std::vector<Command> KeyDownCommands(int key, int modifiers, Conditions held) {
    std::vector<Command> out;
    for (const KeyBinding& b : kKeys)
        if (b.key == key && b.modifiers == modifiers && IsEnabled(b.command, Surface::Key, held))
            out.push_back(b.command);
    return out;
}

}  // namespace lumvex
