/*
 * Turns the chrome's design, fixed in twips and in pixels of a 96-dpi screen, into whole pixels
 * for a given DPI, with all rounding going through RoundHalfEven. ComputeMainLayout stacks the two
 * etched lines, the toolbar, the viewing area and the status bar from top to bottom, then places
 * the panels and the splits from their designed lefts and widths. The smaller helpers size the
 * outer window, centre it on the screen, find its centre and choose among the rendered art sizes.
 */
#include "core/app/layout.h"

#include <algorithm>
#include <cmath>

#include "core/util/text.h"

namespace lumvex {
namespace {

constexpr double kToolbarHeight = 375;
constexpr double kStatusHeight = 300;
constexpr double kStatusDrop = 45;  // the status strip sits this much below flush
constexpr double kPanelHeight = 255;
constexpr double kSplitWidth = 30, kSplitHeight = 315, kSplitTop = 15;
constexpr double kDesignedClientW = 11610, kDesignedClientH = 7410;
constexpr double kTwipsPerDesignPixel = 15;

struct PanelDesign {
    double left, width;
};
// Panels(0..5) in index order; Panels(4) is stretched to the right edge.
constexpr PanelDesign kPanels[kPanelCount] = {
    {0, 975}, {1020, 615}, {1680, 1935}, {5160, 975}, {6180, 3255}, {3660, 1455},
};
constexpr double kSplitLefts[kSplitCount] = {870, 1710, 3390, 5310, 2550};

// A DPI of 0 or less falls back to 96, so a bad DPI scales lengths by exactly 1 rather than to
// zero or below.
int32_t UsableDpi(int32_t dpi) { return dpi > 0 ? dpi : kDesignDpi; }

}  // namespace

int32_t TwipsPerPixelFromDpi(int32_t dpi) {
    if (dpi <= 0) return 15;
    // There are 1440 twips to the inch, so 96 dpi gives 15, 120 gives 12 and 144 gives 10. The
    // floor of 1 stops very high DPIs, such as 3000 where 0.48 rounds to 0, from giving 0.
    int32_t t = RoundHalfEven(1440.0 / dpi);
    return t < 1 ? 1 : t;
}

int32_t ScaleToDpi(double designedPx, int32_t dpi) {
    return RoundHalfEven(designedPx * UsableDpi(dpi) / kDesignDpi);
}

// Twips are first divided into designed pixels at 15 each. The toolbar's 375 twips are 25 designed
// pixels, which at 120 dpi become 31.25 and round to 31.
int32_t TwipsAtDpi(double twips, int32_t dpi) { return ScaleToDpi(twips / kTwipsPerDesignPixel, dpi); }

PixelSize MinimumWindowSize(int32_t dpi) { return {ScaleToDpi(360, dpi), ScaleToDpi(160, dpi)}; }

PixelSize DefaultWindowSize(int32_t dpi) { return {ScaleToDpi(800, dpi), ScaleToDpi(550, dpi)}; }

int32_t NearestArtSize(int32_t designedPx, int32_t dpi, std::span<const int32_t> rendered) {
    if (rendered.empty()) return designedPx;
    // For example, 16 designed pixels at 144 dpi want 24 and pick 24. At 96 dpi, 18 wants 18,
    // which ties 16 and 20 at a distance of 2, and the next check picks 16.
    const double wanted = double(designedPx) * UsableDpi(dpi) / kDesignDpi;
    int32_t best = rendered.front();
    for (int32_t size : rendered) {
        const double d = std::abs(size - wanted), bestD = std::abs(best - wanted);
        // Ties go to the smaller size whatever order `rendered` lists the sizes in.
        if (d < bestD || (d == bestD && size < best)) best = size;
    }
    return best;
}

MainLayoutPx ComputeMainLayout(PixelSize client, int32_t dpi) {
    auto px = [dpi](double twips) { return TwipsAtDpi(twips, dpi); };
    // The etched lines are one designed pixel thick and apart.
    const int32_t line = std::max(1, ScaleToDpi(1, dpi));
    const int32_t cw = client.width, ch = client.height;
    MainLayoutPx l;
    l.line1Y = 0;
    l.line2Y = line;
    l.lineWidth = cw;

    l.toolbar = {0, 2 * line, cw, px(kToolbarHeight)};

    const int32_t contTop = l.toolbar.top + l.toolbar.height, statusH = px(kStatusHeight);
    // At 96 dpi the strips above take 2 + 25 pixels and the status bar 20, so a client 550 high
    // leaves 503. A client too small for the strips still gets a viewing area 1 pixel high.
    const int32_t contH = ch - (contTop + statusH);
    l.viewArea = {0, contTop, cw, contH > 0 ? contH : 1};

    // The status bar is pushed down by kStatusDrop, 3 pixels at 96 dpi, so its last 3 pixels lie
    // below the client's bottom.
    l.statusBar = {0, ch - statusH + px(kStatusDrop), cw, statusH};

    for (int i = 0; i < kPanelCount; ++i) {
        const int32_t left = px(kPanels[i].left);
        int32_t w = px(kPanels[i].width);
        // The path panel runs from its designed left to the client's right edge. A client no wider
        // than that left gives it width 1.
        if (i == kPathPanel) w = cw > left ? cw - left : 1;
        l.panels[i] = {left, 0, w, px(kPanelHeight)};
    }
    for (int i = 0; i < kSplitCount; ++i)
        l.splits[i] = {px(kSplitLefts[i]), px(kSplitTop), px(kSplitWidth), px(kSplitHeight)};
    return l;
}

PixelRect CenterOnScreen(PixelRect window, PixelSize screen) {
    // Halves round to even: an 801-wide window on a 1920-wide screen gives 559.5, which becomes
    // 560. A window larger than the screen gets a negative offset.
    window.left = RoundHalfEven((double(screen.width) - window.width) / 2);
    window.top = RoundHalfEven((double(screen.height) - window.height) / 2);
    return window;
}

CenterPoint WindowCenter(PixelRect w) {
    // A window at left 0 and 801 wide has its x centre at 400.5, which rounds to 400.
    return {RoundHalfEven(w.left + w.width / 2.0), RoundHalfEven(w.top + w.height / 2.0)};
}

PixelSize DesignedClientSize(int32_t dpi) { return {TwipsAtDpi(kDesignedClientW, dpi), TwipsAtDpi(kDesignedClientH, dpi)}; }

}  // namespace lumvex
