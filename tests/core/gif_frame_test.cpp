/*
 * Checks GifFrame's two layers of attributes: the first assignment of delay, disposal, placement
 * and transparent colour is kept as the loaded value, while later assignments change only the
 * current value. ResetFrameAttributes either restores the attributes chosen by a bit mask or,
 * given one negated bit, reports that attribute's loaded value. loadedFrame sets every attribute
 * once, so each test can change values and compare them with delay 70, disposal 1, left 3 and top
 * 4. Further tests cover forced transparency, the 16-bit placement limit, and the reader-side
 * values that keep only their first assignment.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/gif/gif_frame.h"

namespace lumvex {
namespace {

// A frame as the reader leaves it: every attribute assigned once.
GifFrame loadedFrame(bool transparent, int32_t color) {
    GifFrame f;
    f.setIsTransparent(transparent);
    f.setFrameDelay(70);
    f.setFrameDisposal(1);
    // EXPECT_TRUE because the placement setters return false for values outside signed 16 bits,
    // and 3 and 4 fit.
    EXPECT_TRUE(f.setFrameLeft(3));
    EXPECT_TRUE(f.setFrameTop(4));
    f.setFrameTransparentColor(color);
    return f;
}

TEST(GifFrame, StartsOpaqueAndEmpty) {
    const GifFrame f;
    // -1 is an opaque frame's colour, the same value that setForceTransparency(false) restores
    // later.
    EXPECT_EQ(f.FrameTransparentColor(), -1);
    EXPECT_EQ(f.FrameLeft(), 0);
    EXPECT_EQ(f.FrameTop(), 0);
    EXPECT_EQ(f.frameDelay(), 0);
    EXPECT_EQ(f.FrameDisposal(), 0);
    EXPECT_EQ(f.FrameWidth(), 0);
    EXPECT_EQ(f.FrameHeight(), 0);
    EXPECT_EQ(f.FrameDataStart(), 0);
    EXPECT_EQ(f.FrameDataEnd(), 0);
    EXPECT_FALSE(f.isTransparent());
    EXPECT_FALSE(f.ForceTransparency());
}

TEST(GifFrame, FirstAssignmentFixesTheLoadedValue) {
    GifFrame f;
    f.setFrameDelay(-5);  // negative delays are stored as 0, the loaded one included
    EXPECT_EQ(f.frameDelay(), 0);
    f.setFrameDelay(300);
    EXPECT_EQ(f.frameDelay(), 300);
    // A negated bit asks for the loaded value, which here is the clamped 0 and not 300.
    EXPECT_EQ(f.ResetFrameAttributes(-GifFrame::kDelay), 0);

    f.setFrameDisposal(1);
    // This second disposal changes only the current value, so the loaded 1 survives, and the
    // positive bit brings it back.
    f.setFrameDisposal(2);
    EXPECT_EQ(f.ResetFrameAttributes(-GifFrame::kDisposal), 1);
    f.ResetFrameAttributes(GifFrame::kDisposal);
    EXPECT_EQ(f.FrameDisposal(), 1);
    EXPECT_EQ(f.ResetFrameAttributes(-GifFrame::kDisposal), 1);
}

TEST(GifFrame, NegativeAttributeReportsLoadedValueWithoutChangingAnything) {
    GifFrame f = loadedFrame(true, 0x123456);
    f.setFrameDelay(10);
    f.setFrameDisposal(3);
    ASSERT_TRUE(f.setFrameLeft(-30));
    ASSERT_TRUE(f.setFrameTop(40));
    f.setFrameTransparentColor(0x654321);

    // Each query is a negated attribute bit. -3 mixes two bits and INT_MIN has no positive
    // counterpart, so each of these reports 0, as does -32 for the transparency bit.
    struct Case { int32_t query; int32_t loaded; };
    for (const Case c : {Case{-1, 70}, Case{-2, 0x123456}, Case{-4, 1}, Case{-8, 3}, Case{-16, 4},
                         Case{-3, 0}, Case{-32, 0}, Case{INT_MIN, 0}}) {
        EXPECT_EQ(f.ResetFrameAttributes(c.query), c.loaded) << c.query;
    }
    // The queries only read, so the values from the setters above remain.
    EXPECT_EQ(f.frameDelay(), 10);
    EXPECT_EQ(f.FrameDisposal(), 3);
    EXPECT_EQ(f.FrameLeft(), -30);
    EXPECT_EQ(f.FrameTop(), 40);
    EXPECT_EQ(f.FrameTransparentColor(), 0x654321);
}

TEST(GifFrame, ResetMaskRestoresOnlyItsBits) {
    GifFrame f = loadedFrame(true, 0x0000FF);
    auto change = [&] {
        f.setFrameDelay(10);
        f.setFrameDisposal(3);
        ASSERT_TRUE(f.setFrameLeft(50));
        ASSERT_TRUE(f.setFrameTop(60));
        f.setFrameTransparentColor(0x00FF00);
    };
    change();
    f.ResetFrameAttributes(GifFrame::kDelay | GifFrame::kLeft | 64 | 128);  // higher bits are ignored
    EXPECT_EQ(f.frameDelay(), 70);
    EXPECT_EQ(f.FrameLeft(), 3);
    EXPECT_EQ(f.FrameDisposal(), 3);
    EXPECT_EQ(f.FrameTop(), 60);
    EXPECT_EQ(f.FrameTransparentColor(), 0x00FF00);

    change();
    // 63 is all six low bits, 1 + 2 + 4 + 8 + 16 + 32, so every attribute is restored and the
    // forcing ends.
    f.ResetFrameAttributes(63);
    EXPECT_EQ(f.frameDelay(), 70);
    EXPECT_EQ(f.FrameDisposal(), 1);
    EXPECT_EQ(f.FrameLeft(), 3);
    EXPECT_EQ(f.FrameTop(), 4);
    EXPECT_EQ(f.FrameTransparentColor(), 0x0000FF);
    EXPECT_FALSE(f.ForceTransparency());
}

TEST(GifFrame, ColourGivenToOpaqueFrameForcesTransparencyUntilSwitchedOff) {
    GifFrame f = loadedFrame(false, -1);
    EXPECT_FALSE(f.ForceTransparency());  // the reader's own assignment forces nothing
    f.setFrameTransparentColor(0xFFFFFF);
    EXPECT_TRUE(f.ForceTransparency());
    EXPECT_EQ(f.FrameTransparentColor(), 0xFFFFFF);
    // On a frame loaded opaque, switching the forcing off puts the colour back to -1.
    f.setForceTransparency(false);
    EXPECT_EQ(f.FrameTransparentColor(), -1);

    GifFrame t = loadedFrame(true, 0x0000FF);
    t.setFrameTransparentColor(0xFFFFFF);  // a transparent frame only changes its key colour
    EXPECT_FALSE(t.ForceTransparency());
    // Forcing a frame that was already transparent leaves its key colour untouched.
    t.setForceTransparency(true);
    EXPECT_EQ(t.FrameTransparentColor(), 0xFFFFFF);
}

TEST(GifFrame, TransparencyResetsOnOpaqueFrame) {
    GifFrame f = loadedFrame(false, -1);
    f.setFrameTransparentColor(0x00FF00);
    // On a frame loaded opaque, bit 32 alone clears both the given colour and the forcing.
    f.ResetFrameAttributes(GifFrame::kTransparency);
    EXPECT_EQ(f.FrameTransparentColor(), -1);
    EXPECT_FALSE(f.ForceTransparency());

    f.setFrameTransparentColor(0x00FF00);
    // Restoring only the colour bit brings back the loaded -1 and also ends the forcing.
    f.ResetFrameAttributes(GifFrame::kTransparentColor);
    EXPECT_EQ(f.FrameTransparentColor(), -1);
    EXPECT_FALSE(f.ForceTransparency());

    // With a loaded colour, bit 32 keeps the current colour and only drops the forcing.
    GifFrame t = loadedFrame(true, 0x0000FF);
    t.setForceTransparency(true);
    t.setFrameTransparentColor(0x00FF00);
    t.ResetFrameAttributes(GifFrame::kTransparency);
    EXPECT_EQ(t.FrameTransparentColor(), 0x00FF00);
    EXPECT_FALSE(t.ForceTransparency());
}

TEST(GifFrame, PlacementOutside16BitsIsRefusedAndChangesNothing) {
    GifFrame f = loadedFrame(false, -1);
    // Placement is limited to -32768..32767, so a value just past either end returns false and is
    // not stored.
    EXPECT_FALSE(f.setFrameLeft(32768));
    EXPECT_FALSE(f.setFrameTop(-32769));
    EXPECT_EQ(f.FrameLeft(), 3);
    EXPECT_EQ(f.FrameTop(), 4);
    EXPECT_TRUE(f.setFrameLeft(-32768));
    EXPECT_EQ(f.FrameLeft(), -32768);
    // An accepted value changes only the current left, and the loaded left stays 3.
    EXPECT_EQ(f.ResetFrameAttributes(-GifFrame::kLeft), 3);
}

TEST(GifFrame, ReaderSideValuesTakeTheirFirstAssignmentOnly) {
    GifFrame f;
    // Here the second call is ignored, unlike the host-side attributes above, which keep their
    // first value as the loaded one but follow each later call.
    f.setFrameWidth(10);
    f.setFrameWidth(20);
    f.setFrameHeight(11);
    f.setFrameHeight(21);
    f.setFrameDataStart(100);
    f.setFrameDataStart(200);
    f.setFrameDataEnd(150);
    f.setFrameDataEnd(250);
    EXPECT_EQ(f.FrameWidth(), 10);
    EXPECT_EQ(f.FrameHeight(), 11);
    EXPECT_EQ(f.FrameDataStart(), 100);
    EXPECT_EQ(f.FrameDataEnd(), 150);
    f.setIsTransparent(true);
    f.setIsTransparent(false);
    EXPECT_FALSE(f.isTransparent());
}

}  // namespace
}  // namespace lumvex
