/*
 * Turns the control's drawing properties and each frame's geometry into calls on the surface, so
 * no pixel work happens here. Free functions compute the scale, the rounded rectangles, the
 * property checks, the border bits, the disposal and the mask choice. GifComposer holds the
 * properties and the current scale, reads frames from the reader and tells the surface what to
 * clear, save, restore, draw and invalidate. Every scaled rectangle reads scale_, so ComputeScale
 * must run after the client size or the stretch settings change and before frames are drawn.
 */
#include "core/gif/gif_composition.h"

#include <algorithm>

#include "core/util/text.h"

namespace lumvex {

// Example: client 200×100 over a 100×100 logical window gives 2×1. Stretch 1 takes the smaller
// factor for both, giving 1×1, while stretch 2 keeps 2×1.
Scale ComputeScale(bool autoSize, int16_t stretch, PixelSize client, int16_t logicalCx, int16_t logicalCy) {
    // The default Scale is 1×1, which makes every scaled rectangle equal the unscaled one.
    if (autoSize || stretch == 0) return {};
    // An empty logical window has nothing to scale; dividing by it would poison every rectangle.
    if (logicalCx <= 0 || logicalCy <= 0) return {};
    Scale s{static_cast<float>(client.width) / static_cast<float>(logicalCx),
            static_cast<float>(client.height) / static_cast<float>(logicalCy)};
    if (stretch == 1) s.x = s.y = std::min(s.x, s.y);
    return s;
}

// Example: scale 1.5 on 3 gives 4.5, which rounds to 4; on 5 it gives 7.5, which rounds to 8.
int32_t ScaledLength(float scale, int32_t value) {
    // The product is taken in single precision, as the scale itself is kept.
    const float product = scale * static_cast<float>(value);
    return RoundHalfEven(product);
}

PixelRect ScaledFrameRect(const Scale& scale, int32_t left, int32_t top, int32_t width, int32_t height) {
    return {ScaledLength(scale.x, left), ScaledLength(scale.y, top), ScaledLength(scale.x, width),
            ScaledLength(scale.y, height)};
}

bool IsValidStretch(int16_t v) { return v >= 0 && v <= 2; }
bool IsValidStretchMethod(int16_t v) { return v == 0 || v == 1; }
bool IsValidBorderStyle(int16_t v) { return v >= 0 && v <= 3; }

std::pair<uint32_t, uint32_t> ApplyBorderStyle(int16_t borderStyle, uint32_t style, uint32_t exStyle) {
    // All three border bits are cleared first, so a change never leaves two border kinds set.
    // Style 0 ends with none.
    style &= ~(kWsBorder | kWsDlgFrame);
    exStyle &= ~kWsExClientEdge;
    switch (borderStyle) {
        case 1: style |= kWsBorder; break;
        case 2: style |= kWsDlgFrame; break;
        case 3: exStyle |= kWsExClientEdge; break;
        default: break;
    }
    return {style, exStyle};
}

// Only methods 2 and 3 are honoured; 0, 1 and any other value keep the frame unless it is forced
// transparent.
Disposal DisposalOf(const GifFrame& frame) {
    switch (frame.FrameDisposal()) {
        case 2: return Disposal::RestoreBackground;
        case 3: return Disposal::RestorePrevious;
        default:
            // A host-forced transparent frame must not leave its keyed-out pixels' old
            // content behind, so its area is cleared like a "restore to background" frame.
            return frame.ForceTransparency() ? Disposal::RestoreBackground : Disposal::Keep;
    }
}

MaskShape MaskShapeFor(bool forceTransparency, uint32_t resolvedKey) {
    // Only an unforced frame whose key resolved to 0 takes its shape from its rendering; any other
    // key, or any forced frame, keys by colour.
    return !forceTransparency && resolvedKey == 0 ? MaskShape::RenderedShape : MaskShape::ColourKey;
}

void ScaleLogWinToSize(int16_t logicalCx, int16_t logicalCy, int32_t& newWidth, int32_t& newHeight,
                       bool& bCanShrink) {
    // bCanShrink is left as the caller set it when the logical window is empty.
    if (logicalCx == 0 || logicalCy == 0) return;
    // Example: logical 100×50 and a proposal of 300×100 give factors 3 and 2. The smaller, 2,
    // yields 200×100 and bCanShrink true.
    bCanShrink = newHeight >= logicalCy && newWidth >= logicalCx;
    const float fx = static_cast<float>(newWidth) / static_cast<float>(logicalCx);
    const float fy = static_cast<float>(newHeight) / static_cast<float>(logicalCy);
    const float f = std::min(fx, fy);
    newWidth = ScaledLength(f, logicalCx);
    newHeight = ScaledLength(f, logicalCy);
}

bool GifComposer::setAutoSize(bool v) {
    // A change always drops Stretch to 0, so turning AutoSize off again starts at natural size.
    if (v == props_.AutoSize) return false;
    props_.AutoSize = v;
    props_.Stretch = 0;
    return true;
}

bool GifComposer::setStretch(int16_t v) {
    if (!IsValidStretch(v) || v == props_.Stretch) return false;
    props_.Stretch = v;
    return true;
}

bool GifComposer::setStretchMethod(int16_t v) {
    if (!IsValidStretchMethod(v)) return false;
    props_.StretchMethod = v;  // even when equal: it lays the control out again
    return true;
}

bool GifComposer::setBorderStyle(int16_t v) {
    // The window styles are rewritten only when the value actually changes.
    if (!IsValidBorderStyle(v) || v == props_.BorderStyle) return false;
    props_.BorderStyle = v;
    const auto [style, exStyle] = ApplyBorderStyle(v, surface_.windowStyle(), surface_.windowExStyle());
    surface_.setWindowStyles(style, exStyle);
    return true;
}

void GifComposer::setBackColor(int32_t v) {
    props_.BackColor = v;
    surface_.setWindowBackground(rgb(v));
}

void GifComposer::ComputeScale() {
    scale_ = lumvex::ComputeScale(props_.AutoSize, props_.Stretch, surface_.clientSize(), reader_.gifLogicalWindowCx(),
                                  reader_.gifLogicalWindowCy());
}

PixelSize GifComposer::scaledLogicalSize() const {
    return {ScaledLength(scale_.x, reader_.gifLogicalWindowCx()), ScaledLength(scale_.y, reader_.gifLogicalWindowCy())};
}

uint32_t GifComposer::rgb(int32_t color) const {
    return TranslateColor(static_cast<uint32_t>(color), [this](int index) { return surface_.systemColor(index); });
}

// While not stretched, the scale is 1×1, so the unscaled rectangle is the same one that
// ScaledFrameRect would give.
PixelRect GifComposer::RefreshRect(int32_t index) const {
    if (index == 0) {
        const PixelSize c = surface_.clientSize();
        return {0, 0, c.width, c.height};
    }
    const GifFrame* f = reader_.Frame(index);
    if (!f) return {};
    if (!stretched()) return {f->FrameLeft(), f->FrameTop(), f->FrameWidth(), f->FrameHeight()};
    PixelRect r = ScaledFrameRect(scale_, f->FrameLeft(), f->FrameTop(), f->FrameWidth(), f->FrameHeight());
    // One scaled row more than the drawn frame: stretching may smear into the row below.
    const float rows = scale_.y * static_cast<float>(f->FrameHeight());
    const float taller = rows + scale_.y;
    r.height = RoundHalfEven(taller);
    return r;
}

void GifComposer::RefreshArea(int32_t index, bool erase, bool clear) {
    const PixelRect r = RefreshRect(index);
    // An empty rectangle, as for a missing frame, does nothing at all.
    if (r.width <= 0 || r.height <= 0) return;
    if (clear) {
        // A custom background is copied back rather than painted over with BackColor.
        if (surface_.hasCustomBackground())
            surface_.restoreBackground(r);
        else
            surface_.fillRect(r, rgb(props_.BackColor));
    }
    surface_.invalidate(r, erase);
}

FrameDrawing GifComposer::PlanFrame(const GifFrame& frame) const {
    FrameDrawing d;
    d.source = {frame.FrameWidth(), frame.FrameHeight()};
    // Mask is chosen for a forced frame or a non-zero StretchMethod while stretched. Scaled is
    // chosen for any other stretched frame, and Plain otherwise.
    const bool maskByMethod = stretched() && props_.StretchMethod != 0;
    if (frame.ForceTransparency() || maskByMethod)
        d.way = FrameDrawWay::Mask;
    else if (stretched())
        d.way = FrameDrawWay::Scaled;
    else
        d.way = FrameDrawWay::Plain;

    if (d.way == FrameDrawWay::Plain) {
        d.dest = {frame.FrameLeft(), frame.FrameTop(), frame.FrameWidth(), frame.FrameHeight()};
        return d;
    }
    d.dest = ScaledFrameRect(scale_, frame.FrameLeft(), frame.FrameTop(), frame.FrameWidth(), frame.FrameHeight());
    if (d.way == FrameDrawWay::Scaled) return d;

    d.forceTransparency = frame.ForceTransparency();
    // A masked frame that is neither transparent nor forced, reached only through StretchMethod,
    // is drawn without a key.
    d.opaque = !frame.isTransparent() && !frame.ForceTransparency();
    if (d.opaque) return d;
    const int32_t key = frame.FrameTransparentColor();
    if (key == -1)
        d.keyFromTopLeft = true;  // a forced frame without a colour of its own
    else
        d.key = rgb(key);
    return d;
}

void GifComposer::DrawFrame(int32_t index) {
    const GifFrame* frame = reader_.Frame(index);
    if (!frame) return;
    const FrameDrawing plan = PlanFrame(*frame);
    // The empty-size check comes before decoding, so a frame that draws nothing costs no decode.
    if (plan.dest.width <= 0 || plan.dest.height <= 0) return;
    // Decoded afresh for every draw and dropped right after: frames are never kept.
    const PicturePtr picture = reader_.FrameImage(index, decoder_);
    if (!picture || !picture->hasHandle()) return;  // its area stays as cleared
    surface_.drawFrame(*picture, plan);
}

void GifComposer::DisposeFrame(int32_t index) {
    const GifFrame* frame = reader_.Frame(index);
    if (!frame) return;
    // Restore-to-background clears the area RefreshRect gives, which is taller while stretched.
    // Restore-to-previous puts back the saved area first and only then invalidates, without
    // clearing.
    switch (DisposalOf(*frame)) {
        case Disposal::RestoreBackground:
            RefreshArea(index, false, true);
            break;
        case Disposal::RestorePrevious:
            // This rectangle must match the one SaveUnderFrame saved, which it does as long as
            // scale_ has not changed between the two calls.
            surface_.restoreSavedArea(
                ScaledFrameRect(scale_, frame->FrameLeft(), frame->FrameTop(), frame->FrameWidth(), frame->FrameHeight()));
            RefreshArea(index, false, false);
            break;
        case Disposal::Keep:
            break;
    }
}

void GifComposer::SaveUnderFrame(int32_t index) {
    // Saving only happens for GIFs that use restore-to-previous, so the save buffer is only needed
    // then. It must be called before DrawFrame covers the area.
    if (!reader_.gifUsesRestorePrev()) return;
    const GifFrame* frame = reader_.Frame(index);
    if (!frame) return;
    surface_.saveArea(
        ScaledFrameRect(scale_, frame->FrameLeft(), frame->FrameTop(), frame->FrameWidth(), frame->FrameHeight()));
}

void GifComposer::PresentComposition() {
    if (surface_.hasCustomBackground()) surface_.presentComposition();
}

void GifComposer::ShowFrame(int32_t index) {
    // The order matters: set the background, clear the whole client area, draw the frame, present
    // any off-screen composition, then invalidate with erase. A missing frame gets the GIF's
    // background colour and simply draws nothing.
    if (!reader_.isLoaded()) return;
    const GifFrame* frame = reader_.Frame(index);
    // A transparent frame shows the control's own colour through its holes; an opaque one
    // is framed by the GIF's background colour.
    surface_.setWindowBackground(frame && frame->isTransparent() ? rgb(props_.BackColor)
                                                                 : static_cast<uint32_t>(reader_.gifWindowBkgColor()));
    RefreshArea(0, false, true);
    DrawFrame(index);
    PresentComposition();
    RefreshArea(0, true, false);
}

}  // namespace lumvex
