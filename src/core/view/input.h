#pragma once
// Keys, the mouse over the image and the thread's message hook: each input becomes a
// command or a call into the module it belongs to.
#include "core/app/context.h"
#include "core/app/viewer_state.h"

namespace lumvex {

class Input {
public:
    explicit Input(ViewerContext& ctx) : ctx_(ctx) {}

    // `modifiers` is the set of kShiftBit, kCtrlBit and kAltBit.
    void OnKeyDown(int key, int modifiers);
    void OnKeyUp();
    void OnHookMessage(const HookEvent& e);

    // Image-box client pixels; buttons 1 left, 2 right, 4 middle.
    void OnImageMouseDown(int button, int modifiers, int x, int y);
    void OnImageMouseMove(int buttons, int modifiers, int x, int y);
    void OnImageMouseUp(int button, int modifiers, int x, int y);
    void OnViewAreaMouseUp(int button);
    void OnDoubleClick();
    // The window lost activation: drags, arrow scrolling and the key modes end.
    void OnDeactivate();

    // Esc over a selection being drawn.
    void CancelSelection();
    // A drag ends because the capture went elsewhere.
    void EndDropImage();
    void ResetKeyModes();

    // Ctrl is held: the wheel zooms and the screen zoom cursor shows.
    bool ZoomKeyDown() const { return zoomKeyDown_; }
    bool ContextMenuUp() const { return contextMenuUp_; }

private:
    void PopupContextMenu();

    ViewerContext& ctx_;
    bool justDblClicked_ = false;
    bool zoomKeyDown_ = false;
    bool contextMenuUp_ = false;
    bool wheelBusy_ = false;      // a wheel step is being taken: the next waits
    bool mouseTracking_ = false;  // the image box reports when the cursor leaves it
};

}  // namespace lumvex
