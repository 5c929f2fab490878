#include "core/view/slideshow.h"

namespace lumvex {

void Slideshow::OnUserActivity(const HookEvent& e) {
    ViewerState& st = ctx_.state;
    if (!e.isMouse()) {
        if (e.kind == HookEvent::Kind::KeyDown || e.kind == HookEvent::Kind::KeyUp) st.SlideTicks = 0;
        return;
    }
    const PixelPoint p = ctx_.ports.imageBox.cursorPos();
    st.CursorPosX = p.x;
    st.CursorPosY = p.y;
    if (p.x != st.LastMouseX || p.y != st.LastMouseY) st.SlideTicks = 0;
}

}  // namespace lumvex
