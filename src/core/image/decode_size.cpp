#include "core/image/decode_size.h"

#include <algorithm>
#include <cmath>

namespace lumvex {

ShrinkOnLoad ChooseShrink(ShrinkFormat format, int32_t w, int32_t h, DecodeSize target) {
    if (target.width <= 0 || target.height <= 0 || w <= 0 || h <= 0) return {};
    const double fit = std::min(double(target.width) / w, double(target.height) / h);
    // Drawings are drawn at the size shown, larger too, so that they stay sharp.
    if (!(fit < 1.0) && format != ShrinkFormat::Svg) return {};
    // The fitted box in whole pixels, rounded up: a decode no smaller than it.
    const double needW = std::ceil(w * fit - 1e-9), needH = std::ceil(h * fit - 1e-9);
    switch (format) {
        case ShrinkFormat::Jpeg:
            // The decoder rounds a shrunk side up.
            for (int s : {8, 4, 2})
                if ((w + s - 1) / s >= needW && (h + s - 1) / s >= needH) return {s, 1.0};
            return {};
        case ShrinkFormat::WebP:
        case ShrinkFormat::Svg: {
            // The scale whose rounded-down sides still reach the box.
            const double scale = std::max(needW / w, needH / h);
            return scale == 1.0 ? ShrinkOnLoad{} : ShrinkOnLoad{1, scale};
        }
        case ShrinkFormat::Other: break;
    }
    return {};
}

DecodeSize DisplayDecodeSize(int32_t zoomType, PixelSize viewArea) {
    if (zoomType == 0 || viewArea.width <= 0 || viewArea.height <= 0) return {};
    return {viewArea.width, viewArea.height};
}

bool NeedsFullResolution(PixelSize held, PixelSize size, PixelSize shown) {
    if (held.width >= size.width && held.height >= size.height) return false;
    return shown.width > held.width || shown.height > held.height;
}

}  // namespace lumvex
