// Mouse, keys, the wheel and the thread's message hook over the image view. The cursor of
// the image box is the view's mode, and the handlers branch on it.
#include <cstdlib>

#include "core/app/menu_state.h"
#include "core/app/viewer_app.h"
#include "core/chrome/toolbar_rules.h"
#include "core/util/text.h"
#include "core/util/step.h"

namespace lumvex {

namespace {

namespace msg {
constexpr uint32_t KeyDown = 0x100, KeyUp = 0x101, SysKeyDown = 0x104, SysKeyUp = 0x105, MouseMove = 0x200,
                   MButtonDown = 0x207, MButtonDblClk = 0x209, MouseWheel = 0x20A, MouseLeave = 0x2A3;
// FirstMouse..LastMouse is the range the slideshow branch counts as mouse input. MouseLeave
// (0x2A3) lies above LastMouse (0x20A), so it falls in the non-mouse branch, and since it is not a
// key message it never restarts the slideshow wait.
constexpr uint32_t FirstMouse = 0x200, LastMouse = 0x20A;
}  // namespace msg

// Button values are compared for exact equality, so any other value passed to the mouse handlers
// is ignored.
constexpr int kLeft = 1, kRight = 2;
// Pacing of the arrow-key loop: one pixel per pass, a pass every few milliseconds.
constexpr int kScrollPassMs = 2;
}  // namespace

// The handlers branch on imageCursor_, not on the view, so every cursor change must go through
// here to keep the two in step.
void ViewerApp::SetImageCursor(ImageCursor cursor) {
    imageCursor_ = cursor;
    ports_.view.setImageCursor(cursor);
}

void ViewerApp::SetMousePointer() {
    // Move whenever the displayed box is larger than the viewing area, otherwise Default. Drags
    // and selections call this when they end to return to the resting mode.
    SetImageCursor(ImageExceedsArea(ImageBoxTwips(), ViewAreaTwips()) ? ImageCursor::Move : ImageCursor::Default);
}

// Only the position changes; width and height stay as the last paint or zoom left them.
void ViewerApp::MoveImageBox(int32_t left, int32_t top) {
    imageBox_.left = left;
    imageBox_.top = top;
    ports_.view.placeImageBox(imageBox_);
}

void ViewerApp::SetMainMenuEnabled() {
    // Each item is a (menu id, enabled) pair, sent to the view in its own Step call.
    for (const auto& item : MainMenuEnabled(state_)) Step([&] { ports_.view.setMenuEnabled(item.first, item.second); });
}

void ViewerApp::SetButtonState() {
    for (const auto& item : ToolbarEnabled(state_))
        Step([&] { ports_.view.setToolbarButtonEnabled(item.first, item.second); });
}

void ViewerApp::OnToolbarClick(int index) {
    // An out-of-range index does nothing; a valid one runs the command from the toolbar table.
    if (index < 0 || index >= kToolbarButtons) return;
    OnCommand(ToolbarButtons()[index].command);
}

void ViewerApp::SetContextMenuEnabled() {
    for (const auto& item : ContextMenuEnabled(state_)) Step([&] { ports_.view.setMenuEnabled(item.first, item.second); });
}

void ViewerApp::OnMenuPopup(MenuId id, uintptr_t menu) {
    if (id == MenuId::File || id == MenuId::Edit || id == MenuId::Image || id == MenuId::Tools) SetMainMenuEnabled();
    // ContextMenuUp is true only while OnImageMouseUp has the context menu popped up, so the zoom
    // check mark is set only on that menu.
    if (state_.ContextMenuUp) Step([&] { ports_.view.checkContextZoomItem(menu, settings_.ZoomType); });
}

// ---- keys ----

void ViewerApp::OnKeyDown(int key, int shift) {
    // The state is snapshotted once, so actions run by this press do not change which actions the
    // same press runs.
    KeyContext ctx;
    ctx.imageShown = state_.ImageShown;
    ctx.moveMode = imageCursor_ == ImageCursor::Move;
    ctx.selectMode = imageCursor_ == ImageCursor::Select;
    ctx.fullScreen = state_.FullScreenOn;
    ctx.hasFile = !state_.CurrentFile.empty();
    ctx.keyScrolling = state_.KeyScrolling;
    for (KeyAction a : KeyDownActions(key, shift, ctx)) Step([&] { RunKeyAction(a); });
}

// Any key release ends the arrow-key loop, which tests this flag on each pass.
void ViewerApp::OnKeyUp() { state_.KeyScrolling = false; }

void ViewerApp::RunKeyAction(KeyAction a) {
    const int32_t areaW = layout_.viewArea.width, areaH = layout_.viewArea.height;
    const PixelRect& b = imageBox_;
    switch (a) {
        case KeyAction::CancelSelection:
            // A synthetic left release at (0,0) ends a running drag the same way a real release
            // would: cursor back to Move, clip lifted, DraggingImage cleared.
            OnImageMouseUp(kLeft, 0, 0, 0);
            ports_.view.releaseMouseCapture();
            // Hiding the selection frames joins here with region selection.
            break;
        case KeyAction::ScrollLeft: case KeyAction::ScrollUp: case KeyAction::ScrollRight: case KeyAction::ScrollDown:
            ScrollLoop(a);
            break;
        // AltEdge derives the new offset from the box's offset, its size and the area's size; the
        // flag picks the edge. The other axis is kept.
        case KeyAction::EdgeLeft: MoveImageBox(AltEdge(b.left, b.width, areaW, true), b.top); break;
        case KeyAction::EdgeRight: MoveImageBox(AltEdge(b.left, b.width, areaW, false), b.top); break;
        case KeyAction::EdgeTop: MoveImageBox(b.left, AltEdge(b.top, b.height, areaH, true)); break;
        case KeyAction::EdgeBottom: MoveImageBox(b.left, AltEdge(b.top, b.height, areaH, false)); break;
        case KeyAction::Center: ImageCenter(); break;
        case KeyAction::ToggleFullScreen: break;  // full screen joins here
        case KeyAction::ZoomIn: ResizeImage(true); break;
        case KeyAction::ZoomOut: ResizeImage(false); break;
        case KeyAction::Previous: ChangeImage(false); break;
        case KeyAction::Next: ChangeImage(true); break;
        case KeyAction::First: GoToImage(0); break;
        case KeyAction::Last: GoToImage(state_.ImageCount - 1); break;
        case KeyAction::ZoomActual: SelectZoomType(0); break;
        case KeyAction::ZoomFit: SelectZoomType(1); break;
        case KeyAction::GoToDialog: GoToCommand(); break;
    }
}

void ViewerApp::ScrollLoop(KeyAction direction) {
    // The wait at the bottom of the loop dispatches messages, so the held key's repeats re-enter
    // here through OnKeyDown and must return at once.
    if (state_.KeyScrolling) return;
    state_.KeyScrolling = true;
    // Until any key is released or the window loses activation; the key's own repeats find
    // the flag set and do nothing, so the loop keeps the direction it started with.
    while (state_.KeyScrolling) {
        // Sizes are re-read each pass because messages handled during the wait can zoom or resize.
        const int32_t areaW = layout_.viewArea.width, areaH = layout_.viewArea.height;
        PixelRect b = imageBox_;
        switch (direction) {
            case KeyAction::ScrollLeft: b.left = ArrowStep(b.left, b.width, areaW, true); break;
            case KeyAction::ScrollRight: b.left = ArrowStep(b.left, b.width, areaW, false); break;
            case KeyAction::ScrollUp: b.top = ArrowStep(b.top, b.height, areaH, true); break;
            default: b.top = ArrowStep(b.top, b.height, areaH, false); break;
        }
        // At an edge ArrowStep returns the same offset, and the view is not touched.
        if (b.left != imageBox_.left || b.top != imageBox_.top) MoveImageBox(b.left, b.top);
        // With a 2 ms wait per pass the loop makes at most about 500 passes a second. A false
        // return ends it even though no key went up.
        if (!ports_.view.waitForEvents(kScrollPassMs)) break;
    }
    // Cleared on every exit, including the break, so the next arrow press can start a new loop.
    state_.KeyScrolling = false;
}

// ---- the message hook ----

void ViewerApp::OnHookMessage(const HookMessage& m, bool removing, bool onImageBox) {
    MainView& v = ports_.view;
    // Middle-button presses are recorded only when the message is taken off the queue, not when it
    // is only peeked.
    if (removing && (m.message == msg::MButtonDown || m.message == msg::MButtonDblClk)) {
        state_.HookMsg = m;
        // Full screen on or off joins here.
    }
    if (state_.SlideShowOn) {
        state_.HookMsg = m;
        const bool mouse = m.message >= msg::FirstMouse && m.message <= msg::LastMouse;
        if (!mouse) {
            if (m.message == msg::KeyDown || m.message == msg::KeyUp || m.message == msg::SysKeyDown ||
                m.message == msg::SysKeyUp)
                state_.SlideTicks = 0;  // the slideshow's wait starts anew
        } else {
            PixelPoint p = v.cursorPos();
            state_.CursorPosX = p.x;
            state_.CursorPosY = p.y;
            // Only an actual position change restarts the wait. A wheel turn, which is in the
            // mouse range, leaves the cursor still and does not reset SlideTicks.
            if (p.x != state_.LastMouseX || p.y != state_.LastMouseY) state_.SlideTicks = 0;
        }
    }
    // WheelBusy drops a wheel message that arrives while another is being handled, rather than
    // nesting a second zoom or image change.
    if (!state_.WheelBusy && removing && m.message == msg::MouseWheel) {
        state_.HookMsg = m;
        if (v.isActiveWindow()) {
            state_.WheelBusy = true;
            // Towards the user the delta in the high half is negative: next, or zoom in.
            const bool towardsUser = static_cast<int32_t>(static_cast<uint32_t>(m.wParam)) < 0;
            Step([&] {
                // With Ctrl held the wheel zooms; otherwise it changes the image.
                if (state_.ZoomKeyDown) ResizeImage(towardsUser);
                else ChangeImage(towardsUser);
            });
            state_.WheelBusy = false;
        }
    }
    // Shift and Ctrl switch modes only while an image shows and no drag runs, so pressing Shift
    // mid-drag keeps the grab.
    if (state_.ImageShown && !state_.DraggingImage) {
        state_.HookMsg = m;
        const bool down = m.message == msg::KeyDown || m.message == msg::SysKeyDown;
        const bool up = m.message == msg::KeyUp || m.message == msg::SysKeyUp;
        // The !SelectKeyDown test makes auto-repeated Shift downs do nothing after the first.
        if (down && m.wParam == uintptr_t(vk::Shift) && !state_.SelectKeyDown) {
            state_.SelectKeyDown = true;
            Step([&] { SetImageCursor(ImageCursor::Select); });
            // The cursor position in the status bar joins here with region selection.
            state_.MouseTracking = false;
        } else if (down && m.wParam == uintptr_t(vk::Ctrl) && !state_.ZoomKeyDown) {
            state_.ZoomKeyDown = true;
            Step([&] { v.setScreenZoomCursor(true); });
        } else if (up && m.wParam == uintptr_t(vk::Shift) && state_.SelectKeyDown) {
            state_.SelectKeyDown = false;
            // During a selection drag the Select cursor stays up; the mouse-up restores the
            // pointer instead.
            if (!state_.Selecting) Step([&] { SetMousePointer(); });
        } else if (up && m.wParam == uintptr_t(vk::Ctrl) && state_.ZoomKeyDown) {
            state_.ZoomKeyDown = false;
            Step([&] { v.setScreenZoomCursor(false); });
        }
    }
    if (state_.SelectKeyDown && onImageBox) {
        state_.HookMsg = m;
        // Leave tracking is requested once per entry, and MouseLeave clears the flag so the next
        // move asks again.
        if (m.message == msg::MouseMove && !state_.MouseTracking) {
            state_.MouseTracking = true;
            Step([&] { v.trackMouseLeave(); });
        } else if (m.message == msg::MouseLeave) {
            state_.MouseTracking = false;
        }
    }
}

// ---- the mouse ----

void ViewerApp::OnImageMouseDown(int button, int, int x, int y) {
    if (button != kLeft) return;
    if (imageCursor_ == ImageCursor::Move) {
        grabX_ = x;
        grabY_ = y;
        Step([&] { SetImageCursor(ImageCursor::Grab); });
        // DragClipAxis ranges are relative to the box, so origin plus box offset is added. For
        // example, origin x 100, box left -50 and h.from 30 give a clip left of 80.
        if (!settings_.FreeMove) Step([&] {
                const ClipRange h = DragClipAxis(x, imageBox_.left, imageBox_.width, layout_.viewArea.width);
                const ClipRange vr = DragClipAxis(y, imageBox_.top, imageBox_.height, layout_.viewArea.height);
                const PixelPoint o = ports_.view.viewAreaOrigin();
                const int32_t ox = o.x + imageBox_.left, oy = o.y + imageBox_.top;
                ports_.view.clipCursor(PixelRect{ox + h.from, oy + vr.from, h.to - h.from, vr.to - vr.from});
            });
        // While this is set, the hook ignores Shift and Ctrl, and OnDeactivate ends the drag.
        state_.DraggingImage = true;
        return;
    }
    // The press that follows a double click starts nothing; the matching release clears
    // justDblClicked_.
    if (justDblClicked_) return;
    // A selection starts here once region selection exists.
}

void ViewerApp::OnImageMouseMove(int buttons, int, int, int) {
    if (buttons != kLeft) return;
    if (state_.ZoomKeyDown) return;  // the zoom cursor is up: drags do nothing
    // inPanMove_ ignores a move that arrives while the previous one is still moving the box.
    if (imageCursor_ == ImageCursor::Grab && !inPanMove_) {
        const PixelPoint c = ports_.view.cursorPos(), o = ports_.view.viewAreaOrigin();
        // DragStepAxis takes the cursor relative to the viewing area and returns the new box
        // offset and grab point. The offsets are rounded half-even to pixels.
        const double px = c.x - o.x, py = c.y - o.y;
        const DragAxis h = DragStepAxis(px, grabX_, imageBox_.left, imageBox_.width, layout_.viewArea.width);
        const DragAxis vr = DragStepAxis(py, grabY_, imageBox_.top, imageBox_.height, layout_.viewArea.height);
        grabX_ = h.grab;
        grabY_ = vr.grab;
        inPanMove_ = true;
        Step([&] { MoveImageBox(RoundHalfEven(h.pos), RoundHalfEven(vr.pos)); });
        inPanMove_ = false;
        return;
    }
    // A selection step joins here with region selection.
}

void ViewerApp::OnImageMouseUp(int button, int, int, int) {
    if (button == kLeft) {
        if (imageCursor_ == ImageCursor::Grab) {
            grabX_ = grabY_ = 0;
            Step([&] { SetImageCursor(ImageCursor::Move); });
            if (!settings_.FreeMove) Step([&] { ports_.view.clipCursor(std::nullopt); });
            state_.DraggingImage = false;
        }
        // A release after a double click is consumed here, but a drag ending above it has already
        // been finished.
        if (justDblClicked_) {
            justDblClicked_ = false;
            return;
        }
        if (state_.Selecting) {
            // The selection ends here once region selection exists.
            state_.Selecting = false;
            // If Shift is still held, the Select cursor stays.
            if (!state_.SelectKeyDown) Step([&] { SetMousePointer(); });
        }
        return;
    }
    if (button == kRight) {
        // A right click inside a visible selection opens the selection menu instead.
        Step([&] { SetContextMenuEnabled(); });
        state_.ContextMenuUp = true;
        // ContextMenuUp brackets the popup so that OnMenuPopup sees it only for this menu.
        Step([&] { ports_.view.popupContextMenu(); });
        state_.ContextMenuUp = false;
    }
}

void ViewerApp::OnViewAreaMouseUp(int button) {
    // A right release on the grey area around the image opens the same context menu.
    if (button == kRight) OnImageMouseUp(kRight, 0, 0, 0);
}

void ViewerApp::OnDoubleClick() {
    justDblClicked_ = true;
    // Full screen on or off joins here.
}

void ViewerApp::EndDropImage() {
    // Capture is released before the synthetic left release ends the drag.
    Step([&] { ports_.view.releaseMouseCapture(); });
    OnImageMouseUp(kLeft, 0, 0, 0);
}

void ViewerApp::ResetKeyModes() {
    Step([&] { ports_.view.setScreenZoomCursor(false); });
    Step([&] { SetMousePointer(); });
    state_.SelectKeyDown = false;
    // The flags are cleared after the cursors are reset, so SetMousePointer sees the modes still
    // set only for this call.
    state_.ZoomKeyDown = false;
}

void ViewerApp::OnDeactivate() {
    // When the window loses activation, the drag is ended, the scroll loop stops on its next flag
    // test, and any Shift or Ctrl mode is dropped.
    if (state_.DraggingImage) Step([&] { EndDropImage(); });
    if (state_.KeyScrolling) state_.KeyScrolling = false;
    if (state_.SelectKeyDown || state_.ZoomKeyDown) Step([&] { ResetKeyModes(); });
}

}  // namespace lumvex
