// Zoom and painting: `IM` always has the displayed size of the image; zooming resizes it
// and draws into it, placing moves it inside the viewing area.
#include "core/app/viewer_app.h"
#include "core/browse/status_text.h"
#include "core/util/step.h"

namespace lumvex {

TwipsSize ViewerApp::ViewAreaTwips() const {
    return {float(layout_.viewArea.width) * float(state_.TwipsPerPixelX),
            float(layout_.viewArea.height) * float(state_.TwipsPerPixelY)};
}

TwipsSize ViewerApp::ImageBoxTwips() const {
    return {float(imageBox_.width) * float(state_.TwipsPerPixelX), float(imageBox_.height) * float(state_.TwipsPerPixelY)};
}

void ViewerApp::PlaceImageBox(const TwipsRect& rect) {
    imageBox_ = TwipsToPixels(rect, Tpp());
    ports_.view.placeImageBox(imageBox_);
}

void ViewerApp::StretchGifToBox() {
    GifView& gif = ports_.gif;
    // Stopped while it is resized, started again afterwards: it begins at its first frame.
    if (settings_.PlayGIF) Step([&] { gif.setAnimate(false); });
    Step([&] { gif.setAutoSize(false); });
    Step([&] { gif.setStretch(2); });
    Step([&] { gif.move({0, 0, imageBox_.width, imageBox_.height}); });
    if (settings_.PlayGIF) Step([&] { gif.setAnimate(true); });
}

double ViewerApp::PaintImage(const PicturePtr& picture, int32_t zoomType, bool autoSize, bool measureTime) {
    MainView& v = ports_.view;
    state_.ZoomStep = 0;
    // Selection outlines are hidden here once region selection exists.
    if (!picture) return 0;
    // Our own reference: events run below, and a nested open may replace CurrentPicture.
    const PicturePtr pic = picture;
    const uint64_t generation = openGeneration_;
    const TwipsSize image{state_.ImageWidthTw, state_.ImageHeightTw};
    double elapsed = 0;
    auto measure = [&] {
        if (measureTime) elapsed = ports_.clock.nowMs() - state_.LoadStartTick;
    };
    if (zoomType != 0) {
        if (!state_.CurrentIsGif) Step([&] { v.clearImageBox(); });
        const TwipsRect fitted = FitImage(image, ViewAreaTwips());
        Step([&] { PlaceImageBox(fitted); });
        if (state_.CurrentIsGif) {
            StretchGifToBox();
            measure();
            Step([&] { v.setPanelText(1, FitPercentText(fitted.width, state_.ImageWidthTw)); });
            Step([&] { SetMousePointer(); });
            return elapsed;
        }
        const PixelRect whole{0, 0, imageBox_.width, imageBox_.height};
        Step([&] { v.showPreview(pic, whole); });
        measure();
        Step([&] { v.processPendingEvents(); });
        if (generation == openGeneration_) {
            Step([&] { v.drawImageStretched(pic, whole); });
            Step([&] { v.hidePreview(); });
            Step([&] { state_.ZoomStep = ResumeRatio(ImageBoxTwips().width, state_.ImageWidthTw, state_.ZoomStep); });
            Step([&] { v.setPanelText(1, FitPercentText(fitted.width, state_.ImageWidthTw)); });
        } else {
            Step([&] { v.hidePreview(); });
        }
    } else {
        if (state_.CurrentIsGif) {
            Step([&] { v.clearImageBox(); });
            Step([&] { ports_.gif.setAutoSize(true); });
            Step([&] { ports_.gif.setStretch(0); });
        } else {
            Step([&] { v.setImageBoxPicture(pic); });
        }
        // The window fitting itself to the image (auto-size) joins here.
        (void)autoSize;
        Step([&] { PlaceImageBox(ActualSizeImage(image, ViewAreaTwips())); });
        if (state_.CurrentIsGif) Step([&] { ports_.gif.move({0, 0, imageBox_.width, imageBox_.height}); });
        Step([&] { v.setPanelText(1, "100%"); });
        measure();
    }
    Step([&] { SetMousePointer(); });
    return elapsed;
}

void ViewerApp::ResizeImage(bool bigger) {
    MainView& v = ports_.view;
    const PixelSize screen = v.screenSize();
    ZoomRequest req;
    req.zoomStep = state_.ZoomStep;
    req.bigger = bigger;
    req.displayed = ImageBoxTwips();
    req.image = {state_.ImageWidthTw, state_.ImageHeightTw};
    req.screen = {float(screen.width) * float(state_.TwipsPerPixelX), float(screen.height) * float(state_.TwipsPerPixelY)};
    req.hasPicture = state_.CurrentPicture != nullptr;
    const ZoomOutcome out = ResizeImageStep(req);
    if (!out.stepped) return;
    state_.ZoomStep = out.zoomStep;
    if (!out.resize) return;
    const PicturePtr pic = state_.CurrentPicture;
    Step([&] { v.setImageBoxVisible(false); });
    Step([&] { PlaceImageBox(CenterIn(out.size, ViewAreaTwips())); });
    if (state_.CurrentIsGif) {
        StretchGifToBox();
    } else {
        Step([&] {
            v.clearImageBox();
            v.drawImageStretched(pic, {0, 0, imageBox_.width, imageBox_.height});
        });
    }
    Step([&] { SetMousePointer(); });
    Step([&] { v.setImageBoxVisible(true); });
    Step([&] { v.setPanelText(1, out.percentText); });
    // In actual-size mode with auto-size on, the window follows the zoomed image here.
}

void ViewerApp::ImageCenter() {
    TwipsRect r = CenterIn(ImageBoxTwips(), ViewAreaTwips());
    PixelRect px = TwipsToPixels(r, Tpp());
    // Moved, not resized: the size stays exactly what the paint gave it.
    imageBox_.left = px.left;
    imageBox_.top = px.top;
    ports_.view.placeImageBox(imageBox_);
}


}  // namespace lumvex
