#pragma once
// The view: the image box `IM` always has the displayed size of the image; zoom, fit,
// dragging and the arrow keys only size and move it inside the viewing area.
#include <cstdint>
#include <functional>

#include "core/app/command.h"
#include "core/app/context.h"
#include "core/app/frame.h"
#include "core/chrome/chrome.h"
#include "core/view/zoom.h"
#include "platform/picture.h"
#include "platform/picture_loader.h"

namespace lumvex {

// What a paint or a zoom step asks of modules that themselves work on the view: the
// coordinator wires them, so the view does not depend on them.
struct ImageViewHooks {
    std::function<void()> hideSelection;                   // every paint and zoom step
    std::function<void(bool stretchZoom)> fitWindowToImage;  // auto-size after an actual-size paint
    // After every paint and zoom step: the box may now need more pixels than the picture holds.
    std::function<void()> boxSized = [] {};
};

class ImageView {
public:
    ImageView(ViewerContext& ctx, const MainFrame& frame, Chrome& chrome, ImageViewHooks hooks)
        : ctx_(ctx), frame_(frame), chrome_(chrome), hooks_(std::move(hooks)) {}

    // Draws the picture at actual size or fitted and centres the box; the milliseconds
    // since the open began when `measureTime` asks for them.
    double PaintImage(const PicturePtr& picture, int32_t zoomType, bool autoSize, bool measureTime);
    void ResizeImage(bool bigger);
    void SelectZoomType(int32_t index);
    void ImageCenter();
    // The viewing area changed size: a fitted picture is fitted again, any other centred.
    void OnAreaResized();
    void ToggleFreeMove();

    // The cursor of the image box is the view's mode.
    void SetMousePointer();
    void SetImageCursor(ImageCursor cursor);
    ImageCursor imageCursor() const { return cursor_; }
    // The box as placed, in pixels relative to the viewing area.
    const PixelRect& imageBox() const { return imageBox_; }

    // What the first decode of a picture must cover, for the zoom mode and the viewing area.
    DecodeSize DisplayDecodeTarget() const;
    // The picture on display again, from a decode with more pixels: the box keeps its place,
    // size and zoom.
    void ShowSharper(const PicturePtr& picture);

    // The keyboard: an edge against the area's edge, or the one-pixel loop that runs until
    // a key is released.
    void PutEdge(Command edge);
    void ScrollLoop(Command direction);

    // Dragging an image larger than the area with the grab cursor.
    void BeginDrag(int x, int y);
    void DragStep();
    void EndDrag();
    bool DraggingImage() const { return dragging_; }
    // The zoom step of the shown picture, 0 being its natural size.
    int32_t ZoomStep() const { return zoomStep_; }

private:
    void PlaceImageBox(const TwipsRect& rect);
    void MoveImageBox(int32_t left, int32_t top);
    // The GIF control stretched to the whole image box, its animation restarted.
    void StretchGifToBox();
    PixelRect ViewArea() const;
    TwipsSize ViewAreaTwips() const;
    TwipsSize ImageBoxTwips() const;

    ViewerContext& ctx_;
    const MainFrame& frame_;  // the viewing area's place and size
    Chrome& chrome_;
    ImageViewHooks hooks_;
    PixelRect imageBox_;
    ImageCursor cursor_ = ImageCursor::Default;
    // Counts paints and zoom steps, so that a paint resumed after pending events ran can
    // tell that the box it measured was resized meanwhile.
    uint64_t paintGeneration_ = 0;
    int32_t zoomStep_ = 0;
    double grabX_ = 0, grabY_ = 0;
    bool inPanMove_ = false;
    bool boxHoldsPicture_ = false;  // actual size: the picture is the box's own background
    bool dragging_ = false;
};

}  // namespace lumvex
