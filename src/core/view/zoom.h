#pragma once
// The arithmetic of showing a picture: its size in pixels and twips, the fit rule, the
// fifteen zoom steps with their cap at three screens, and the percentage text. Sizes are
// twips in single precision, as the view holds them; the platform places windows on whole
// pixels.
#include <cstdint>
#include <optional>
#include <string>

#include "core/app/layout.h"
#include "platform/geometry.h"

namespace lumvex {

inline constexpr int32_t kMinZoomStep = -7;
inline constexpr int32_t kMaxZoomStep = 7;

// `ZoomRatioTable`: 0.05 .. 20, step 0 being 1. Steps outside -7..7 are clamped.
float ZoomRatio(int32_t step);

struct TwipsSize {
    float width = 0, height = 0;
    friend bool operator==(const TwipsSize&, const TwipsSize&) = default;
};

struct TwipsRect {
    float left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

// A decoded picture's size in pixels and in twips at 100 %, and its aspect.
struct PictureMetrics {
    int32_t widthPx = 0, heightPx = 0;
    float widthTw = 0, heightTw = 0;
    float aspect = 0;  // widthTw / heightTw
};

// None when the picture comes to no pixel in either direction: such a picture cannot be
// shown (and its aspect would be a division by zero), so the caller shows the failure.
std::optional<PictureMetrics> MeasurePicture(PixelSize size, TwipsPerPixel tpp);

// `box` centred in `area`; negative offsets when it is larger (the user then drags it).
TwipsRect CenterIn(TwipsSize box, TwipsSize area);

// Fit mode: the picture shrunk to the viewing area keeping its proportions, never
// enlarged, centred. The width limits when the picture is proportionally wider than the
// area; on a tie the height does.
TwipsRect FitImage(TwipsSize image, TwipsSize area);

// Actual-size mode: the natural size, centred.
TwipsRect ActualSizeImage(TwipsSize image, TwipsSize area);

// Panel 1: the whole part of ratio x 100 and "%" ("62%" for a fit to 62.4 %).
std::string ZoomPercentText(float ratio);
// The fitted width over the natural width as a percentage text; "0%" for a picture
// without width.
std::string FitPercentText(float fittedWidthTw, float imageWidthTw);

// After a fitted paint: the step of the largest ratio not above displayed / natural width
// (-7 below 0.1); at 20 or more, and without a natural width, the step stays.
int32_t ResumeRatio(float displayedWidthTw, float imageWidthTw, int32_t zoomStep);

struct ZoomRequest {
    int32_t zoomStep = 0;
    bool bigger = true;
    TwipsSize displayed;  // the image box as it is now
    TwipsSize image;      // natural size (`ImageWidthTw`, `ImageHeightTw`)
    TwipsSize screen;     // the screen in twips
    bool hasPicture = false;
};

struct ZoomOutcome {
    bool stepped = false;  // `ZoomStep` moved (even without a picture to redraw)
    bool resize = false;   // size and text below apply
    int32_t zoomStep = 0;
    float ratio = 1;
    TwipsSize size;
    std::string percentText;
};

// One zoom step. Enlarging stops at step 7 and once the displayed image reaches three
// screens in either direction; shrinking stops at -7. A step that would pass three screens
// is cut to that size, keeping proportions, and reports its own ratio (576% and the like).
ZoomOutcome ResizeImageStep(const ZoomRequest& request);

// The move cursor is shown when the image is larger than the viewing area either way.
bool ImageExceedsArea(TwipsSize displayed, TwipsSize area);

// Twips to whole pixels, halves to even, with the one twips-per-pixel number of the screen.
PixelRect TwipsToPixels(const TwipsRect& rect, TwipsPerPixel tpp);

}  // namespace lumvex
