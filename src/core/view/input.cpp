#include "core/view/input.h"

#include "core/app/viewer_app.h"
#include "core/chrome/command_states.h"
#include "core/util/scoped_flag.h"
#include "core/view/key_map.h"

namespace lumvex {
namespace {
constexpr int kLeft = 1, kRight = 2;
using Kind = HookEvent::Kind;
}  // namespace

// ---- keys ----

void Input::OnKeyDown(int key, int modifiers) {
    const bool moveMode = ctx_.app.view().imageCursor() == ImageCursor::Move;
    const Conditions held = HeldConditions(ctx_.state, ctx_.settings, moveMode);
    for (Command c : KeyDownCommands(key, modifiers, held)) ctx_.app.Run(c);
}

void Input::OnKeyUp() { ctx_.state.KeyScrolling = false; }

void Input::CancelSelection() {
    if (ctx_.app.view().imageCursor() == ImageCursor::Select) {
        OnImageMouseUp(kLeft, 0, 0, 0);
        ctx_.ports.imageBox.releaseMouseCapture();
    }
    ctx_.app.selection().Hide();
}

// ---- the message hook ----

void Input::OnHookMessage(const HookEvent& e) {
    ViewerState& st = ctx_.state;
    ImageBoxPort& box = ctx_.ports.imageBox;
    if (e.removing && e.kind == Kind::MiddleDown) {
        st.HookMsg = e;
        ctx_.app.fullScreen().OnMiddleButton();
    }
    if (st.SlideShowOn) {
        st.HookMsg = e;
        ctx_.app.slideshow().OnUserActivity(e);
    }
    if (!st.WheelBusy && e.removing && e.kind == Kind::Wheel) {
        st.HookMsg = e;
        if (ctx_.ports.window.isActiveWindow()) {
            ScopedFlag busy(st.WheelBusy);
            // Towards the user: next, or zoom in.
            const bool towardsUser = e.wheelDelta < 0;
            if (st.ZoomKeyDown) ctx_.app.view().ResizeImage(towardsUser);
            else ctx_.app.browsing().ChangeImage(towardsUser);
        }
    }
    if (st.ImageShown && !st.DraggingImage) {
        st.HookMsg = e;
        const bool down = e.kind == Kind::KeyDown, up = e.kind == Kind::KeyUp;
        if (down && e.key == vk::Shift && !st.SelectKeyDown) {
            st.SelectKeyDown = true;
            ctx_.app.view().SetImageCursor(ImageCursor::Select);
            ctx_.app.selection().ShowCursorPosition();
            st.MouseTracking = false;
        } else if (down && e.key == vk::Ctrl && !st.ZoomKeyDown) {
            st.ZoomKeyDown = true;
            box.setScreenZoomCursor(true);
        } else if (up && e.key == vk::Shift && st.SelectKeyDown) {
            st.SelectKeyDown = false;
            if (!st.Selecting) ctx_.app.view().SetMousePointer();
            ctx_.app.selection().RestoreStatusText();
        } else if (up && e.key == vk::Ctrl && st.ZoomKeyDown) {
            st.ZoomKeyDown = false;
            box.setScreenZoomCursor(false);
        }
    }
    if (st.SelectKeyDown && e.onImageBox) {
        st.HookMsg = e;
        if (e.kind == Kind::MouseMove && !st.MouseTracking) {
            st.MouseTracking = true;
            box.trackMouseLeave();
        } else if (e.kind == Kind::MouseLeave) {
            st.MouseTracking = false;
            if (!ctx_.app.selection().Visible()) ctx_.app.selection().RestoreStatusText();
        }
    }
}

// ---- the mouse ----

void Input::OnImageMouseDown(int button, int, int x, int y) {
    if (button != kLeft) return;
    if (ctx_.app.view().imageCursor() == ImageCursor::Move) {
        ctx_.app.view().BeginDrag(x, y);
        return;
    }
    if (justDblClicked_) return;
    ctx_.app.selection().BeginAt(x, y);
}

void Input::OnImageMouseMove(int buttons, int, int x, int y) {
    ctx_.app.selection().OnPointerMoved(x, y);
    if (buttons != kLeft) return;
    if (ctx_.state.ZoomKeyDown) return;  // the zoom cursor is up: drags do nothing
    if (ctx_.app.view().imageCursor() == ImageCursor::Grab) {
        ctx_.app.view().DragStep();
        return;
    }
    if (justDblClicked_) return;
    ctx_.app.selection().StretchTo(x, y);
}

void Input::OnImageMouseUp(int button, int, int x, int y) {
    ViewerState& st = ctx_.state;
    if (button == kLeft) {
        if (ctx_.app.view().imageCursor() == ImageCursor::Grab) ctx_.app.view().EndDrag();
        if (justDblClicked_) {
            justDblClicked_ = false;
            return;
        }
        if (st.Selecting) {
            ctx_.app.selection().EndAt(x, y);
            st.Selecting = false;
            if (!st.SelectKeyDown) ctx_.app.view().SetMousePointer();
        }
        return;
    }
    if (button == kRight) {
        if (ctx_.app.selection().Contains(x, y)) ctx_.app.selection().PopupMenu();
        else PopupContextMenu();
    }
}

void Input::PopupContextMenu() {
    ctx_.app.chrome().SetContextMenuEnabled();
    ScopedFlag up(ctx_.state.ContextMenuUp);
    ctx_.ports.commands.popupContextMenu();
}

void Input::OnViewAreaMouseUp(int button) {
    if (button == kRight) PopupContextMenu();
}

void Input::OnDoubleClick() {
    justDblClicked_ = true;
    ctx_.app.fullScreen().OnDoubleClick();
}

void Input::EndDropImage() {
    ctx_.ports.imageBox.releaseMouseCapture();
    OnImageMouseUp(kLeft, 0, 0, 0);
}

void Input::ResetKeyModes() {
    ctx_.ports.imageBox.setScreenZoomCursor(false);
    ctx_.app.view().SetMousePointer();
    ctx_.state.SelectKeyDown = false;
    ctx_.state.ZoomKeyDown = false;
}

void Input::OnDeactivate() {
    ViewerState& st = ctx_.state;
    if (st.DraggingImage) EndDropImage();
    st.KeyScrolling = false;
    if (st.SelectKeyDown || st.ZoomKeyDown) ResetKeyModes();
}

}  // namespace lumvex
