#pragma once
// What the window side tells the viewer, and the little it may ask back: the one way into
// the core from the platform. The application object implements it; the window holds
// nothing else of the core.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/geometry.h"
#include "platform/ui_types.h"

namespace lumvex {

// A message of the program's windows as the thread's hook saw it, translated by the
// window side into what the viewer tells apart.
struct HookEvent {
    enum class Kind : uint8_t {
        Other,
        KeyDown,     // system keys included
        KeyUp,
        MouseMove,
        MiddleDown,  // pressed or double-clicked
        Wheel,
        OtherMouse,  // any other mouse button or move message
        MouseLeave,
    };
    Kind kind = Kind::Other;
    int key = 0;            // KeyDown, KeyUp: the virtual key
    int wheelDelta = 0;     // Wheel: negative towards the user
    bool removing = false;  // taken off the queue, not only looked at
    bool onImageBox = false;
    bool isMouse() const {
        return kind == Kind::MouseMove || kind == Kind::MiddleDown || kind == Kind::Wheel || kind == Kind::OtherMouse;
    }
};

// The viewer's own measurements of its opens, for those who read them from outside.
struct OpenStatistics {
    double loadStartTick = 0;    // the clock when the last open began
    uint64_t opens = 0;          // opens begun since the start
    size_t decodesInFlight = 0;  // neighbour decodes queued or running
    uint64_t decodesCompleted = 0;
    bool openWaiting = false;    // an open waits for its file's decode
};

class ViewerEvents {
public:
    virtual ~ViewerEvents() = default;

    // A menu or accelerator command; false when the id names no command.
    virtual bool OnCommand(MenuId id) = 0;
    // A left click released on toolbar button `index`; `at`: the release point in the
    // button's own pixels.
    virtual void OnToolbarClick(int index, PixelPoint at) = 0;
    virtual void OnSystemCommand(unsigned id) = 0;

    // Keys of the program's windows; `modifiers` is the set of kShiftBit, kCtrlBit, kAltBit.
    virtual void OnKeyDown(int key, int modifiers) = 0;
    virtual void OnKeyUp() = 0;
    virtual void OnHookMessage(const HookEvent& e) = 0;

    // The mouse over the image box, in its client pixels; buttons 1 left, 2 right, 4 middle.
    virtual void OnImageMouseDown(int button, int modifiers, int x, int y) = 0;
    virtual void OnImageMouseMove(int buttons, int modifiers, int x, int y) = 0;
    virtual void OnImageMouseUp(int button, int modifiers, int x, int y) = 0;
    // Another window took the mouse capture from the image box.
    virtual void OnImageCaptureLost() = 0;
    virtual void OnViewAreaMouseUp(int button) = 0;
    virtual void OnDoubleClick() = 0;

    // The slideshow's second, and the cursor's rest before it hides.
    virtual void OnPlayTick() = 0;
    virtual void OnHideMouseTick() = 0;
    // An open has waited for its decode long enough to say so.
    virtual void OnWaitTick() = 0;

    virtual void OnResize() = 0;
    virtual void OnMoved() = 0;
    virtual void OnDeactivate() = 0;
    // A menu is about to open: `id` names it when it is one of the tree's menus.
    virtual void OnMenuPopup(MenuId id) = 0;
    virtual void OnDropFiles(const std::string& firstPath) = 0;
    // A background thread has finished work (a neighbour decode) for this thread to collect.
    virtual void OnBackgroundWork() = 0;
    // The window closes: the shutdown sequence, which never cancels the close.
    virtual void QueryUnload() = 0;

    virtual OpenStatistics Statistics() const = 0;
};

}  // namespace lumvex
