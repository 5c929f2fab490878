#pragma once
// The flat chrome controls: the bevelled text panel, the etched separator and the plain
// strips (toolbar strip, status strip, viewing area) that hold them.
#include <functional>
#include <string>

#include "core/chrome/panel_layout.h"
#include "win32/handles.h"
#include "win32/window.h"

namespace lumvex::win {

// The font every text control uses, for the DPI `window` is on.
HFONT UiFont(HWND window);

class Panel : public Window {
public:
    bool CreateIn(HWND parent, int id);
    void SetText(const std::wstring& text);  // kept as the window text: WM_GETTEXT reads it
    void SetLook(BevelLook look);
    // A bare frame: no background, no label; only the four bevel lines show.
    void SetBare(bool bare);
    // Pixels at the left edge taken by a picture in front of the text.
    void ReserveLeft(int pixels) { reservedLeft_ = pixels; }

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void Paint(HDC dc);
    BevelLook look_ = BevelLook::Sunken;
    bool bare_ = false;
    int reservedLeft_ = 0;
};

class Split : public Window {
public:
    bool CreateIn(HWND parent, int id);

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
};

// A plain child area with a solid background colour.
class Strip : public Window {
public:
    bool CreateIn(HWND parent, int id, COLORREF background, DWORD extraStyle = 0);
    void SetBackground(COLORREF rgb);
    COLORREF Background() const { return color_; }
    std::function<void(UINT, WPARAM, LPARAM)> onMouse;

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    COLORREF color_ = 0;
    unique_brush brush_;
};

void DrawBevelLine(HDC dc, const BevelLine& l);

}  // namespace lumvex::win
