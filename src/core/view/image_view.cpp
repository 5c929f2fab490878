/*
 * Keeps one image box and does every paint, zoom, centring, edge, arrow and drag by sizing or
 * moving it inside the frame's viewing area. Sizes are worked in twips, converted with the
 * context's twips-per-pixel, stored as pixels in imageBox_ and handed to the image-box port. A
 * paint may let pending events run, so it captures the open and paint counters first and draws in
 * full only if both, and the box size, are unchanged. The cursor it sets decides which mouse path
 * Input takes next.
 */
#include "core/view/image_view.h"

#include "core/browse/status_text.h"
#include "core/image/decode_size.h"
#include "core/util/scoped_flag.h"
#include "core/util/text.h"
#include "core/view/drag.h"

namespace lumvex {
namespace {
// Pacing of the arrow-key loop: one pixel per pass, a pass every few milliseconds.
constexpr int kScrollPassMs = 2;
// A picture of at most this many times the box's pixels is drawn into the box within a frame.
constexpr int64_t kQuickDrawArea = 4;
}  // namespace

PixelRect ImageView::ViewArea() const { return frame_.layout().viewArea; }

DecodeSize ImageView::DisplayDecodeTarget() const {
    const PixelRect a = ViewArea();
    return DisplayDecodeSize(ctx_.settings.ZoomType, {a.width, a.height});
}

void ImageView::ShowSharper(const PicturePtr& picture) {
    if (!picture || ctx_.state.CurrentIsGif) return;
    ImageBoxPort& box = ctx_.ports.imageBox;
    // At actual size the picture becomes the box's background again; otherwise it is redrawn
    // stretched over the box's current size.
    if (boxHoldsPicture_) {
        box.setImageBoxPicture(picture);
    } else {
        box.clearImageBox();
        box.drawImageStretched(picture, {0, 0, imageBox_.width, imageBox_.height});
    }
}

TwipsSize ImageView::ViewAreaTwips() const {
    const PixelRect a = ViewArea();
    return {float(a.width) * float(ctx_.state.TwipsPerPixelX), float(a.height) * float(ctx_.state.TwipsPerPixelY)};
}

TwipsSize ImageView::ImageBoxTwips() const {
    return {float(imageBox_.width) * float(ctx_.state.TwipsPerPixelX),
            float(imageBox_.height) * float(ctx_.state.TwipsPerPixelY)};
}

void ImageView::PlaceImageBox(const TwipsRect& rect) {
    // The stored pixel rectangle is what ImageBoxTwips, centring and the drag and arrow arithmetic
    // read back.
    imageBox_ = TwipsToPixels(rect, ctx_.tpp());
    ctx_.ports.imageBox.placeImageBox(imageBox_);
}

void ImageView::MoveImageBox(int32_t left, int32_t top) {
    imageBox_.left = left;
    imageBox_.top = top;
    ctx_.ports.imageBox.placeImageBox(imageBox_);
}

void ImageView::StretchGifToBox() {
    GifView& gif = ctx_.ports.gif;
    // Stopped while it is resized, started again afterwards: it begins at its first frame.
    if (ctx_.settings.PlayGIF) gif.setAnimate(false);
    gif.setAutoSize(false);
    gif.setStretch(2);
    gif.move({0, 0, imageBox_.width, imageBox_.height});
    if (ctx_.settings.PlayGIF) gif.setAnimate(true);
}

double ImageView::PaintImage(const PicturePtr& picture, int32_t zoomType, bool autoSize, bool measureTime) {
    ImageBoxPort& box = ctx_.ports.imageBox;
    ViewerState& st = ctx_.state;
    // Reset before the null check: even a paint with no picture leaves step 0 and the selection
    // hidden.
    zoomStep_ = 0;
    hooks_.hideSelection();
    if (!picture) return 0;
    // Our own reference: events run below, and a nested open may replace CurrentPicture.
    const PicturePtr pic = picture;
    // Captured before any events run; compared later to tell whether a nested open, paint or zoom
    // step came in between.
    const uint64_t generation = st.OpenGeneration, paint = ++paintGeneration_;
    const TwipsSize image{st.ImageWidthTw, st.ImageHeightTw};
    boxHoldsPicture_ = false;
    double elapsed = 0;
    auto measure = [&] {
        if (measureTime) elapsed = ctx_.ports.clock.nowMs() - st.LoadStartTick;
    };
    if (zoomType != 0) {
        if (!st.CurrentIsGif) box.clearImageBox();
        const TwipsRect fitted = FitImage(image, ViewAreaTwips());
        PlaceImageBox(fitted);
        if (st.CurrentIsGif) {
            StretchGifToBox();
            measure();
            ctx_.ports.window.setPanelText(1, FitPercentText(fitted.width, st.ImageWidthTw));
            SetMousePointer();
            // The fitted GIF returns here, so the boxSized hook at the end does not run for it.
            return elapsed;
        }
        const PixelRect whole{0, 0, imageBox_.width, imageBox_.height};
        box.showPreview(pic, whole);
        // The time is measured once the preview shows, before the full stretched draw.
        measure();
        // Events run while a large picture is shrunk for the box. One that holds few more
        // pixels than the box (a decode at display size, a cached neighbour) is drawn at
        // once: its drawing takes less than those events would.
        const PixelSize held = pic->heldSize();
        // Box 800 by 600 is 480,000 pixels: a picture holding 1600 by 1200 is exactly four times
        // that and is drawn at once, while 4000 by 3000 lets pending events run first. The
        // products are taken in 64 bits.
        const bool quick = int64_t(held.width) * held.height <= kQuickDrawArea * int64_t(whole.width) * whole.height;
        if (!quick) ctx_.ports.window.processPendingEvents();
        // A nested open, zoom step or resize replaced this paint while events ran: its
        // rectangle is stale, so it only takes its preview away.
        const bool current = generation == st.OpenGeneration && paint == paintGeneration_ &&
                             imageBox_.width == whole.width && imageBox_.height == whole.height;
        if (current) {
            box.drawImageStretched(pic, whole);
            box.hidePreview();
            // Derived from the fitted box width against the image width, so a later zoom step
            // continues from the fitted size.
            zoomStep_ = ResumeRatio(ImageBoxTwips().width, st.ImageWidthTw, zoomStep_);
            ctx_.ports.window.setPanelText(1, FitPercentText(fitted.width, st.ImageWidthTw));
        } else {
            box.hidePreview();
        }
    } else {
        if (st.CurrentIsGif) {
            box.clearImageBox();
            ctx_.ports.gif.setAutoSize(true);
            ctx_.ports.gif.setStretch(0);
        } else {
            box.setImageBoxPicture(pic);
            // ShowSharper reads this to choose between resetting the background and redrawing
            // stretched.
            boxHoldsPicture_ = true;
        }
        // The window is fitted first, so the view area measured on the next line is the resized
        // one.
        if (autoSize) hooks_.fitWindowToImage(false);
        PlaceImageBox(ActualSizeImage(image, ViewAreaTwips()));
        if (st.CurrentIsGif) ctx_.ports.gif.move({0, 0, imageBox_.width, imageBox_.height});
        ctx_.ports.window.setPanelText(1, "100%");
        measure();
    }
    SetMousePointer();
    // Skipped when a new open or another paint or zoom step superseded this one meanwhile.
    if (generation == st.OpenGeneration && paint == paintGeneration_) hooks_.boxSized();
    return elapsed;
}

void ImageView::ResizeImage(bool bigger) {
    ImageBoxPort& box = ctx_.ports.imageBox;
    ViewerState& st = ctx_.state;
    const PixelSize screen = ctx_.ports.window.screenSize();
    ZoomRequest req;
    req.zoomStep = zoomStep_;
    req.bigger = bigger;
    req.displayed = ImageBoxTwips();
    req.image = {st.ImageWidthTw, st.ImageHeightTw};
    req.screen = {float(screen.width) * float(st.TwipsPerPixelX), float(screen.height) * float(st.TwipsPerPixelY)};
    req.hasPicture = st.CurrentPicture != nullptr;
    // ResizeImageStep decides whether a step is taken, the new step, whether the box changes size,
    // the size and the percent text.
    const ZoomOutcome out = ResizeImageStep(req);
    if (!out.stepped) return;
    zoomStep_ = out.zoomStep;
    // A step without a resize still updates zoomStep_, so the next call counts from it.
    if (!out.resize) return;
    // A paint waiting in pending events now finds its rectangle stale and only removes its
    // preview.
    ++paintGeneration_;
    hooks_.hideSelection();
    const PicturePtr pic = st.CurrentPicture;
    // Hidden while placed and redrawn, so the old picture is not seen at the new size.
    box.setImageBoxVisible(false);
    PlaceImageBox(CenterIn(out.size, ViewAreaTwips()));
    if (st.CurrentIsGif) {
        StretchGifToBox();
    } else {
        box.clearImageBox();
        box.drawImageStretched(pic, {0, 0, imageBox_.width, imageBox_.height});
    }
    // Drawn stretched after a zoom step, so ShowSharper redraws rather than resetting the
    // background.
    boxHoldsPicture_ = false;
    SetMousePointer();
    box.setImageBoxVisible(true);
    ctx_.ports.window.setPanelText(1, out.percentText);
    // Only in actual-size mode, and around the displayed size rather than the natural one.
    if (ctx_.settings.ZoomType == 0 && ctx_.settings.AutoSize) hooks_.fitWindowToImage(true);
    hooks_.boxSized();
}

void ImageView::SelectZoomType(int32_t index) {
    // Any index other than 0 selects fit (1); the repaint happens only with an image shown,
    // untimed.
    ctx_.settings.ZoomType = index == 0 ? 0 : 1;
    chrome_.ApplyChecks();
    if (ctx_.state.ImageShown)
        PaintImage(ctx_.state.CurrentPicture, ctx_.settings.ZoomType, ctx_.settings.AutoSize, false);
}

void ImageView::ImageCenter() {
    const PixelRect px = TwipsToPixels(CenterIn(ImageBoxTwips(), ViewAreaTwips()), ctx_.tpp());
    // Moved, not resized: the size stays exactly what the paint gave it.
    MoveImageBox(px.left, px.top);
}

void ImageView::OnAreaResized() {
    // Repainted with auto-size off and no timing; at actual size the box keeps its size and is
    // only centred again.
    if (ctx_.settings.ZoomType == 1) PaintImage(ctx_.state.CurrentPicture, ctx_.settings.ZoomType, false, false);
    else ImageCenter();
}

void ImageView::ToggleFreeMove() {
    ctx_.settings.FreeMove = !ctx_.settings.FreeMove;
    chrome_.ApplyChecks();
}

void ImageView::SetImageCursor(ImageCursor cursor) {
    cursor_ = cursor;
    ctx_.ports.imageBox.setImageCursor(cursor);
}

void ImageView::SetMousePointer() {
    // A left press starts a drag only from the Move cursor, so an image that fits inside the area
    // cannot be dragged.
    SetImageCursor(ImageExceedsArea(ImageBoxTwips(), ViewAreaTwips()) ? ImageCursor::Move : ImageCursor::Default);
}

void ImageView::PutEdge(Command edge) {
    const PixelRect a = ViewArea(), &b = imageBox_;
    switch (edge) {
        case Command::EdgeLeft: MoveImageBox(AltEdge(b.left, b.width, a.width, true), b.top); break;
        case Command::EdgeRight: MoveImageBox(AltEdge(b.left, b.width, a.width, false), b.top); break;
        case Command::EdgeTop: MoveImageBox(b.left, AltEdge(b.top, b.height, a.height, true)); break;
        case Command::EdgeBottom: MoveImageBox(b.left, AltEdge(b.top, b.height, a.height, false)); break;
        default: break;
    }
}

void ImageView::ScrollLoop(Command direction) {
    ViewerState& st = ctx_.state;
    if (st.KeyScrolling) return;
    // KeyScrolling is both the re-entry guard and the stop signal: OnKeyUp and OnDeactivate clear
    // it.
    ScopedFlag scrolling(st.KeyScrolling);
    // Until any key is released or the window loses activation; the key's own repeats find
    // the flag set and do nothing, so the loop keeps the direction it started with.
    while (st.KeyScrolling) {
        const PixelRect a = ViewArea();
        PixelRect b = imageBox_;
        switch (direction) {
            case Command::ScrollLeft: b.left = ArrowStep(b.left, b.width, a.width, true); break;
            case Command::ScrollRight: b.left = ArrowStep(b.left, b.width, a.width, false); break;
            case Command::ScrollUp: b.top = ArrowStep(b.top, b.height, a.height, true); break;
            default: b.top = ArrowStep(b.top, b.height, a.height, false); break;
        }
        // Placed again only when a step changed it, so at the limit the loop only waits.
        if (b.left != imageBox_.left || b.top != imageBox_.top) MoveImageBox(b.left, b.top);
        // A false return from waitForEvents ends the loop even with the flag still set.
        if (!ctx_.ports.window.waitForEvents(kScrollPassMs)) break;
    }
}

void ImageView::BeginDrag(int x, int y) {
    // Image-box client pixels: the grab point that DragStep subtracts from the cursor.
    grabX_ = x;
    grabY_ = y;
    SetImageCursor(ImageCursor::Grab);
    if (!ctx_.settings.FreeMove) {
        const PixelRect a = ViewArea();
        const ClipRange h = DragClipAxis(x, imageBox_.left, imageBox_.width, a.width);
        const ClipRange v = DragClipAxis(y, imageBox_.top, imageBox_.height, a.height);
        const PixelPoint o = ctx_.ports.imageBox.viewAreaOrigin();
        const int32_t ox = o.x + imageBox_.left, oy = o.y + imageBox_.top;
        // Screen pixels: area origin plus box offset plus range. Origin 100, box at -200, range
        // -350 to 250 gives left -450, width 600.
        ctx_.ports.imageBox.clipCursor(PixelRect{ox + h.from, oy + v.from, h.to - h.from, v.to - v.from});
    }
    dragging_ = true;
}

void ImageView::DragStep() {
    // A move arriving while a step places the box is dropped.
    if (inPanMove_) return;
    ScopedFlag moving(inPanMove_);
    const PixelPoint c = ctx_.ports.imageBox.cursorPos(), o = ctx_.ports.imageBox.viewAreaOrigin();
    const PixelRect a = ViewArea();
    // Screen cursor minus the area origin gives the view-area pixels DragStepAxis expects.
    const DragAxis h = DragStepAxis(c.x - o.x, grabX_, imageBox_.left, imageBox_.width, a.width);
    const DragAxis v = DragStepAxis(c.y - o.y, grabY_, imageBox_.top, imageBox_.height, a.height);
    grabX_ = h.grab;
    grabY_ = v.grab;
    MoveImageBox(RoundHalfEven(h.pos), RoundHalfEven(v.pos));
}

void ImageView::EndDrag() {
    grabX_ = grabY_ = 0;
    // Back to Move, the cursor from which a drag starts.
    SetImageCursor(ImageCursor::Move);
    if (!ctx_.settings.FreeMove) ctx_.ports.imageBox.clipCursor(std::nullopt);
    dragging_ = false;
}

}  // namespace lumvex
