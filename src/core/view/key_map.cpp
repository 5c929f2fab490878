#include "core/view/key_map.h"

namespace lumvex {
namespace {
using C = Command;
namespace n = keyneed;
constexpr uint8_t kMove = n::ImageShown | n::MoveMode;
constexpr uint8_t kScroll = kMove | n::NotScrolling;
constexpr uint8_t kZoom = n::FileCurrent | n::ImageShown;

constexpr KeyBinding kKeys[] = {
    // Ends a selection drag in select mode, and removes a shown frame in any mode.
    {vk::Escape, 0, n::ImageShown, C::CancelSelection},
    {vk::Left, kAltBit, kMove, C::EdgeLeft},
    {vk::Up, kAltBit, kMove, C::EdgeTop},
    {vk::Right, kAltBit, kMove, C::EdgeRight},
    {vk::Down, kAltBit, kMove, C::EdgeBottom},
    // A held arrow key's repeats find the loop running and start no second one.
    {vk::Left, 0, kScroll, C::ScrollLeft},
    {vk::Up, 0, kScroll, C::ScrollUp},
    {vk::Right, 0, kScroll, C::ScrollRight},
    {vk::Down, 0, kScroll, C::ScrollDown},
    {vk::Home, kAltBit, kMove, C::Center},
    {vk::Escape, 0, n::FullScreen, C::FullScreen},
    {vk::Add, 0, kZoom, C::ZoomIn},
    {vk::Plus, 0, kZoom, C::ZoomIn},
    {vk::Subtract, 0, kZoom, C::ZoomOut},
    {vk::Minus, 0, kZoom, C::ZoomOut},
    {vk::PageUp, 0, n::FileCurrent, C::Previous},
    {vk::PageDown, 0, n::FileCurrent, C::Next},
    {vk::Home, 0, n::FileCurrent, C::First},
    {vk::End, 0, n::FileCurrent, C::Last},
    {vk::Multiply, 0, n::FileCurrent, C::ZoomActual},
    {vk::Divide, 0, n::FileCurrent, C::ZoomFit},
    {vk::G, kCtrlBit, n::FileCurrent, C::GoTo},
};

uint8_t StateBits(const KeyContext& c) {
    return static_cast<uint8_t>((c.imageShown ? n::ImageShown : 0) | (c.moveMode ? n::MoveMode : 0) |
                                (c.selectMode ? n::SelectMode : 0) | (c.fullScreen ? n::FullScreen : 0) |
                                (c.hasFile ? n::FileCurrent : 0) | (c.keyScrolling ? 0 : n::NotScrolling));
}
}  // namespace

std::span<const KeyBinding> KeyMap() { return kKeys; }

std::vector<Command> KeyDownCommands(int key, int modifiers, const KeyContext& ctx) {
    std::vector<Command> out;
    const uint8_t have = StateBits(ctx);
    for (const KeyBinding& b : kKeys)
        if (b.key == key && b.modifiers == modifiers && (b.needs & have) == b.needs) out.push_back(b.command);
    return out;
}

}  // namespace lumvex
