#pragma once
// Keys, the mouse over the image and the thread's message hook: each input becomes a
// command or a call into the module it belongs to.
#include "core/app/context.h"
#include <vector>

#include "core/app/command.h"
#include "core/app/viewer_events.h"
#include "core/browse/browsing.h"
#include "core/chrome/chrome.h"
#include "core/view/full_screen.h"
#include "core/view/image_view.h"
#include "core/view/selection.h"
#include "core/view/slideshow.h"

namespace lumvex {

class Input {
public:
    Input(ViewerContext& ctx, ImageView& view, Selection& selection, FullScreen& fullScreen, Slideshow& slideshow,
          Browsing& browsing, Chrome& chrome)
        : ctx_(ctx),
          view_(view),
          selection_(selection),
          fullScreen_(fullScreen),
          slideshow_(slideshow),
          browsing_(browsing),
          chrome_(chrome) {}

    // The commands a key press runs, in order, for the view as it is; the coordinator runs
    // them. `modifiers` is the set of kShiftBit, kCtrlBit and kAltBit.
    std::vector<Command> CommandsForKey(int key, int modifiers) const;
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
    // Another window took the mouse capture: a drag going on ends.
    void OnCaptureLost();
    void ResetKeyModes();

    // Ctrl is held: the wheel zooms and the screen zoom cursor shows.
    bool ZoomKeyDown() const { return zoomKeyDown_; }
    bool ContextMenuUp() const { return contextMenuUp_; }

private:
    void PopupContextMenu();

    ViewerContext& ctx_;
    ImageView& view_;
    Selection& selection_;
    FullScreen& fullScreen_;  // the middle button and the double click
    Slideshow& slideshow_;    // user activity while it runs
    Browsing& browsing_;      // the wheel's next and previous
    Chrome& chrome_;          // the context menu's states
    bool justDblClicked_ = false;
    bool zoomKeyDown_ = false;
    bool contextMenuUp_ = false;
    bool wheelBusy_ = false;      // a wheel step is being taken: the next waits
    bool mouseTracking_ = false;  // the image box reports when the cursor leaves it
};

}  // namespace lumvex
