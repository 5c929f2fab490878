/*
 * Ties each native window to its C++ object. Create hands the object to CreateWindowExW, and the
 * shared procedure stores it in the window's user data at WM_NCCREATE and forwards later messages
 * to the virtual HandleMessage. The link is dropped at WM_NCDESTROY, or in the destructor while
 * the window still exists, and messages then fall through to DefWindowProcW.
 */
#include "win32/window.h"

namespace lumvex::win {

Window::~Window() {
    if (hwnd_ && IsWindow(hwnd_)) {
        // Cleared first so the destruction messages find no object and take the DefWindowProcW
        // path, instead of a virtual call into a derived part already destroyed.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

bool Window::Register(const wchar_t* className, UINT style, HBRUSH background, HICON icon, HCURSOR cursor) {
    WNDCLASSEXW wc{};
    HINSTANCE inst = GetModuleHandleW(nullptr);
    // A class already registered is reused unchanged, so the first caller's style, brush and icon
    // stay.
    if (GetClassInfoExW(inst, className, &wc)) return true;
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = &Window::Proc;
    wc.hInstance = inst;
    wc.hIcon = icon;
    wc.hIconSm = icon;
    wc.hCursor = cursor ? cursor : LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // arrow
    wc.hbrBackground = background;
    wc.lpszClassName = className;
    return RegisterClassExW(&wc) != 0;
}

bool Window::Create(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle, int x, int y, int w,
                    int h, HWND parent, HMENU menuOrId) {
    HWND created = CreateWindowExW(exStyle, className, title, style, x, y, w, h, parent, menuOrId,
                                   GetModuleHandleW(nullptr), this);
    // Comparing with hwnd_ also fails for a class whose procedure is not Proc, because only Proc
    // sets hwnd_.
    return created != nullptr && created == hwnd_;
}

LRESULT Window::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) { return Default(msg, wp, lp); }

LRESULT CALLBACK Window::Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Window* self = reinterpret_cast<Window*>(GetWindowLongPtrW(h, GWLP_USERDATA));
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        self = static_cast<Window*>(cs->lpCreateParams);
        if (self) {
            self->hwnd_ = h;
            SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    }
    if (!self) return DefWindowProcW(h, msg, wp, lp);
    try {
        LRESULT r = self->HandleMessage(msg, wp, lp);
        if (msg == WM_NCDESTROY) {
            SetWindowLongPtrW(h, GWLP_USERDATA, 0);
            self->hwnd_ = nullptr;
        }
        return r;
    } catch (...) {
        // A failing handler skips its step; the window stays alive.
        return DefWindowProcW(h, msg, wp, lp);
    }
}

}  // namespace lumvex::win
