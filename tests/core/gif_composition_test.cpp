/*
 * Checks how GIF frames are scaled, placed, cleared, keyed and disposed of, and how the control's
 * properties feed that layout. Some tests call the free helpers (scale, rounding, colour
 * translation, disposal, border style bits, aspect fitting) directly. Others load a GIF into the
 * fake control world and compare the fake surface's text log of fills, copies, draws and
 * invalidations with the sequence expected. Most tests clear that log just before the step being
 * checked, so only the calls that step makes are compared.
 */
#include <gtest/gtest.h>

#include "core/gif/gif_composition.h"
#include "core/gif/gif_properties.h"
#include "fakes/gif_control_fakes.h"
#include "gif_fixtures.h"

namespace lumvex {
namespace {

using namespace test::gif;
using test::Hex;
using test::kSystemColorBase;
using test::Str;

// Adds a way to leave AutoSize and stretch the GIF into a client area of a chosen size.
struct World : test::GifControlWorld {
    // Stretched into a client area of the given size (the viewer's zoomed display).
    void stretchInto(int w, int h, int16_t stretch = 2) {
        // AutoSize is turned off first because, while it is on, frames stay at scale 1 whatever
        // Stretch holds.
        control.setAutoSize(false);
        // The outer size is set before Stretch so the layout that setStretch triggers sees the new
        // client area.
        surface.outer = {w, h};
        control.setStretch(stretch);
        surface.log.clear();
    }
};

// A 200 x 100 logical screen: an opaque frame at (0, 0) and a transparent 40 x 30 frame at
// (10, 5) whose transparent index is 1 in the global table.
Bytes twoFrames() {
    // The second control extension uses disposal 2 and transparent index 1. The first frame is
    // opaque and covers the whole screen.
    return concat({header("GIF89a", 200, 100), gce(0, 10), image(0, 0, 200, 100), gce(2, 10, 1), image(10, 5, 40, 30),
                   trailer()});
}

// Worked case: a 200 x 100 window in a 400 x 400 client gives factors 2 and 4. Stretch 1 keeps the
// smaller factor for both axes, while Stretch 2 uses each factor on its own axis.
TEST(GifComposition, ScaleFollowsAutoSizeAndStretch) {
    struct Case {
        bool autoSize;
        int16_t stretch;
        PixelSize client;
        int16_t cx, cy;
        Scale want;
    } cases[] = {
        {false, 1, {400, 400}, 200, 100, {2, 2}},      // uniform: the smaller factor
        {false, 2, {400, 400}, 200, 100, {2, 4}},      // fill: each direction its own
        {true, 2, {400, 400}, 200, 100, {1, 1}},       // AutoSize wins over a stored Stretch
        {false, 0, {400, 400}, 200, 100, {1, 1}},      // natural size
        {false, 2, {100, 30}, 200, 100, {0.5f, 0.3f}}, // shrinking
        {false, 2, {400, 400}, 0, 100, {1, 1}},        // empty logical window: no division
    };
    for (const Case& c : cases) {
        // A zero cx gives scale 1 rather than dividing by zero, as the last case shows.
        const Scale s = ComputeScale(c.autoSize, c.stretch, c.client, c.cx, c.cy);
        EXPECT_FLOAT_EQ(s.x, c.want.x) << c.stretch << " " << c.client.width;
        EXPECT_FLOAT_EQ(s.y, c.want.y) << c.stretch << " " << c.client.height;
    }
}

TEST(GifComposition, ScaledLengthsRoundHalvesToEven) {
    struct Case {
        float scale;
        int32_t value;
        int32_t want;
    } cases[] = {
        {0.5f, 5, 2},   // 2.5 -> 2
        {0.5f, 7, 4},   // 3.5 -> 4
        {1.5f, 3, 4},   // 4.5 -> 4
        {1.5f, 1, 2},   // 1.5 -> 2
        {2.5f, 1, 2},   // 2.5 -> 2
        {0.25f, 6, 2},  // 1.5 -> 2
        {1.0f, -3, -3},
        {0.5f, -5, -2},  // -2.5 -> -2
    };
    for (const Case& c : cases) EXPECT_EQ(ScaledLength(c.scale, c.value), c.want) << c.scale << " x " << c.value;
    // Each coordinate and length is scaled and rounded on its own: width 5 x 1.5 = 7.5 gives 8.
    // The width is not derived from rounded edges.
    EXPECT_EQ(ScaledFrameRect({1.5f, 0.5f}, 3, 5, 5, 7), (PixelRect{4, 2, 8, 4}));  // 4.5, 2.5, 7.5, 3.5
}

TEST(GifComposition, RefreshRectsCoverTheClientAreaOrTheFrame) {
    World w;
    ASSERT_TRUE(w.load(twoFrames()));
    EXPECT_EQ(w.surface.outer, (PixelSize{200, 100}));  // AutoSize took the logical size
    // Natural size: the frame's own rectangle.
    EXPECT_EQ(w.control.composer().RefreshRect(0), (PixelRect{0, 0, 200, 100}));
    EXPECT_EQ(w.control.composer().RefreshRect(2), (PixelRect{10, 5, 40, 30}));
    // Frame indices start at 1. Index 0 means the whole client area, and an index past the last
    // frame gives an empty rectangle.
    EXPECT_EQ(w.control.composer().RefreshRect(3), (PixelRect{}));  // no such frame

    // Stretched to 300 x 150 (scale 1.5): 15, 7.5 -> 8, 60, 45 drawn; the refreshed area is
    // one scaled row taller: R(45 + 1.5) = 46 (46.5 to even).
    w.stretchInto(300, 150);
    EXPECT_EQ(w.control.composer().RefreshRect(0), (PixelRect{0, 0, 300, 150}));
    EXPECT_EQ(w.control.composer().RefreshRect(2), (PixelRect{15, 8, 60, 46}));
    // The planned drawing rectangle keeps the unpadded height 45, while the refresh area of the
    // same frame is 46.
    EXPECT_EQ(w.control.composer().PlanFrame(*w.control.reader().Frame(2)).dest, (PixelRect{15, 8, 60, 45}));
}

// RefreshArea's third argument decides whether the area is cleared first. The second shows up as
// the erase flag on the invalidation.
TEST(GifComposition, ClearingFillsWithTheBackColourOrCopiesTheCustomBackground) {
    World w;
    ASSERT_TRUE(w.load(twoFrames()));
    GifComposer& c = w.control.composer();
    w.surface.log.clear();
    c.RefreshArea(2, false, true);  // default BackColor: system colour 15
    c.RefreshArea(2, true, false);  // no clear: nothing filled
    EXPECT_EQ(w.surface.log, (std::vector<std::string>{
                                 "fill 10,5 40x30 " + Hex(kSystemColorBase + 15),
                                 "invalidate 10,5 40x30",
                                 "invalidate 10,5 40x30 erase",
                             }));
    w.control.setBackColor(0x00FF8040);
    w.surface.log.clear();
    // Index 0 clears the whole 200 x 100 client area with the plain BackColor.
    c.RefreshArea(0, false, true);
    w.surface.customBackground = true;
    // With a custom background the area is copied from it instead of filled, and the same
    // rectangle is invalidated.
    c.RefreshArea(2, false, true);
    EXPECT_EQ(w.surface.log, (std::vector<std::string>{
                                 "fill 0,0 200x100 #FF8040",
                                 "invalidate 0,0 200x100",
                                 "background-copy 10,5 40x30",
                                 "invalidate 10,5 40x30",
                             }));
}

// A colour with the high bit set is a system colour whose index is the low byte, so 0x8000000F
// becomes system colour 15. Ordinary RGB values pass through unchanged.
TEST(GifComposition, SystemColoursAreTranslatedByTheirLowByte) {
    const auto sys = [](int i) { return kSystemColorBase + static_cast<uint32_t>(i); };
    EXPECT_EQ(TranslateColor(static_cast<int32_t>(0x8000000F), sys), kSystemColorBase + 15);
    EXPECT_EQ(TranslateColor(static_cast<int32_t>(0x80000005), sys), kSystemColorBase + 5);
    EXPECT_EQ(TranslateColor(0x00E0E0E0, sys), 0x00E0E0E0u);
    EXPECT_EQ(SystemColorIndex(0x00FFFFFF), std::nullopt);
}

// The plan depends on scale, StretchMethod and transparency. At natural size a frame is drawn
// plain. Stretched with method 0 it is scaled by its own rendering, and with method 1 it goes
// through a mask. A transparent colour forced onto the opaque frame 1 sends it through the mask
// even at natural size, with that colour as the key.
TEST(GifComposition, DrawWayKeyAndPlacementPerFrameAndProperties) {
    // Frame 1 opaque; frame 2 transparent with the global table's entry 1 as its key.
    const int32_t key = entryColor(kGlobalBase, 1);
    struct Case {
        const char* what;
        int16_t stretch, method;  // AutoSize off when stretch != 0
        int32_t frame;
        int32_t forcedColor;  // 0: leave the frame alone; otherwise a host's transparent colour
        FrameDrawWay way;
        PixelRect dest;
        bool opaque, fromTopLeft;
        uint32_t key;
    } cases[] = {
        {"natural size", 0, 0, 2, 0, FrameDrawWay::Plain, {10, 5, 40, 30}, false, false, 0},
        {"stretched, own rendering", 2, 0, 2, 0, FrameDrawWay::Scaled, {20, 10, 80, 60}, false, false, 0},
        {"stretched through the mask, keyed", 2, 1, 2, 0, FrameDrawWay::Mask, {20, 10, 80, 60}, false, false,
         static_cast<uint32_t>(key)},
        {"stretched through the mask, opaque", 2, 1, 1, 0, FrameDrawWay::Mask, {0, 0, 400, 200}, true, false, 0},
        {"forced at natural size", 0, 0, 1, 0x00123456, FrameDrawWay::Mask, {0, 0, 200, 100}, false, false,
         0x123456},
        {"forced with a system colour", 0, 0, 1, static_cast<int32_t>(0x80000008), FrameDrawWay::Mask,
         {0, 0, 200, 100}, false, false, kSystemColorBase + 8},
    };
    for (const Case& c : cases) {
        World w;
        ASSERT_TRUE(w.load(twoFrames()));
        if (c.stretch != 0) {
            // A 400 x 200 client with the 200 x 100 window gives scale 2 on both axes, so frame 2
            // at (10, 5) 40 x 30 lands at (20, 10) 80 x 60.
            w.stretchInto(400, 200, c.stretch);
            w.control.setStretchMethod(c.method);
        }
        GifFrame& f = *w.control.reader().Frame(c.frame);
        if (c.forcedColor != 0) f.setFrameTransparentColor(c.forcedColor);  // an opaque frame: forces the mask
        const FrameDrawing d = w.control.composer().PlanFrame(f);
        EXPECT_EQ(d.way, c.way) << c.what;
        EXPECT_EQ(d.dest, c.dest) << c.what;
        EXPECT_EQ(d.source, (PixelSize{f.FrameWidth(), f.FrameHeight()})) << c.what;
        // Opacity and key are compared only for mask drawing, and the key only when the frame is
        // not opaque.
        if (c.way != FrameDrawWay::Mask) continue;
        EXPECT_EQ(d.opaque, c.opaque) << c.what;
        EXPECT_EQ(d.keyFromTopLeft, c.fromTopLeft) << c.what;
        if (!c.opaque) {
            EXPECT_EQ(d.key, c.key) << c.what;
        }
    }
}

// With transparency forced but no colour set, the key is taken from the frame's top-left pixel.
TEST(GifComposition, AForcedFrameWithoutColourIsKeyedByItsTopLeftPixel) {
    World w;
    ASSERT_TRUE(w.load(twoFrames()));
    GifFrame& f = *w.control.reader().Frame(1);
    f.setForceTransparency(true);  // colour stays -1
    const FrameDrawing d = w.control.composer().PlanFrame(f);
    EXPECT_EQ(d.way, FrameDrawWay::Mask);
    EXPECT_TRUE(d.keyFromTopLeft);
    EXPECT_TRUE(d.forceTransparency);
}

// The rendered shape is used only when the first argument is false and the key is 0. Either a true
// first argument or a non-zero key gives a colour key.
TEST(GifComposition, MaskShapeComesFromTheRenderingOnlyForABlackOwnKey) {
    EXPECT_EQ(MaskShapeFor(false, 0), MaskShape::RenderedShape);
    EXPECT_EQ(MaskShapeFor(true, 0), MaskShape::ColourKey);
    EXPECT_EQ(MaskShapeFor(false, 0x00FFFFFF), MaskShape::ColourKey);
}

// Method 2 restores the background and 3 restores the previous image; 0, 1 and unknown methods
// such as 4 or 7 keep the frame. Forced transparency turns the keeping methods 0 and 1 into
// background restores but leaves 3 as it is.
TEST(GifComposition, DisposalByMethodAndForcedTransparency) {
    struct Case {
        uint8_t method;
        bool forced;
        Disposal want;
    } cases[] = {
        {0, false, Disposal::Keep},           {1, false, Disposal::Keep},
        {2, false, Disposal::RestoreBackground}, {3, false, Disposal::RestorePrevious},
        {4, false, Disposal::Keep},           {7, false, Disposal::Keep},
        {0, true, Disposal::RestoreBackground},  {1, true, Disposal::RestoreBackground},
        {3, true, Disposal::RestorePrevious},
    };
    for (const Case& c : cases) {
        GifFrame f;
        f.setFrameDisposal(c.method);
        f.setForceTransparency(c.forced);
        EXPECT_EQ(DisposalOf(f), c.want) << int(c.method) << " forced " << c.forced;
    }
}

// ShowFrame first sets the window background, then clears the whole client area, draws the frame
// and invalidates everything with erase. The transparent frame 2 gets BackColor as its background.
TEST(GifComposition, ShowFrameClearsDrawsAndRepaints) {
    World w;
    ASSERT_TRUE(w.load(twoFrames()));
    w.control.setBackColor(0x00FFFFFF);
    w.surface.log.clear();
    w.control.ShowFrame(2);  // transparent: the window shows BackColor through it
    EXPECT_EQ(w.surface.log, (std::vector<std::string>{
                                 "background #FFFFFF",
                                 "fill 0,0 200x100 #FFFFFF",
                                 "invalidate 0,0 200x100",
                                 "draw plain 10,5 40x30",
                                 "invalidate 0,0 200x100 erase",
                             }));
    w.surface.log.clear();
    w.surface.customBackground = true;
    w.control.ShowFrame(1);  // opaque: the GIF's own background colour (global entry 1)
    // With a custom background, the clear is a copy and a present step follows the draw.
    EXPECT_EQ(w.surface.log, (std::vector<std::string>{
                                 "background " + Hex(static_cast<uint32_t>(entryColor(kGlobalBase, 1))),
                                 "background-copy 0,0 200x100",
                                 "invalidate 0,0 200x100",
                                 "draw plain 0,0 200x100",
                                 "present",
                                 "invalidate 0,0 200x100 erase",
                             }));
}

// When the decoder refuses the frame, ShowFrame still fills the area once but draws nothing.
TEST(GifComposition, AFrameThatCannotBeDecodedLeavesItsAreaCleared) {
    World w;
    ASSERT_TRUE(w.load(twoFrames()));
    w.decoder.refuse = true;
    w.surface.log.clear();
    w.control.ShowFrame(1);
    EXPECT_TRUE(w.surface.only("draw").empty());
    EXPECT_EQ(w.surface.only("fill").size(), 1u);
    w.control.ShowFrame(0);  // no such frame either: nothing but the clearing
    w.control.ShowFrame(99);
    EXPECT_TRUE(w.surface.only("draw").empty());
}

// With nothing loaded, ShowFrame logs no calls at all.
TEST(GifComposition, ShowFrameDoesNothingWithoutAGifOrWhileAnimating) {
    World w;
    w.control.ShowFrame(1);
    EXPECT_TRUE(w.surface.log.empty());
    ASSERT_TRUE(w.load(twoFrames()));
    w.control.setAnimate(true);
    w.surface.log.clear();
    // This call is ignored while the animation runs, so the only log entry comes from
    // setBackColor.
    w.control.ShowFrame(1);
    w.control.setBackColor(0x00FFFFFF);  // stores and sets the window colour, draws nothing
    EXPECT_EQ(w.surface.log, (std::vector<std::string>{"background #FFFFFF"}));
}

TEST(GifComposition, AutoSizeGivesTheWindowTheLogicalSizePlusBorders) {
    World w;
    // The allowance is the outer size less the client size, twice the border of 2.
    w.surface.border = 2;  // outer 100 x 100, client 96 x 96: allowance 4
    // The first frame uses disposal 3, so the layout needs a save buffer.
    ASSERT_TRUE(w.load(concat({header("GIF89a", 30, 20), gce(3), image(0, 0, 30, 20), gce(), image(), trailer()})));
    // Resized once; the size change laid the control out with the save buffer of a GIF
    // that restores to previous, and showed frame 1.
    EXPECT_EQ(w.surface.log, (std::vector<std::string>{
                                 "outer 34x24",
                                 "buffers 30x20",
                                 "background " + Hex(static_cast<uint32_t>(entryColor(kGlobalBase, 1))),
                                 "fill 0,0 30x20 " + Hex(kSystemColorBase + 15),
                                 "invalidate 0,0 30x20",
                                 "draw plain 0,0 30x20",
                                 "invalidate 0,0 30x20 erase",
                             }));
    // Stretched to a 66 x 46 client area (scale 2.2 x 2.3): the save buffer follows the scale.
    w.control.setAutoSize(false);
    w.surface.outer = {70, 50};
    w.surface.log.clear();
    w.control.setStretch(2);
    // 70 x 50 less the allowance of 4 is 66 x 46, so the scale is 66/30 = 2.2 by 46/20 = 2.3, and
    // the save buffer is sized to the scaled screen.
    EXPECT_EQ(w.surface.only("buffers"), (std::vector<std::string>{"buffers 66x46"}));
    EXPECT_EQ(w.surface.only("draw"), (std::vector<std::string>{"draw scaled 0,0 66x46"}));
}

TEST(GifComposition, PropertyAssignmentsValidateAndLayOutAgain) {
    World w;
    ASSERT_TRUE(w.load(twoFrames()));
    GifControl& c = w.control;

    // Stretch is stored while AutoSize is on, but the scale stays 1.
    c.setStretch(2);  // stored while AutoSize is on, but frames stay at scale 1
    EXPECT_EQ(c.Stretch(), 2);
    EXPECT_EQ(c.composer().scale(), (Scale{1, 1}));
    c.setAutoSize(true);  // unchanged: Stretch stays
    EXPECT_EQ(c.Stretch(), 2);
    // Only a real change of AutoSize to off resets Stretch to 0. Assigning the value it already
    // holds leaves Stretch alone.
    c.setAutoSize(false);  // changed: Stretch back to 0
    EXPECT_EQ(c.Stretch(), 0);

    struct Case {
        void (GifControl::*set)(int16_t);
        int16_t (GifControl::*get)() const;
        int16_t value;
        int16_t want;
    } cases[] = {
        {&GifControl::setStretch, &GifControl::Stretch, 3, 0},
        {&GifControl::setStretch, &GifControl::Stretch, -1, 0},
        {&GifControl::setStretch, &GifControl::Stretch, 1, 1},
        {&GifControl::setStretchMethod, &GifControl::StretchMethod, 2, 0},
        {&GifControl::setStretchMethod, &GifControl::StretchMethod, 1, 1},
        {&GifControl::setBorderStyle, &GifControl::BorderStyle, 4, 0},
        {&GifControl::setBorderStyle, &GifControl::BorderStyle, -1, 0},
        {&GifControl::setBorderStyle, &GifControl::BorderStyle, 3, 3},
    };
    for (const Case& k : cases) {
        w.surface.log.clear();
        (c.*k.set)(k.value);
        EXPECT_EQ((c.*k.get)(), k.want) << k.value;
        // A refused value changes nothing on screen either.
        EXPECT_EQ(w.surface.log.empty(), k.want != k.value) << k.value;
    }
    // An equal StretchMethod still lays out again; an equal Stretch or BorderStyle does not.
    w.surface.log.clear();
    c.setStretchMethod(1);
    EXPECT_FALSE(w.surface.log.empty());
    w.surface.log.clear();
    c.setStretch(1);
    c.setBorderStyle(3);
    EXPECT_TRUE(w.surface.log.empty());
}

TEST(GifComposition, BorderStylesReplaceTheBorderBitsOnly) {
    const uint32_t other = 0x50000000, otherEx = 0x00000004;
    struct Case {
        int16_t style;
        uint32_t wantStyle, wantEx;
    } cases[] = {
        {0, other, otherEx},
        {1, other | kWsBorder, otherEx},
        {2, other | kWsDlgFrame, otherEx},
        {3, other, otherEx | kWsExClientEdge},
    };
    for (const Case& c : cases) {
        // All three border bits are set on input. Each style clears them and sets only its own
        // bit, 1 for border, 2 for dialog frame and 3 for client edge in the extended style, while
        // other bits pass through.
        const auto [s, ex] = ApplyBorderStyle(c.style, other | kWsBorder | kWsDlgFrame, otherEx | kWsExClientEdge);
        EXPECT_EQ(s, c.wantStyle) << c.style;
        EXPECT_EQ(ex, c.wantEx) << c.style;
    }
    World w;
    w.control.setBorderStyle(2);
    EXPECT_EQ(w.surface.style, kWsDlgFrame);
    w.control.setBorderStyle(3);
    // Moving from style 2 to 3 removes the dialog frame bit from the window style as the client
    // edge is added.
    EXPECT_EQ(w.surface.style, 0u);
    EXPECT_EQ(w.surface.exStyle, kWsExClientEdge);
}

TEST(GifComposition, ScaleLogWinToSizeKeepsTheAspect) {
    struct Case {
        int32_t w, h;
        int32_t wantW, wantH;
        bool canShrink;
    } cases[] = {
        {300, 300, 300, 150, true},
        {80, 300, 80, 40, false},
        {100, 50, 100, 50, true},
        {150, 40, 80, 40, false},
        {0, 0, 0, 0, false},
    };
    // The 100 x 50 window is fitted inside the given box with its 2:1 aspect kept: 150 x 40 is
    // limited by height, 40 x 2 = 80. The flag comes out true where the fit is at least 100 x 50
    // and false where it is smaller or empty. It starts opposite to the expected value, which
    // shows it is written in every case.
    for (const Case& c : cases) {
        int32_t w = c.w, h = c.h;
        bool shrink = !c.canShrink;
        ScaleLogWinToSize(100, 50, w, h, shrink);
        EXPECT_EQ(w, c.wantW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.wantH) << c.w << "x" << c.h;
        EXPECT_EQ(shrink, c.canShrink) << c.w << "x" << c.h;
    }
    // An empty logical window changes nothing, the border allowance included.
    World w;
    int32_t nw = 300, nh = 300, border = -7;
    bool shrink = false;
    // Nothing is loaded, so the logical window is empty and no output changes.
    w.control.ScaleLogWinToSize(nw, nh, shrink, border);
    EXPECT_EQ(nw, 300);
    EXPECT_EQ(border, -7);
    w.surface.border = 3;
    ASSERT_TRUE(w.load(concat({header("GIF89a", 100, 50), gce(), image(0, 0, 100, 50), trailer()})));
    // With a border of 3, 300 x 300 fits to 300 x 150 and the border output becomes the allowance
    // 6.
    w.control.ScaleLogWinToSize(nw, nh, shrink, border);
    EXPECT_EQ(nw, 300);
    EXPECT_EQ(nh, 150);
    EXPECT_EQ(border, 6);
}

}  // namespace
}  // namespace lumvex
