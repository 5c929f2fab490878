#include "core/view/input.h"

#include <cmath>
#include <cstdlib>

#include "core/util/text.h"

namespace lumvex {

std::vector<KeyAction> KeyDownActions(int key, int shift, const KeyContext& c) {
    std::vector<KeyAction> out;
    using A = KeyAction;
    if (c.imageShown) {
        if (key == vk::Escape && shift == 0 && c.selectMode) out.push_back(A::CancelSelection);
        if (c.moveMode) {
            if (key >= vk::Left && key <= vk::Down) {
                static constexpr A kEdge[] = {A::EdgeLeft, A::EdgeTop, A::EdgeRight, A::EdgeBottom};
                static constexpr A kScroll[] = {A::ScrollLeft, A::ScrollUp, A::ScrollRight, A::ScrollDown};
                if (shift == kAltBit) out.push_back(kEdge[key - vk::Left]);
                else if (shift == 0 && !c.keyScrolling) out.push_back(kScroll[key - vk::Left]);
            } else if (key == vk::Home && shift == kAltBit) {
                out.push_back(A::Center);
            }
        }
    }
    if (key == vk::Escape && shift == 0 && c.fullScreen) out.push_back(A::ToggleFullScreen);
    if (!c.hasFile) return out;
    if (shift == 0) {
        if (c.imageShown && (key == vk::Add || key == vk::Plus)) out.push_back(A::ZoomIn);
        if (c.imageShown && (key == vk::Subtract || key == vk::Minus)) out.push_back(A::ZoomOut);
        switch (key) {
            case vk::PageUp: out.push_back(A::Previous); break;
            case vk::PageDown: out.push_back(A::Next); break;
            case vk::Home: out.push_back(A::First); break;
            case vk::End: out.push_back(A::Last); break;
            case vk::Multiply: out.push_back(A::ZoomActual); break;
            case vk::Divide: out.push_back(A::ZoomFit); break;
            default: break;
        }
    }
    if (key == vk::G && shift == kCtrlBit) out.push_back(A::GoToDialog);
    return out;
}

ClipRange DragClipAxis(double grab, int32_t boxPos, int32_t boxSize, int32_t areaSize) {
    if (areaSize >= boxSize) return {RoundHalfEven(grab), RoundHalfEven(grab + 1)};
    return {RoundHalfEven(grab - (double(boxPos) + boxSize - areaSize)), RoundHalfEven(grab + std::abs(double(boxPos)))};
}

DragAxis DragStepAxis(double cursor, double grab, int32_t boxPos, int32_t boxSize, int32_t areaSize) {
    if (boxSize <= areaSize) return {double(boxPos), grab};
    double pos = cursor - grab;
    if (pos > 0) {
        pos = 0;
        grab = cursor;
    }
    const double m = double(areaSize) - boxSize;  // negative: the farthest the box may go
    if (pos < m) {
        pos = m;
        grab = cursor - m;
    }
    return {pos, grab};
}

int32_t ArrowStep(int32_t boxPos, int32_t boxSize, int32_t areaSize, bool towardsStart) {
    if (towardsStart) return boxPos < 0 ? boxPos + 1 : boxPos;
    return boxSize - std::abs(boxPos) > areaSize ? boxPos - 1 : boxPos;
}

int32_t AltEdge(int32_t boxPos, int32_t boxSize, int32_t areaSize, bool startEdge) {
    if (startEdge) return boxPos < 0 ? 0 : boxPos;
    return boxSize >= areaSize ? areaSize - boxSize : boxPos;
}

}  // namespace lumvex
