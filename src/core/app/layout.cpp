#include "core/app/layout.h"

#include "core/util/text.h"

namespace lumvex {
namespace {

constexpr double kToolbarHeight = 375;
constexpr double kStatusHeight = 300;
constexpr double kStatusDrop = 45;  // the status strip sits this much below flush
constexpr double kPanelHeight = 255;
constexpr double kSplitWidth = 30, kSplitHeight = 315, kSplitTop = 15;
constexpr double kDesignedClientW = 11610, kDesignedClientH = 7410;

struct PanelDesign {
    double left, width;
};
// Panels(0..5) in index order; Panels(4) is stretched to the right edge.
constexpr PanelDesign kPanels[kPanelCount] = {
    {0, 975}, {1020, 615}, {1680, 1935}, {5160, 975}, {6180, 3255}, {3660, 1455},
};
constexpr double kSplitLefts[kSplitCount] = {870, 1710, 3390, 5310, 2550};

int32_t Px(double twips, int32_t tpp) { return RoundHalfEven(twips / tpp); }

}  // namespace

int32_t TwipsPerPixelFromDpi(int32_t dpi) {
    if (dpi <= 0) return 15;
    int32_t t = RoundHalfEven(1440.0 / dpi);
    return t < 1 ? 1 : t;
}

MainLayoutPx ComputeMainLayout(PixelSize client, TwipsPerPixel tpp) {
    const double px = tpp.x, py = tpp.y;
    const double cw = double(client.width) * px, ch = double(client.height) * py;
    MainLayoutPx l;
    l.line1Y = 0;
    l.line2Y = Px(py, tpp.y);
    l.lineWidth = Px(cw, tpp.x);

    const double tbTop = py + py;  // one pixel below Line2
    l.toolbar = {0, Px(tbTop, tpp.y), Px(cw, tpp.x), Px(kToolbarHeight, tpp.y)};

    const double contTop = tbTop + kToolbarHeight;
    double contH = ch - (contTop + kStatusHeight);
    if (contH <= 0) contH = py;
    l.viewArea = {0, Px(contTop, tpp.y), Px(cw, tpp.x), Px(contH, tpp.y)};

    l.statusBar = {0, Px(ch - kStatusHeight + kStatusDrop, tpp.y), Px(cw, tpp.x), Px(kStatusHeight, tpp.y)};

    for (int i = 0; i < kPanelCount; ++i) {
        double w = kPanels[i].width;
        if (i == kPathPanel) w = cw > kPanels[i].left ? cw - kPanels[i].left : px;
        l.panels[i] = {Px(kPanels[i].left, tpp.x), 0, Px(w, tpp.x), Px(kPanelHeight, tpp.y)};
    }
    for (int i = 0; i < kSplitCount; ++i)
        l.splits[i] = {Px(kSplitLefts[i], tpp.x), Px(kSplitTop, tpp.y), Px(kSplitWidth, tpp.x), Px(kSplitHeight, tpp.y)};
    return l;
}

PixelRect CenterOnScreen(PixelRect window, PixelSize screen) {
    window.left = RoundHalfEven((double(screen.width) - window.width) / 2);
    window.top = RoundHalfEven((double(screen.height) - window.height) / 2);
    return window;
}

CenterPoint WindowCenter(PixelRect w) {
    return {RoundHalfEven(w.left + w.width / 2.0), RoundHalfEven(w.top + w.height / 2.0)};
}

PixelSize DesignedClientSize(TwipsPerPixel tpp) {
    return {Px(kDesignedClientW, tpp.x), Px(kDesignedClientH, tpp.y)};
}

}  // namespace lumvex
