/*
 * Turns a picture's natural size, the viewing area and the screen into displayed rectangles, zoom
 * steps and percentage texts. Every function is stateless and works in single-precision twips;
 * only `TwipsToPixels` leaves twips, for whole pixels. `ResizeImageStep` builds on `ZoomRatio` and
 * `ZoomPercentText`, as `FitPercentText` does. `ResumeRatio` maps a displayed ratio back onto the
 * step table, so zooming after a fitted paint starts from the nearest step below.
 */
#include "core/view/zoom.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/util/text.h"

namespace lumvex {

namespace {

// Indexed by step minus `kMinZoomStep`, so step -7 gives 0.05, step 0 gives index 7 (1.0) and step
// 7 gives 20; the fifteen entries match -7..7.
constexpr std::array<float, 15> kZoomRatioTable{0.05f, 0.1f, 0.15f, 0.2f, 0.3f, 0.5f, 0.8f, 1.0f,
                                                1.5f,  2.0f, 3.0f,  5.0f, 8.0f, 10.0f, 20.0f};

float NonNegative(float v) { return v > 0 ? v : 0; }  // NaN becomes 0 too

}  // namespace

float ZoomRatio(int32_t step) {
    // The clamp keeps the index inside the table: step 9 becomes 7 and reads 20.
    step = std::clamp(step, kMinZoomStep, kMaxZoomStep);
    return kZoomRatioTable[static_cast<size_t>(step - kMinZoomStep)];
}

std::optional<PictureMetrics> MeasurePicture(PixelSize size, TwipsPerPixel tpp) {
    PictureMetrics m;
    m.widthPx = size.width;
    m.heightPx = size.height;
    if (m.widthPx <= 0 || m.heightPx <= 0) return std::nullopt;
    m.widthTw = static_cast<float>(m.widthPx) * static_cast<float>(tpp.x);
    m.heightTw = static_cast<float>(m.heightPx) * static_cast<float>(tpp.y);
    if (!(m.widthTw > 0) || !(m.heightTw > 0)) return std::nullopt;  // a broken twips-per-pixel
    m.aspect = m.widthTw / m.heightTw;
    return m;
}

TwipsRect CenterIn(TwipsSize box, TwipsSize area) {
    return {(area.width - box.width) / 2, (area.height - box.height) / 2, box.width, box.height};
}

TwipsRect FitImage(TwipsSize image, TwipsSize area) {
    image = {NonNegative(image.width), NonNegative(image.height)};
    area = {NonNegative(area.width), NonNegative(area.height)};
    // A picture with a zero side has no aspect, so it gets an empty box in the area's centre.
    if (image.width == 0 || image.height == 0) return CenterIn({0, 0}, area);
    const float imageAspect = image.width / image.height;
    // An area without height counts as infinitely wide: the height limits (to nothing).
    const bool widthLimits = area.height > 0 && imageAspect > area.width / area.height;
    TwipsSize fitted;
    // Example: a 200 x 100 image in a 100 x 100 area has aspect 2 > 1, so width limits: width 100,
    // height 50, centred at (0, 25).
    if (widthLimits) {
        fitted.width = std::min(image.width, area.width);
        fitted.height = fitted.width * image.height / image.width;
    } else {
        fitted.height = std::min(image.height, area.height);
        fitted.width = fitted.height * image.width / image.height;
    }
    return CenterIn(fitted, area);
}

TwipsRect ActualSizeImage(TwipsSize image, TwipsSize area) { return CenterIn(image, area); }

std::string ZoomPercentText(float ratio) {
    // NaN and negatives end up at 0, and the cap keeps the cast in range.
    double percent = std::floor(static_cast<double>(ratio) * 100.0);
    if (!(percent > 0)) percent = 0;
    if (percent > 2147483647.0) percent = 2147483647.0;
    return std::to_string(static_cast<int64_t>(percent)) + "%";
}

std::string FitPercentText(float fittedWidthTw, float imageWidthTw) {
    if (!(imageWidthTw > 0)) return "0%";
    return ZoomPercentText(fittedWidthTw / imageWidthTw);
}

int32_t ResumeRatio(float displayedWidthTw, float imageWidthTw, int32_t zoomStep) {
    if (!(imageWidthTw > 0)) return zoomStep;
    const float a = displayedWidthTw / imageWidthTw;
    // Walking down from step 6, a = 0.6 stops at step -2 (0.5). Anything under 0.1 (step -6) falls
    // through to -7.
    if (std::isnan(a) || a >= ZoomRatio(kMaxZoomStep)) return zoomStep;
    for (int32_t step = kMaxZoomStep - 1; step > kMinZoomStep; --step)
        if (a >= ZoomRatio(step)) return step;
    return kMinZoomStep;
}

ZoomOutcome ResizeImageStep(const ZoomRequest& r) {
    ZoomOutcome out;
    out.zoomStep = r.zoomStep;
    // An unknown screen size stops enlarging (as a failed read of it does) and caps nothing,
    // rather than capping every step to nothing.
    const bool haveScreen = r.screen.width > 0 && r.screen.height > 0;
    const float capWidth = 3 * r.screen.width;
    const float capHeight = 3 * r.screen.height;
    if (r.bigger) {
        // A refused step returns with `stepped` false and the step unchanged.
        if (r.zoomStep > kMaxZoomStep - 1 || !haveScreen) return out;
        if (r.displayed.width >= capWidth || r.displayed.height >= capHeight) return out;
    } else if (r.zoomStep < kMinZoomStep + 1) {
        return out;
    }
    out.stepped = true;
    out.zoomStep = r.zoomStep + (r.bigger ? 1 : -1);
    float ratio = ZoomRatio(out.zoomStep);
    // Without a picture, the step still moves, but nothing is sized.
    if (!r.hasPicture) return out;

    // Both caps divide by the natural size only once the capped side is positive, and a
    // positive product implies a positive natural size.
    float w = r.image.width * ratio;
    float h;
    // Example: a 2000-twip-wide image going to step 7 (20) is 40000 wide. On a 9600-twip screen
    // that is cut to 28800, and the ratio becomes 14.4, "1440%".
    if (haveScreen && w > capWidth) {
        w = capWidth;
        h = w * r.image.height / r.image.width;
        ratio = w / r.image.width;
    } else {
        h = r.image.height * ratio;
    }
    // The height cap runs after the width cap and can shrink the width-capped size again.
    if (haveScreen && h > capHeight) {
        h = capHeight;
        w = h * r.image.width / r.image.height;
        ratio = h / r.image.height;
    }
    out.resize = true;
    out.ratio = ratio;
    out.size = {w, h};
    out.percentText = ZoomPercentText(ratio);
    return out;
}

bool ImageExceedsArea(TwipsSize displayed, TwipsSize area) {
    return displayed.width > area.width || displayed.height > area.height;
}

PixelRect TwipsToPixels(const TwipsRect& rect, TwipsPerPixel tpp) {
    // A non-positive twips-per-pixel is read as 1, so the division stays finite.
    const double tx = tpp.x > 0 ? tpp.x : 1;
    const double ty = tpp.y > 0 ? tpp.y : 1;
    return {RoundHalfEven(rect.left / tx), RoundHalfEven(rect.top / ty), RoundHalfEven(rect.width / tx),
            RoundHalfEven(rect.height / ty)};
}

}  // namespace lumvex
