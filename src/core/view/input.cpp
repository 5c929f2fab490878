#include "core/view/input.h"

#include "core/app/viewer_app.h"
#include "core/util/scoped_flag.h"
#include "core/view/key_map.h"

namespace lumvex {
namespace {
constexpr int kLeft = 1, kRight = 2;
using Kind = HookEvent::Kind;
}  // namespace

// ---- keys ----

void Input::OnKeyDown(int key, int modifiers) {
    const ViewerState& st = ctx_.state;
    const ImageCursor cursor = ctx_.app.view().imageCursor();
    KeyContext kc;
    kc.imageShown = st.ImageShown;
    kc.moveMode = cursor == ImageCursor::Move;
    kc.selectMode = cursor == ImageCursor::Select;
    kc.fullScreen = st.FullScreenOn;
    kc.hasFile = !st.CurrentFile.empty();
    kc.keyScrolling = st.KeyScrolling;
    for (Command c : KeyDownCommands(key, modifiers, kc)) ctx_.app.Run(c);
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
        ctx_.app.fullScreen().OnMiddleButton();
    }
    if (st.SlideShowOn) {
        ctx_.app.slideshow().OnUserActivity(e);
    }
    if (!wheelBusy_ && e.removing && e.kind == Kind::Wheel) {
        if (ctx_.ports.window.isActiveWindow()) {
            ScopedFlag busy(wheelBusy_);
            // Towards the user: next, or zoom in.
            const bool towardsUser = e.wheelDelta < 0;
            if (zoomKeyDown_) ctx_.app.view().ResizeImage(towardsUser);
            else ctx_.app.browsing().ChangeImage(towardsUser);
        }
    }
    if (st.ImageShown && !ctx_.app.view().DraggingImage()) {
        const bool down = e.kind == Kind::KeyDown, up = e.kind == Kind::KeyUp;
        if (down && e.key == vk::Shift && !st.SelectKeyDown) {
            st.SelectKeyDown = true;
            ctx_.app.view().SetImageCursor(ImageCursor::Select);
            ctx_.app.selection().ShowCursorPosition();
            mouseTracking_ = false;
        } else if (down && e.key == vk::Ctrl && !zoomKeyDown_) {
            zoomKeyDown_ = true;
            box.setScreenZoomCursor(true);
        } else if (up && e.key == vk::Shift && st.SelectKeyDown) {
            st.SelectKeyDown = false;
            if (!st.Selecting) ctx_.app.view().SetMousePointer();
            ctx_.app.selection().RestoreStatusText();
        } else if (up && e.key == vk::Ctrl && zoomKeyDown_) {
            zoomKeyDown_ = false;
            box.setScreenZoomCursor(false);
        }
    }
    if (st.SelectKeyDown && e.onImageBox) {
        if (e.kind == Kind::MouseMove && !mouseTracking_) {
            mouseTracking_ = true;
            box.trackMouseLeave();
        } else if (e.kind == Kind::MouseLeave) {
            mouseTracking_ = false;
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
    if (zoomKeyDown_) return;  // the zoom cursor is up: drags do nothing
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
    ScopedFlag up(contextMenuUp_);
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
    zoomKeyDown_ = false;
}

void Input::OnDeactivate() {
    ViewerState& st = ctx_.state;
    if (ctx_.app.view().DraggingImage()) EndDropImage();
    st.KeyScrolling = false;
    if (st.SelectKeyDown || zoomKeyDown_) ResetKeyModes();
}

}  // namespace lumvex
