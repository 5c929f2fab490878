#pragma once
// Wakes the user-interface thread from any thread. The worker posts to a message-only
// window of this object's own, made on the user-interface thread before any worker starts
// and never changed while the object lives; no worker sees the main window's handle,
// which its destruction rewrites. Declare this before whatever owns the workers (the
// application object), so that it outlives them.
#include <windows.h>

#include <functional>

#include "platform/ui_wakeup.h"
#include "win32/window.h"

namespace lumvex::win {

class Win32UiWakeup : public UiWakeup {
public:
    Win32UiWakeup();  // user-interface thread

    // Any thread: posts and returns at once. Nothing happens when nothing is connected.
    void wake() override;

    // What runs on the user-interface thread after a wake-up, for as long as the returned
    // connection lives: declared after what the handler uses, it is gone before that is.
    class Connection {
    public:
        explicit Connection(Win32UiWakeup& owner) : owner_(&owner) {}
        ~Connection() {
            if (owner_) owner_->target_.onWake = nullptr;
        }
        Connection(Connection&& o) noexcept : owner_(o.owner_) { o.owner_ = nullptr; }
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;
        Connection& operator=(Connection&&) = delete;

    private:
        Win32UiWakeup* owner_;
    };
    [[nodiscard]] Connection Connect(std::function<void()> onWake);

private:
    class Target : public Window {
    public:
        bool Create();
        std::function<void()> onWake;  // user-interface thread only

    protected:
        LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    };
    Target target_;
    HWND handle_ = nullptr;  // the target's, written once before any worker exists
};

}  // namespace lumvex::win
