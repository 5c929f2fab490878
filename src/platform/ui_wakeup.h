#pragma once
// How a background thread tells the user-interface thread that it has finished work to
// collect: the user-interface thread then calls ViewerApp::OnBackgroundWork. A wake-up
// outlives every thread that may call it, and what it wakes is its own: never a window
// whose handle the user-interface thread may be rewriting.
namespace lumvex {

struct UiWakeup {
    virtual ~UiWakeup() = default;
    // Any thread; never waits for the user-interface thread.
    virtual void wake() = 0;
};

}  // namespace lumvex
