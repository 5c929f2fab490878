/*
 * Checks the toolbar's helpers without a window: embossing and background painting work on a pixel
 * buffer the test owns, colours go through an injected lookup, check frames are assigned per
 * button, and geometry, hover tracking and mouse release are plain functions of their inputs. The
 * Bitmap helper fills every byte with 0xEE first, so a write outside a pixel's three colour bytes
 * shows up. Colours are written as values with red in the low byte and blue in bits 16-23, and
 * stored as blue, green, red bytes.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/chrome/toolbar_looks.h"
#include "core/util/color.h"

namespace lumvex {
namespace {

// A small bitmap of w x h pixels with padded rows, all pixels one colour (B, G, R bytes).
struct Bitmap {
    // rowBytes may exceed width x bytesPerPixel; the rest of each row is padding, and with 4 bytes
    // per pixel only the first three are written.
    Bitmap(int width, int height, int bytesPerPixel, int rowBytes, uint32_t color)
        : w(width), h(height), bpp(bytesPerPixel), stride(rowBytes) {
        bytes.assign(size_t(stride) * size_t(h), 0xEE);  // padding and spare bytes stay 0xEE
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) Set(x, y, color);
    }
    // Red comes from the low byte and blue from bits 16-23, stored blue first.
    void Set(int x, int y, uint32_t c) {
        uint8_t* p = &bytes[size_t(y) * stride + size_t(x) * bpp];
        p[0] = c >> 16 & 0xFF, p[1] = c >> 8 & 0xFF, p[2] = c & 0xFF;
    }
    // Takes the three bytes in their stored order and packs them for Set.
    void SetBytes(int x, int y, uint8_t b, uint8_t g, uint8_t r) { Set(x, y, uint32_t(r) | g << 8 | b << 16); }
    std::array<uint8_t, 3> Bgr(int x, int y) const {
        const uint8_t* p = &bytes[size_t(y) * stride + size_t(x) * bpp];
        return {p[0], p[1], p[2]};
    }
    // Fails the test unless all three bytes are equal, then returns that level.
    uint8_t Grey(int x, int y) const {
        auto p = Bgr(x, y);
        EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]) << "pixel " << x << "," << y << " is not grey";
        return p[0];
    }
    PixelBits Bits() { return {bytes, w, h, stride, bpp}; }
    int w, h, bpp, stride;
    std::vector<uint8_t> bytes;
};

// The face colour, passed as the key whose pixels the emboss leaves as they are.
constexpr uint32_t kFace = 0x00F0F0F0;

TEST(EmbossPicture, FlatAreaTurnsGrey127AndKeyPixelsAndSpareBytesStay) {
    // 3 x 2 at 4 bytes per pixel and no padding, so every fourth byte is the spare one checked
    // below.
    Bitmap b(3, 2, 4, 12, 0x00336699);
    b.Set(1, 0, kFace);
    EmbossPicture(b.Bits(), true, kFace);
    EXPECT_EQ(b.Grey(0, 0), 127);
    EXPECT_EQ(b.Grey(2, 1), 127);
    EXPECT_EQ(b.Bgr(1, 0), (std::array<uint8_t, 3>{0xF0, 0xF0, 0xF0}));
    for (size_t i = 3; i < b.bytes.size(); i += 4) EXPECT_EQ(b.bytes[i], 0xEE) << "the fourth byte of each pixel";
}

TEST(EmbossPicture, ComparesWithTheUnchangedPixelDiagonallyBelowRight) {
    // (0,0) against (1,1); the last row and column compare with themselves. A bottom-up pass
    // would compare (0,0) with an already grey (1,1) and give 233 (inverted) instead.
    struct Case {
        bool invert;
        uint8_t expected;  // invert: |q-p+128| = 255 (capped), 208, 98 -> 561 x 0.33; else 62, 48, 158 -> 268 x 0.33
    } cases[] = {{true, 185}, {false, 88}};
    // Each level is the three channel differences summed and scaled by 0.33; a pixel compared with
    // itself gives 128 per channel, 384 x 0.33 = 126.7, rounded to 127.
    for (const Case& c : cases) {
        Bitmap b(2, 2, 3, 8, 0);
        b.SetBytes(0, 0, 10, 20, 30);
        b.SetBytes(1, 0, 1, 2, 3);
        b.SetBytes(0, 1, 250, 0, 9);
        b.SetBytes(1, 1, 200, 100, 0);
        // With no key every pixel takes part.
        EmbossPicture(b.Bits(), c.invert, kNoKeyColor);
        EXPECT_EQ(b.Grey(0, 0), c.expected) << "invert " << c.invert;
        EXPECT_EQ(b.Grey(1, 0), 127);
        EXPECT_EQ(b.Grey(0, 1), 127);
        EXPECT_EQ(b.Grey(1, 1), 127);
        EXPECT_EQ(b.bytes[6], 0xEE) << "row padding";
    }
}

TEST(EmbossPicture, KeyIsReadAsBlueGreenRedAndMinusOneMeansNone) {
    const uint32_t key = 0x00112233;  // red 0x33, green 0x22, blue 0x11
    Bitmap b(2, 1, 3, 6, key);
    // Set puts blue in the first byte, so this pixel's bytes are 0x33, 0x22, 0x11, the reverse of
    // the key's 0x11, 0x22, 0x33.
    b.SetBytes(1, 0, 0x33, 0x22, 0x11);  // the same bytes in the wrong order: not the key
    EmbossPicture(b.Bits(), true, key);
    EXPECT_EQ(b.Bgr(0, 0), (std::array<uint8_t, 3>{0x11, 0x22, 0x33}));
    EXPECT_EQ(b.Grey(1, 0), 127);

    Bitmap all(2, 1, 3, 6, key);
    // Without a key, even pixels of the key colour are embossed.
    EmbossPicture(all.Bits(), true, kNoKeyColor);
    EXPECT_EQ(all.Grey(0, 0), 127);
}

TEST(EmbossPicture, BuffersTooSmallForTheirSizeAreLeftAlone) {
    Bitmap b(4, 4, 3, 12, 0x00102030);
    const auto before = b.bytes;
    PixelBits short_ = b.Bits();
    // Five rows claimed over four rows of bytes.
    short_.height = 5;
    EmbossPicture(short_, true, kNoKeyColor);
    PixelBits narrow = b.Bits();
    // Eight bytes per row cannot hold four 3-byte pixels, which need 12.
    narrow.stride = 8;
    EmbossPicture(narrow, true, kNoKeyColor);
    PixelBits mono = b.Bits();
    // One byte per pixel is not a layout the emboss writes to either.
    mono.bytesPerPixel = 1;
    EmbossPicture(mono, true, kNoKeyColor);
    EXPECT_EQ(b.bytes, before);
}

TEST(PaintBackground, WhitensBackgroundPixelsWithOddSumExceptRowAndColumnZero) {
    // 5 x 3 of face colour at 4 bytes per pixel, 20 bytes per row.
    Bitmap b(5, 3, 4, 20, kFace);
    // 0x80 in the low byte is red, stored as bytes 0, 0, 0x80; its x + y = 3 is odd, yet a pixel
    // not of the background colour is never whitened.
    b.Set(2, 1, 0x00000080);  // a picture pixel at an odd position
    PaintBackground(b.Bits(), kFace);
    const char* expected[] = {
        ".....",  // row 0 is never touched
        "..P.W",  // x + y odd and background: white; column 0 never
        ".W.W.",
    };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const char e = expected[y][x];
            const auto p = b.Bgr(x, y);
            if (e == 'W') EXPECT_EQ(p, (std::array<uint8_t, 3>{255, 255, 255})) << x << "," << y;
            else if (e == 'P') EXPECT_EQ(p, (std::array<uint8_t, 3>{0, 0, 0x80})) << x << "," << y;
            else EXPECT_EQ(p, (std::array<uint8_t, 3>{0xF0, 0xF0, 0xF0})) << x << "," << y;
        }
    // Byte 20 + 16 + 3 is the spare byte of pixel (4,1), which turns white (4 + 1 is odd) while
    // that byte stays 0xEE.
    EXPECT_EQ(b.bytes[20 + 4 * 4 + 3], 0xEE) << "the fourth byte of a whitened pixel";
}

TEST(TranslateColor, SystemColoursGoThroughTheLookupOthersPassUnchanged) {
    int asked = -1;
    auto sys = [&](int i) {
        asked = i;
        return 0x00E0D0C0u;
    };
    // A value with the top bit set is a system colour: 0x8000000F asks the lookup for index 15 and
    // returns its answer.
    EXPECT_EQ(TranslateColor(0x8000000F, sys), 0x00E0D0C0u);
    EXPECT_EQ(asked, 15);
    asked = -1;
    // The toolbar key colour has no such bit, so the lookup is never called.
    EXPECT_EQ(TranslateColor(kToolbarKeyColor, sys), kToolbarKeyColor);
    EXPECT_EQ(asked, -1);
}

TEST(CheckFrames, EachButtonGetsOneFrameOnItsFirstCheckAndKeepsIt) {
    // 15 buttons; frame 0 is the template and exists from the start, so UpperBound counts only
    // frames made for buttons.
    CheckFrames f(15);
    EXPECT_FALSE(f.IsButtonChecked(10));
    EXPECT_EQ(f.UpperBound(), 0) << "only the template";
    struct Step {
        int button;
        bool checked;
        CheckFrames::Step expected;
    } steps[] = {
        {10, true, {1, true, true}},    // first check: frame 1 made
        {10, true, {1, false, true}},   // checking twice makes no second frame
        {8, true, {2, true, true}},
        {9, false, {3, true, false}},   // an uncheck before any check also assigns a frame
        {10, false, {1, false, false}},
        {10, true, {1, false, true}},
    };
    // Frames are numbered in order of each button's first SetButtonChecked, checked or not: 10
    // gets 1, 8 gets 2, 9 gets 3. created is true only on that first call, and visible follows the
    // checked state.
    for (const Step& s : steps) {
        CheckFrames::Step got = f.SetButtonChecked(s.button, s.checked);
        EXPECT_EQ(got.frame, s.expected.frame) << s.button;
        EXPECT_EQ(got.created, s.expected.created) << s.button;
        EXPECT_EQ(got.visible, s.expected.visible) << s.button;
        EXPECT_EQ(f.IsButtonChecked(s.button), s.checked);
    }
    EXPECT_EQ(f.UpperBound(), 3);
    EXPECT_TRUE(f.IsButtonChecked(8));
    EXPECT_FALSE(f.IsButtonChecked(9));
    // Button 0 was never set, so it reports frame 0.
    EXPECT_EQ(f.FrameOf(0), 0);
    EXPECT_FALSE(f.IsButtonChecked(15));
    // An index below 0 gets frame 0 and makes no frame, as UpperBound staying at 3 shows.
    EXPECT_EQ(f.SetButtonChecked(-1, true).frame, 0);
    EXPECT_EQ(f.UpperBound(), 3);
}

TEST(ToolbarGeometry, FramesAreOnePixelLargerThanTheButtonOnEverySide) {
    TwipsRect b = ToolbarButtonRect(0);
    EXPECT_EQ(b.left, 120);
    EXPECT_EQ(b.top, 15);
    // The frame starts 15 twips left of and above the button: 120 to 105, and 15 to 0.
    TwipsRect f = FrameAround(b);
    EXPECT_EQ(f.left, 105);
    EXPECT_EQ(f.top, 0);
    EXPECT_EQ(f.width, 345);
    EXPECT_EQ(f.height, 330);
    EXPECT_EQ(ToolbarButtonRect(14).left, 5760);
}

TEST(HoverTracking, FirstButtonUnderTheCursorWins) {
    // Rects are left, top, width, height and cover left up to but not including left + width, and
    // likewise for height: rect 0 spans x 8 to 28 and y 1 to 20, so x 29 and y 21 fall outside it.
    const PixelRect r[] = {{8, 1, 21, 20}, {28, 1, 21, 20}, {32, 1, 21, 20}};
    EXPECT_EQ(HoveredButton(r, {8, 1}), 0);
    EXPECT_EQ(HoveredButton(r, {28, 20}), 0) << "right edge excluded";
    EXPECT_EQ(HoveredButton(r, {29, 5}), 1) << "overlap: lowest index";
    EXPECT_EQ(HoveredButton(r, {52, 5}), 2);
    EXPECT_EQ(HoveredButton(r, {53, 5}), -1);
    EXPECT_EQ(HoveredButton(r, {10, 21}), -1) << "bottom edge excluded";
}

TEST(HoverTracking, FrameFollowsTheCursorButNeverOntoDisabledOrCheckedButtons) {
    struct Tick {
        int hovered;
        bool enabled, checked;
        HoverAction action;
        int hotAfter;
    } ticks[] = {
        {0, true, false, HoverAction::ShowAt, 0},
        {0, true, false, HoverAction::None, 0},   // same button: nothing moves
        {2, false, false, HoverAction::Hide, 2},  // disabled
        {2, false, false, HoverAction::None, 2},
        {8, true, true, HoverAction::Hide, 8},    // checked
        {-1, true, false, HoverAction::Hide, -1}, // off the buttons
        {-1, true, false, HoverAction::Hide, -1},
        {8, true, true, HoverAction::Hide, 8},
        {9, true, false, HoverAction::ShowAt, 9},
    };
    // TrackHover writes the hovered index into hot on every tick.
    int hot = -1;
    for (const Tick& t : ticks) {
        // ShowAt only for a newly hovered, enabled, unchecked button; None when the index is
        // unchanged and not -1; Hide otherwise, including every tick off the buttons.
        EXPECT_EQ(TrackHover(hot, t.hovered, t.enabled, t.checked), t.action) << t.hovered;
        EXPECT_EQ(hot, t.hotAfter);
    }
    // A click resets HotButton, so the next tick places the frame again.
    hot = -1;
    EXPECT_EQ(TrackHover(hot, 9, true, false), HoverAction::ShowAt);
}

TEST(ToolbarMouseUp, ReleaseRules) {
    // Release points are checked against 0..21 and 0..20 with both ends included, so (21, 20)
    // still runs while (22, 5) and (5, 21) cancel.
    const PixelSize size{21, 20};
    struct Case {
        int index, mouse;
        bool checked;
        PixelPoint at;
        bool autoSize;
        ButtonRelease expected;  // resetHover, run, storeReturnPoint
        // Defaults to true, so only the last two rows say the press did not start on this button.
        bool pressedHere = true;
    } cases[] = {
        {0, 2, false, {5, 5}, false, {false, false, false}},   // right button: nothing
        {0, kLeftButton, false, {5, 5}, false, {true, true, false}},
        {13, kLeftButton, false, {5, 5}, false, {true, true, false}},
        {8, kLeftButton, false, {5, 5}, false, {false, true, false}},  // keeps the pressed frame
        {12, kLeftButton, false, {5, 5}, false, {false, true, false}},
        {9, kLeftButton, true, {5, 5}, false, {true, true, false}},
        {3, kLeftButton, false, {-1, 5}, false, {true, false, false}},  // outside: cancelled
        {3, kLeftButton, false, {22, 5}, false, {true, false, false}},
        {3, kLeftButton, false, {5, 21}, false, {true, false, false}},
        {3, kLeftButton, false, {5, -3}, false, {true, false, false}},
        {3, kLeftButton, false, {21, 20}, false, {true, true, false}},  // the far edges still count
        {10, kLeftButton, false, {4, 4}, false, {false, true, true}},
        {10, kLeftButton, false, {40, 4}, true, {false, false, false}},
        {4, kLeftButton, false, {4, 4}, true, {true, true, true}},
        {8, kLeftButton, false, {4, 4}, true, {false, true, true}},
        {9, kLeftButton, false, {4, 4}, true, {false, true, false}},
        {4, kLeftButton, false, {4, 4}, false, {true, true, false}},
        // A release without a press on the button: nothing runs, whatever the point.
        {0, kLeftButton, false, {5, 5}, false, {true, false, false}, false},
        {10, kLeftButton, false, {4, 4}, false, {true, false, false}, false},
    };
    // Traced from the rows: on a left release buttons 8, 10 and 12 keep the hover, and 9 keeps it
    // only in the row where it is unchecked with autoSize. storeReturnPoint is set for 10 in its
    // running row and for 4 and 8 only with autoSize. Button 10 released at (40, 4) with autoSize
    // does nothing at all.
    for (const Case& c : cases) {
        ButtonRelease r = ToolbarMouseUp(c.index, c.mouse, c.checked, c.at, size, c.autoSize, c.pressedHere);
        EXPECT_EQ(r.resetHover, c.expected.resetHover) << c.index << " at " << c.at.x << "," << c.at.y;
        EXPECT_EQ(r.run, c.expected.run) << c.index << " at " << c.at.x << "," << c.at.y;
        EXPECT_EQ(r.storeReturnPoint, c.expected.storeReturnPoint) << c.index;
    }
}

}  // namespace
}  // namespace lumvex
