#pragma once
// A small window base: registers a class once, keeps `this` with the HWND and dispatches
// every message to a member function. No exception crosses the window procedure.
#include <windows.h>

namespace lumvex::win {

class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    HWND hwnd() const { return hwnd_; }

protected:
    // Registers `className` (once per process) with this dispatching procedure.
    static bool Register(const wchar_t* className, UINT style, HBRUSH background, HICON icon = nullptr,
                         HCURSOR cursor = nullptr);
    bool Create(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle, int x, int y, int w,
                int h, HWND parent, HMENU menuOrId);

    virtual LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT Default(UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcW(hwnd_, msg, wp, lp); }

private:
    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
    HWND hwnd_ = nullptr;
};

}  // namespace lumvex::win
