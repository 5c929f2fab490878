/*
 * Keeps one frame's attributes next to the values first assigned to them, which serve as the
 * loaded values. The marks_ bitmask records which setters have run: a first call fixes the loaded
 * copy, and later calls change only the current value. ResetFrameAttributes copies loaded values
 * back, or reports one of them. Width, height and the data range cannot change after their first
 * assignment.
 */
#include "core/gif/gif_frame.h"

#include <limits>

namespace lumvex {

namespace {
bool fitsInt16(int32_t v) {
    return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max();
}
}  // namespace

bool GifFrame::setFrameLeft(int32_t v) {
    // A refused value returns before firstTime, so it does not use up the first assignment.
    if (!fitsInt16(v)) return false;
    left_ = static_cast<int16_t>(v);
    if (firstTime(kMarkLeft)) loadedLeft_ = left_;
    return true;
}

bool GifFrame::setFrameTop(int32_t v) {
    if (!fitsInt16(v)) return false;
    top_ = static_cast<int16_t>(v);
    if (firstTime(kMarkTop)) loadedTop_ = top_;
    return true;
}

void GifFrame::setFrameDelay(int16_t ms) {
    // Clamping comes before the loaded copy is taken, so the loaded delay is never negative
    // either.
    delay_ = ms < 0 ? int16_t{0} : ms;
    if (firstTime(kMarkDelay)) loadedDelay_ = delay_;
}

void GifFrame::setFrameDisposal(uint8_t method) {
    disposal_ = method;
    if (firstTime(kMarkDisposal)) loadedDisposal_ = disposal_;
}

void GifFrame::setFrameTransparentColor(int32_t rgb) {
    transparentColor_ = rgb;
    // Both mark bits are set together, so only the very first call fixes the loaded colour.
    if (firstTime(kMarkColor | kMarkColorSet)) {
        loadedTransparentColor_ = rgb;
    } else if (!isTransparent_) {
        forceTransparency_ = true;
    }
}

void GifFrame::setForceTransparency(bool on) {
    forceTransparency_ = on;
    // For a frame loaded without a colour, switching forcing off brings the colour back to -1.
    if (!on) transparentColor_ = loadedTransparentColor_;
}

int32_t GifFrame::ResetFrameAttributes(int32_t fAttribute) {
    if (fAttribute < 0) {
        // Negating in 64 bits avoids overflow on INT32_MIN. A combined mask such as -3 matches no
        // case and gives 0.
        switch (-static_cast<int64_t>(fAttribute)) {
            case kDelay: return loadedDelay_;
            case kTransparentColor: return loadedTransparentColor_;
            case kDisposal: return loadedDisposal_;
            case kLeft: return loadedLeft_;
            case kTop: return loadedTop_;
            default: return 0;
        }
    }
    if (fAttribute & kDelay) delay_ = loadedDelay_;
    if (fAttribute & kTransparentColor) {
        // A file without a colour would otherwise leave the frame forced but with colour -1.
        if (loadedTransparentColor_ == -1) forceTransparency_ = false;
        transparentColor_ = loadedTransparentColor_;
    }
    if (fAttribute & kDisposal) disposal_ = loadedDisposal_;
    if (fAttribute & kLeft) left_ = loadedLeft_;
    if (fAttribute & kTop) top_ = loadedTop_;
    if (fAttribute & kTransparency) {
        // A loaded colour other than -1 is not restored here; only kTransparentColor restores it.
        if (loadedTransparentColor_ == -1) transparentColor_ = -1;
        forceTransparency_ = false;
    }
    return 0;
}

void GifFrame::setFrameWidth(int16_t v) {
    if (firstTime(kMarkWidth)) width_ = v;
}

void GifFrame::setFrameHeight(int16_t v) {
    if (firstTime(kMarkHeight)) height_ = v;
}

void GifFrame::setFrameDataStart(int32_t v) {
    if (firstTime(kMarkDataStart)) dataStart_ = v;
}

void GifFrame::setFrameDataEnd(int32_t v) {
    if (firstTime(kMarkDataEnd)) dataEnd_ = v;
}

}  // namespace lumvex
