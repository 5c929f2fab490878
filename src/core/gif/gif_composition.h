#pragma once
// How the GIF control puts frames on its surface: scale, frame rectangles, clearing,
// disposal, the choice between plain, scaled and masked drawing, the control's drawing
// properties and their validation. Pixel work is the surface's; every decision is here.
#include <cstdint>
#include <utility>

#include "core/gif/gif_frame.h"
#include "core/gif/gif_reader.h"
#include "core/util/color.h"
#include "platform/geometry.h"
#include "platform/gif_surface.h"
#include "platform/picture_decoder.h"

namespace lumvex {

constexpr int32_t kDefaultBackColor = static_cast<int32_t>(0x8000000F);  // system colour 15

// Window style bits the border styles switch.
constexpr uint32_t kWsBorder = 0x00800000;
constexpr uint32_t kWsDlgFrame = 0x00400000;
constexpr uint32_t kWsExClientEdge = 0x00000200;

struct Scale {
    float x = 1, y = 1;
    friend bool operator==(const Scale&, const Scale&) = default;
};

// `AutoSize` or `Stretch` 0: natural size. `Stretch` 1: uniform fit (the smaller factor);
// any other value fills both directions. A logical window of zero size stays at 1.
Scale ComputeScale(bool autoSize, int16_t stretch, PixelSize client, int16_t logicalCx, int16_t logicalCy);

// R(scale × value), rounded halves to even, from the single-precision product.
int32_t ScaledLength(float scale, int32_t value);
// The frame's rectangle on the surface at `scale`.
PixelRect ScaledFrameRect(const Scale& scale, int32_t left, int32_t top, int32_t width, int32_t height);

bool IsValidStretch(int16_t v);
bool IsValidStretchMethod(int16_t v);
bool IsValidBorderStyle(int16_t v);
// (style, extended style) with the border bits of `borderStyle` in place of the old ones.
std::pair<uint32_t, uint32_t> ApplyBorderStyle(int16_t borderStyle, uint32_t style, uint32_t exStyle);

// What happens to a frame's area before the next frame is drawn.
enum class Disposal { Keep, RestoreBackground, RestorePrevious };
Disposal DisposalOf(const GifFrame& frame);

// The mask decision once the key is known: a black key of a frame that is transparent by
// itself cannot be told from its black pixels, so its shape comes from its own rendering.
MaskShape MaskShapeFor(bool forceTransparency, uint32_t resolvedKey);

// Fits the logical window into a proposed size keeping its aspect. `bCanShrink` tells
// whether the proposal was at least the logical size in both directions. Nothing changes
// when the logical window is empty.
void ScaleLogWinToSize(int16_t logicalCx, int16_t logicalCy, int32_t& newWidth, int32_t& newHeight,
                       bool& bCanShrink);

struct DrawingProperties {
    bool AutoSize = true;
    int16_t Stretch = 0;
    int16_t StretchMethod = 0;
    int16_t BorderStyle = 0;
    int32_t BackColor = kDefaultBackColor;
};

class GifComposer {
public:
    GifComposer(GifReader& reader, GifSurface& surface, PictureDecoder& decoder)
        : reader_(reader), surface_(surface), decoder_(decoder) {}

    const DrawingProperties& properties() const { return props_; }
    // Takes stored values as they are: no validation, no redraw.
    void restoreProperties(const DrawingProperties& p) { props_ = p; }

    // Assignments. Each answers whether the control's size handling must run now.
    bool setAutoSize(bool v);  // a change also resets `Stretch` to 0
    bool setStretch(int16_t v);
    bool setStretchMethod(int16_t v);
    bool setBorderStyle(int16_t v);  // also rewrites the window's border styles
    // Stores the colour and makes it the window's background; the caller shows frame 1.
    void setBackColor(int32_t v);

    const Scale& scale() const { return scale_; }
    void ComputeScale();
    bool stretched() const { return !props_.AutoSize && props_.Stretch != 0; }
    // R(logical × scale): the size the save buffer needs.
    PixelSize scaledLogicalSize() const;

    // The area `RefreshArea` handles: the whole client area for index 0; a frame's rectangle
    // otherwise (scaled and one scaled row taller while stretched, else unscaled); empty
    // for a frame that does not exist.
    PixelRect RefreshRect(int32_t index) const;
    void RefreshArea(int32_t index, bool erase, bool clear);

    // The way a frame is drawn, where, and with which key.
    FrameDrawing PlanFrame(const GifFrame& frame) const;
    void DrawFrame(int32_t index);

    // Puts the area of frame `index` back the way its disposal method asks.
    void DisposeFrame(int32_t index);
    // Keeps what lies under frame `index` before it is drawn, for "restore to previous".
    void SaveUnderFrame(int32_t index);
    // With a custom background the frame was composed off screen: show it.
    void PresentComposition();

    // Frame `index` alone on a cleared surface; nothing while no GIF is loaded. Whether the
    // animation allows it is the control's question.
    void ShowFrame(int32_t index);

    uint32_t rgb(int32_t color) const;

private:
    GifReader& reader_;
    GifSurface& surface_;
    PictureDecoder& decoder_;
    DrawingProperties props_;
    Scale scale_;
};

}  // namespace lumvex
