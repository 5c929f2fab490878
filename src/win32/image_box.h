#pragma once
// `IM`: the borderless box that always has the displayed size of the image. At actual size
// it draws the picture itself; fitted or zoomed it keeps one bitmap of its own size.
#include <functional>
#include <optional>
#include <string>

#include "platform/picture.h"
#include "platform/raster.h"
#include "win32/handles.h"
#include "win32/selection_frame.h"
#include "win32/window.h"

namespace lumvex::win {

class ImageBox : public Window {
public:
    bool CreateIn(HWND parent, int id);
    void SetBackground(COLORREF color);
    void Clear();
    void SetPicture(PicturePtr picture);
    void DrawStretched(const PicturePtr& picture, const RECT& target);
    void ShowPreview(PicturePtr picture, const RECT& target);
    void HidePreview();
    void SetCursorHandle(HCURSOR cursor);
    // A cursor that wins over the box's own (the zoom cursor while Ctrl is held).
    void SetOverrideCursor(HCURSOR cursor) { override_ = cursor; }
    // The selection frame over the drawing; none removes it.
    void SetSelectionFrame(const std::optional<SelectionFrame>& frame);
    // What the box draws inside `area` (client pixels), without the frame; opaque pixels.
    // Empty when the area is not wholly inside the box.
    Raster ReadPixels(const RECT& area) const;
    std::function<void(UINT, WPARAM, LPARAM)> onMouse;
    // When a preview and when the picture itself (fitted drawing or actual size) last
    // reached the screen, in the clock's milliseconds; 0 for never.
    double previewPaintedAt() const { return previewPaintedAt_; }
    double picturePaintedAt() const { return picturePaintedAt_; }

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void Paint(HDC dc, const RECT& update);
    // The drawing inside `area` (box pixels), with box pixel `at` put at the DC's (0, 0).
    void DrawContent(HDC dc, const RECT& area, POINT at) const;
    COLORREF background_ = RGB(255, 255, 255);
    PicturePtr picture_;   // actual size: drawn at its natural size
    unique_bitmap bitmap_;  // fitted or zoomed: the drawing, of the box's size
    SIZE bitmapSize_{};
    // The last drawing's bitmap once it is off the screen, kept for the next of its size:
    // memory touched for the first time costs more than a drawing into it.
    unique_bitmap spare_;
    SIZE spareSize_{};
    void KeepSpare();
    PicturePtr preview_;
    RECT previewRect_{};
    HCURSOR cursor_ = nullptr;
    HCURSOR override_ = nullptr;
    std::optional<SelectionFrame> frame_;
    double previewPaintedAt_ = 0, picturePaintedAt_ = 0;
};

// The 16 x 16 shell icon of a file, drawn at the left edge of the path panel.
class FileIconBox : public Window {
public:
    bool CreateIn(HWND parent, int id);
    // The shell's icon of `path` at `size` pixels (the small-icon size of the window's DPI).
    void ShowFor(const std::wstring& path, int size);

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    unique_icon icon_;
    int size_ = 16;
};

}  // namespace lumvex::win
