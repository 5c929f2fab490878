/*
 * Turns raw input into calls on the view, selection, full screen, slideshow and browsing. The mode
 * is read from the image box's cursor: Move starts a drag, Grab continues and ends it, otherwise
 * the left button draws a selection. Shift and Ctrl, tracked from the message hook, switch to
 * selection and zoom modes; key-up, deactivation and capture loss end them.
 */
#include "core/view/input.h"

#include "core/chrome/command_states.h"
#include "core/util/scoped_flag.h"
#include "core/view/key_map.h"

namespace lumvex {
namespace {
constexpr int kLeft = 1, kRight = 2;
using Kind = HookEvent::Kind;
}  // namespace

// ---- keys ----

std::vector<Command> Input::CommandsForKey(int key, int modifiers) const {
    const bool moveMode = view_.imageCursor() == ImageCursor::Move;
    return KeyDownCommands(key, modifiers, HeldConditions(ctx_.state, ctx_.settings, moveMode));
}

// Stops ImageView's arrow-key loop at its next pass.
void Input::OnKeyUp() { ctx_.state.KeyScrolling = false; }

void Input::CancelSelection() {
    if (view_.imageCursor() == ImageCursor::Select) {
        // A synthetic left release at 0,0 ends a selection being drawn through the normal release
        // path before capture is let go.
        OnImageMouseUp(kLeft, 0, 0, 0);
        ctx_.ports.imageBox.releaseMouseCapture();
    }
    selection_.Hide();
}

// ---- the message hook ----

void Input::OnHookMessage(const HookEvent& e) {
    ViewerState& st = ctx_.state;
    ImageBoxPort& box = ctx_.ports.imageBox;
    if (e.removing && e.kind == Kind::MiddleDown) {
        fullScreen_.OnMiddleButton();
    }
    if (st.SlideShowOn) {
        slideshow_.OnUserActivity(e);
    }
    // wheelBusy_ drops wheel messages arriving while a step's own events run; the wheel acts only
    // when this window is active.
    if (!wheelBusy_ && e.removing && e.kind == Kind::Wheel) {
        if (ctx_.ports.window.isActiveWindow()) {
            ScopedFlag busy(wheelBusy_);
            // Towards the user: next, or zoom in.
            const bool towardsUser = e.wheelDelta < 0;
            if (zoomKeyDown_) view_.ResizeImage(towardsUser);
            else browsing_.ChangeImage(towardsUser);
        }
    }
    // Modes change only with an image shown and no drag; each flag test keeps a key's auto-repeat
    // from re-entering its mode.
    if (st.ImageShown && !view_.DraggingImage()) {
        const bool down = e.kind == Kind::KeyDown, up = e.kind == Kind::KeyUp;
        if (down && e.key == vk::Shift && !st.SelectKeyDown) {
            st.SelectKeyDown = true;
            view_.SetImageCursor(ImageCursor::Select);
            selection_.ShowCursorPosition();
            mouseTracking_ = false;
        } else if (down && e.key == vk::Ctrl && !zoomKeyDown_) {
            zoomKeyDown_ = true;
            box.setScreenZoomCursor(true);
        } else if (up && e.key == vk::Shift && st.SelectKeyDown) {
            st.SelectKeyDown = false;
            // While a selection is still being drawn, the Select cursor stays until the button is
            // released.
            if (!st.Selecting) view_.SetMousePointer();
            selection_.RestoreStatusText();
        } else if (up && e.key == vk::Ctrl && zoomKeyDown_) {
            zoomKeyDown_ = false;
            box.setScreenZoomCursor(false);
        }
    }
    if (st.SelectKeyDown && e.onImageBox) {
        // Leave tracking is armed once per entry and rearmed after a leave.
        if (e.kind == Kind::MouseMove && !mouseTracking_) {
            mouseTracking_ = true;
            box.trackMouseLeave();
        } else if (e.kind == Kind::MouseLeave) {
            mouseTracking_ = false;
            if (!selection_.Visible()) selection_.RestoreStatusText();
        }
    }
}

// ---- the mouse ----

void Input::OnImageMouseDown(int button, int, int x, int y) {
    if (button != kLeft) return;
    if (view_.imageCursor() == ImageCursor::Move) {
        view_.BeginDrag(x, y);
        return;
    }
    // A press while the double-click flag is set starts no selection; the next release clears the
    // flag.
    if (justDblClicked_) return;
    selection_.BeginAt(x, y);
}

void Input::OnImageMouseMove(int buttons, int, int x, int y) {
    selection_.OnPointerMoved(x, y);
    // Only the left button alone continues a drag or selection; left with right (3) does not.
    if (buttons != kLeft) return;
    if (zoomKeyDown_) return;  // the zoom cursor is up: drags do nothing
    if (view_.imageCursor() == ImageCursor::Grab) {
        view_.DragStep();
        return;
    }
    if (justDblClicked_) return;
    selection_.StretchTo(x, y);
}

void Input::OnImageMouseUp(int button, int, int x, int y) {
    ViewerState& st = ctx_.state;
    if (button == kLeft) {
        // The drag ends even on the release that consumes a double click.
        if (view_.imageCursor() == ImageCursor::Grab) view_.EndDrag();
        if (justDblClicked_) {
            justDblClicked_ = false;
            return;
        }
        if (st.Selecting) {
            selection_.EndAt(x, y);
            st.Selecting = false;
            if (!st.SelectKeyDown) view_.SetMousePointer();
        }
        return;
    }
    if (button == kRight) {
        if (selection_.Contains(x, y)) selection_.PopupMenu();
        else PopupContextMenu();
    }
}

void Input::PopupContextMenu() {
    chrome_.SetContextMenuEnabled();
    ScopedFlag up(contextMenuUp_);
    ctx_.ports.commands.popupContextMenu();
}

void Input::OnViewAreaMouseUp(int button) {
    if (button == kRight) PopupContextMenu();
}

void Input::OnDoubleClick() {
    justDblClicked_ = true;
    fullScreen_.OnDoubleClick();
}

void Input::EndDropImage() {
    // With the cursor still Grab, the synthetic release reaches EndDrag, which resets cursor and
    // clip.
    ctx_.ports.imageBox.releaseMouseCapture();
    OnImageMouseUp(kLeft, 0, 0, 0);
}

void Input::OnCaptureLost() {
    if (view_.DraggingImage()) EndDropImage();
}

void Input::ResetKeyModes() {
    ctx_.ports.imageBox.setScreenZoomCursor(false);
    view_.SetMousePointer();
    ctx_.state.SelectKeyDown = false;
    zoomKeyDown_ = false;
}

void Input::OnDeactivate() {
    ViewerState& st = ctx_.state;
    if (view_.DraggingImage()) EndDropImage();
    st.KeyScrolling = false;
    // Reset only when either mode is on.
    if (st.SelectKeyDown || zoomKeyDown_) ResetKeyModes();
}

}  // namespace lumvex
