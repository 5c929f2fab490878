/*
 * Lets any thread run a callback on the thread that built the object: wake posts a private message
 * to a message-only window, and that window's handler calls whatever Connect stored, or does
 * nothing if it is empty.
 */
#include "win32/ui_wakeup_win32.h"

namespace lumvex::win {
namespace {
constexpr wchar_t kClassName[] = L"LumvexWakeup";
// Numbers from WM_APP up are left to applications, so no system message can be taken for a
// wake-up.
constexpr UINT kWakeMessage = WM_APP + 1;
}  // namespace

bool Win32UiWakeup::Target::Create() {
    return Register(kClassName, 0, nullptr) &&
           Window::Create(kClassName, L"", 0, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
}

LRESULT Win32UiWakeup::Target::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kWakeMessage) {
        if (onWake) onWake();
        return 0;
    }
    return Default(msg, wp, lp);
}

Win32UiWakeup::Win32UiWakeup() {
    if (target_.Create()) handle_ = target_.hwnd();
}

void Win32UiWakeup::wake() {
    if (handle_) PostMessageW(handle_, kWakeMessage, 0, 0);
}

Win32UiWakeup::Connection Win32UiWakeup::Connect(std::function<void()> onWake) {
    target_.onWake = std::move(onWake);
    return Connection(*this);
}

}  // namespace lumvex::win
