/*
 * Pins down the pure helpers behind the main window with fixed inputs and exact expected outputs:
 * path and command-line handling, rounding and parsing, case-insensitive path comparison, the
 * saved window record and first placement, and the DPI-scaled layout of strips, panels and help
 * text. The expected numbers act as the specification, so a change to a helper's rounding or
 * clamping shows up here first. Later sections reopen the namespaces to pull in their own headers.
 */
#include <gtest/gtest.h>

#include "core/app/layout.h"
#include "core/app/paths.h"
#include "core/app/window_record.h"
#include "core/chrome/toolbar_looks.h"
#include "core/util/text.h"

namespace lumvex {
namespace {

TEST(Paths, FolderAndNameOfPath) {
    struct {
        const char* path;
        const char* folder;
        const char* name;
    } cases[] = {
        {"C:\\a.jpg", "C:", "a.jpg"},
        {"a.jpg", "", "a.jpg"},
        {"C:\\pics\\sub\\x.png", "C:\\pics\\sub", "x.png"},
        {"C:\\pics\\", "C:\\pics", ""},
        {"", "", ""},
    };
    // The split is at the last backslash, which belongs to neither part: a drive root keeps no
    // separator ("C:"), a path without one is all name, and a trailing one leaves an empty name.
    for (auto& c : cases) {
        EXPECT_EQ(GetFolderOfPath(c.path), c.folder) << c.path;
        EXPECT_EQ(GetFileNameOfPath(c.path), c.name) << c.path;
    }
}

TEST(Paths, CommandLineBecomesOnePath) {
    // Outer blanks and the double quotes go and the rest stays one string, so two quoted paths
    // become a single path with a space inside.
    EXPECT_EQ(CleanCommandLine("  \"C:\\My Pictures\\a b.jpg\"  "), "C:\\My Pictures\\a b.jpg");
    EXPECT_EQ(CleanCommandLine("\"C:\\a.jpg\" \"C:\\b.jpg\""), "C:\\a.jpg C:\\b.jpg");  // not split
    EXPECT_EQ(CleanCommandLine("   "), "");
    EXPECT_EQ(CleanCommandLine("\"\""), "");
    // Built with its length so the NUL and "def" are really in the string; only the text before
    // the first NUL survives.
    EXPECT_EQ(TrimAtNull(std::string("abc\0def", 7)), "abc");
}

TEST(Paths, BackColorAndAbsolutePaths) {
    EXPECT_EQ(BackColorRgb(0), 0x808080u);
    EXPECT_EQ(BackColorRgb(1), 0x000000u);
    EXPECT_EQ(BackColorRgb(2), 0xFFFFFFu);
    EXPECT_TRUE(IsAbsolutePath("C:\\x"));
    EXPECT_TRUE(IsAbsolutePath("\\\\server\\share\\x"));
    EXPECT_FALSE(IsAbsolutePath("x.jpg"));
    // A drive letter without a backslash is relative to that drive's current folder, so it does
    // not count as absolute.
    EXPECT_FALSE(IsAbsolutePath("C:x.jpg"));
    EXPECT_FALSE(IsAbsolutePath("sub\\x.jpg"));
}

TEST(Text, RoundHalfEvenAndLeadingInt) {
    // Ties go to the even neighbour for both signs, and a value beyond int32 clamps to the limit
    // instead of overflowing.
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(1e300), INT32_MAX);
    EXPECT_EQ(ParseLeadingInt("-5"), -5);
    EXPECT_EQ(ParseLeadingInt("7abc"), 7);
    EXPECT_EQ(ParseLeadingInt("abc"), 0);
    // Only decimal digits are read: "0x10" stops after its leading 0, and "-99999999999" clamps to
    // INT32_MIN.
    EXPECT_EQ(ParseLeadingInt("0x10"), 0);
    EXPECT_EQ(ParseLeadingInt("-99999999999"), INT32_MIN);
    // Case is folded beyond ASCII as well, so accented capitals match their small letters.
    EXPECT_TRUE(PathEquals("C:\\Pics\\ÄB.JPG", "c:\\pics\\äb.jpg"));
    EXPECT_FALSE(PathEquals("C:\\a", "C:\\b"));
}

TEST(Text, PathsMatchLetterForLetterAcrossScripts) {
    // Upper and lower case of one letter match; two letters never do, even neighbours
    // whose code points differ by one.
    struct {
        const char *a, *b;
        bool same;
    } cases[] = {
        {"Ł.png", "ł.png", true},   {"Ż.png", "ź.png", false}, {"Ż.png", "ż.png", true},
        {"Ź", "ź", true},           {"Ĺ", "ĺ", true},          {"ĺ", "Ļ", false},
        {"Ň", "ň", true},           {"Ŋ", "ŋ", true},          {"Ā", "ā", true},
        {"Ÿ", "ÿ", true},           {"Ž", "ž", true},          {"ž", "Ž", true},
        {"Σ", "σ", true},           {"Ώ", "ώ", true},          {"Ά", "ά", true},
        {"Я", "я", true},           {"Ё", "ё", true},          {"Џ", "џ", true},
        {"Ｚ", "ｚ", true},         {"Ａ", "a", false},        {"ß", "SS", false},
    };
    // Folding maps one letter to one letter: full-width A does not match ASCII a, and ß does not
    // expand to SS.
    for (auto& c : cases) EXPECT_EQ(PathEquals(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST(WindowRecord, SaveWinSizeRules) {
    const WndRecord before{5, 6, 700, 500, 0};
    const PixelRect now{-20, 30, 800, 550};
    // Either flag gives Max -1, and so does a minimized window, which also keeps the previous
    // rectangle (width 700, not the current 800).
    EXPECT_EQ(SaveWinSize(before, true, false, WindowState::Normal, now).Max, -1);
    EXPECT_EQ(SaveWinSize(before, false, true, WindowState::Normal, now).Max, -1);
    WndRecord min = SaveWinSize(before, false, false, WindowState::Minimized, now);
    EXPECT_EQ(min.Max, -1);
    EXPECT_EQ(min.Width, 700);
    // Only a normal window takes its current rectangle, a negative left included; a maximized one
    // stores Max 2.
    WndRecord normal = SaveWinSize(before, false, false, WindowState::Normal, now);
    EXPECT_EQ(normal.Left, -20);
    EXPECT_EQ(normal.Width, 800);
    EXPECT_EQ(normal.Max, 0);
    EXPECT_EQ(SaveWinSize(before, false, false, WindowState::Maximized, now).Max, 2);
}

TEST(WindowRecord, InitialPlacement) {
    Settings s;
    s.SaveSize = true;
    // SaveSize on with an untouched record still counts as nothing saved: centred at the default
    // 800 x 550.
    EXPECT_EQ(PlanInitialPlacement(s).kind, InitialPlacement::Kind::DefaultCentered);
    EXPECT_EQ(PlanInitialPlacement(s).rect, (PixelRect{0, 0, 800, 550}));
    // A record counts as saved even with width 0; Max 2 then asks for a maximized start.
    s.Wnd = {10, 20, 0, 300, 0};
    EXPECT_EQ(PlanInitialPlacement(s).kind, InitialPlacement::Kind::SavedRect);
    s.Wnd.Max = 2;
    EXPECT_EQ(PlanInitialPlacement(s).kind, InitialPlacement::Kind::Maximize);
    s.Wnd.Max = 0;
    // Against two monitors side by side: a saved window off every work area comes back
    // centred at the default size; one with any pixel on a work area stays where it was.
    const PixelRect areas[] = {{0, 0, 1024, 740}, {1024, 0, 1280, 984}};
    struct {
        PixelRect saved;
        InitialPlacement::Kind kind;
        PixelRect placed{-1, -1, -1, -1};  // the saved rectangle unless given
    } cases[] = {
        {{100, 100, 800, 550}, InitialPlacement::Kind::SavedRect},
        {{2200, 900, 800, 550}, InitialPlacement::Kind::SavedRect},  // mostly off, one corner on
        {{-790, 10, 800, 550}, InitialPlacement::Kind::SavedRect},   // ten pixels on
        {{3000, 100, 800, 550}, InitialPlacement::Kind::DefaultCentered},  // the removed third monitor
        {{-800, 10, 800, 550}, InitialPlacement::Kind::DefaultCentered},   // ends where the area begins
        {{100, 2000, 800, 550}, InitialPlacement::Kind::DefaultCentered},
        {{2147483000, 2147483000, 800, 550}, InitialPlacement::Kind::DefaultCentered},  // no overflow
        {{10, 10, 2147483647, 2147483647}, InitialPlacement::Kind::SavedRect, {10, 10, 1280, 984}},  // no larger than an area
        {{10, 10, -5000, -1}, InitialPlacement::Kind::SavedRect, {10, 10, 0, 0}},
    };
    // Traces: the area on the right spans x 1024..2304 and y 0..984, so 2200,900 overlaps it by
    // 104 x 84. A window at -790 ends at x 10, on the first area, while one at -800 ends at 0,
    // exactly where that area begins, and is off. 2147483000 + 800 passes INT32_MAX and must still
    // count as off. A huge size is cut to 1280 x 984, the largest area, not the 1024 x 740 one
    // under its corner. Negative sizes become 0.
    for (auto& c : cases) {
        s.Wnd = {c.saved.left, c.saved.top, c.saved.width, c.saved.height, 0};
        const InitialPlacement p = PlanInitialPlacement(s, areas);
        EXPECT_EQ(p.kind, c.kind) << c.saved.left << "," << c.saved.top;
        if (c.kind == InitialPlacement::Kind::DefaultCentered) {
            EXPECT_EQ(p.rect, (PixelRect{0, 0, 800, 550}));
        } else {
            // A placed width of -1 marks rows that expect the saved rectangle back unchanged.
            EXPECT_EQ(p.rect, c.placed.width < 0 ? c.saved : c.placed) << c.saved.width;
        }
    }
    s.Wnd.Max = 2;
    s.SaveSize = false;
    // With SaveSize off the record is ignored, even its Max 2.
    EXPECT_EQ(PlanInitialPlacement(s).kind, InitialPlacement::Kind::DesignedCentered);
}

TEST(Layout, StripsAtNinetySixDpi) {
    MainLayoutPx l = ComputeMainLayout({784, 491}, 96);
    EXPECT_EQ(l.line2Y, 1);
    EXPECT_EQ(l.lineWidth, 784);
    EXPECT_EQ(l.toolbar, (PixelRect{0, 2, 784, 25}));
    // The viewing area starts under line and toolbar (2 + 25 = 27) and takes what the 20-pixel
    // status strip leaves: 491 - 27 - 20 = 444.
    EXPECT_EQ(l.viewArea, (PixelRect{0, 27, 784, 491 - 27 - 20}));
    // The status bar sits 3 pixels below the top of its strip, at 474.
    EXPECT_EQ(l.statusBar, (PixelRect{0, 491 - 20 + 3, 784, 20}));
    EXPECT_EQ(l.panels[0], (PixelRect{0, 0, 65, 17}));
    EXPECT_EQ(l.panels[5], (PixelRect{244, 0, 97, 17}));
    // Panel indices are not in left-to-right order: panel 5 starts at 244, before panel 4, and
    // panel 4 stretches from 412 to the right edge, 372 pixels.
    EXPECT_EQ(l.panels[4], (PixelRect{412, 0, 784 - 412, 17}));
    EXPECT_EQ(l.splits[4], (PixelRect{170, 1, 2, 21}));
}

TEST(Layout, ShortOrNarrowClientKeepsOnePixel) {
    MainLayoutPx l = ComputeMainLayout({300, 40}, 96);
    EXPECT_EQ(l.viewArea.height, 1);
    // Panel 4 would start at 412, past a 300-pixel client, and still keeps width 1.
    EXPECT_EQ(l.panels[4].width, 1);
    // Exactly toolbar + status bar: no room left, still one pixel.
    EXPECT_EQ(ComputeMainLayout({300, 47}, 96).viewArea.height, 1);
    // 48 - 27 - 20 = 1 is the first real pixel, so 47 and 48 both give 1 and 49 gives 2.
    EXPECT_EQ(ComputeMainLayout({300, 48}, 96).viewArea.height, 1);
    EXPECT_EQ(ComputeMainLayout({300, 49}, 96).viewArea.height, 2);
}

// Every designed size scales by exactly dpi / 96, not by the whole twips per pixel (which
// would give 1.875 at 192 dpi), and the viewing area takes exactly what the strips leave.
TEST(Layout, StripsScaleByTheWindowsDpi) {
    // Each row is one DPI, and every size is the 96-dpi design size times dpi / 96 with ties going
    // to the even number. At 144 dpi the status drop of 3 gives 4.5 and then 4, the line of 1
    // gives 1.5 and then 2, and at 168 dpi the default height 550 gives 962.5 and then 962. At 168
    // dpi the cursor's 32 scales to 56, halfway between 48 and 64, and takes 48.
    struct Case {
        int32_t dpi;
        int32_t line, toolbarH, statusH, statusDrop, panelH;
        PixelRect panel1, split0;
        PixelSize designed, byDefault, minimum;
        int32_t toolbarArt, cursor;
    } cases[] = {
        {96, 1, 25, 20, 3, 17, {68, 0, 41, 17}, {58, 1, 2, 21}, {774, 494}, {800, 550}, {360, 160}, 16, 32},
        {120, 1, 31, 25, 4, 21, {85, 0, 51, 21}, {72, 1, 2, 26}, {968, 618}, {1000, 688}, {450, 200}, 20, 40},
        {144, 2, 38, 30, 4, 26, {102, 0, 62, 26}, {87, 2, 3, 32}, {1161, 741}, {1200, 825}, {540, 240}, 24, 48},
        {168, 2, 44, 35, 5, 30, {119, 0, 72, 30}, {102, 2, 4, 37}, {1354, 864}, {1400, 962}, {630, 280}, 24, 48},  // halfway between two sizes: the smaller
        {192, 2, 50, 40, 6, 34, {136, 0, 82, 34}, {116, 2, 4, 42}, {1548, 988}, {1600, 1100}, {720, 320}, 32, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        // A second, odd-width and short client checks that the strips keep their size and the
        // viewing area absorbs whatever is left.
        for (const PixelSize client : {PixelSize{1000, 700}, PixelSize{1001, 333}}) {
            const MainLayoutPx l = ComputeMainLayout(client, c.dpi);
            EXPECT_EQ(l.line2Y, c.line);
            EXPECT_EQ(l.toolbar, (PixelRect{0, 2 * c.line, client.width, c.toolbarH}));
            EXPECT_EQ(l.viewArea.top, l.toolbar.top + l.toolbar.height);
            // Viewing area and status strip together fill the client exactly, so rounding loses no
            // pixel row.
            EXPECT_EQ(l.viewArea.top + l.viewArea.height + c.statusH, client.height);
            EXPECT_EQ(l.viewArea.width, client.width);
            EXPECT_EQ(l.statusBar, (PixelRect{0, client.height - c.statusH + c.statusDrop, client.width, c.statusH}));
            EXPECT_EQ(l.panels[1], c.panel1);
            // The path panel is the one that reaches the client's right edge at every DPI.
            EXPECT_EQ(l.panels[kPathPanel].left + l.panels[kPathPanel].width, client.width);
            EXPECT_EQ(l.panels[kPathPanel].height, c.panelH);
            EXPECT_EQ(l.splits[0], c.split0);
        }
        EXPECT_EQ(DesignedClientSize(c.dpi), c.designed);
        EXPECT_EQ(DefaultWindowSize(c.dpi), c.byDefault);
        EXPECT_EQ(MinimumWindowSize(c.dpi), c.minimum);
        EXPECT_EQ(NearestArtSize(16, c.dpi, kToolbarArtSizes), c.toolbarArt);
        EXPECT_EQ(NearestArtSize(32, c.dpi, kCursorSizes), c.cursor);
        // Button 14 sits at 384 design pixels and is 21 wide; its frame stands out by the same
        // amount on each side, and that amount is the line width.
        const PixelRect b = ToolbarButtonPx(14, c.dpi), f = FrameAroundPx(b, c.dpi);
        EXPECT_EQ(b.left, ScaleToDpi(384, c.dpi));
        EXPECT_EQ(b.width, ScaleToDpi(21, c.dpi));
        EXPECT_EQ(f.left - b.left, b.left + b.width - (f.left + f.width)) << "the frame sits evenly around";
        EXPECT_EQ(b.left - f.left, c.line);
        Settings fresh;
        fresh.SaveSize = true;
        // With no work areas given, a fresh record centres at the scaled default size without any
        // clipping.
        EXPECT_EQ(PlanInitialPlacement(fresh, {}, c.dpi).rect,
                  (PixelRect{0, 0, c.byDefault.width, c.byDefault.height}));
    }
    // The default window never outgrows the largest work area (1600 x 1100 on a 1366 x 728 one).
    Settings fresh;
    fresh.SaveSize = true;
    const PixelRect small[] = {{0, 0, 1366, 728}};
    // At 192 dpi the default 1600 x 1100 is cut to the 1366 x 728 area; at 120 dpi 1000 x 688
    // already fits and stays.
    EXPECT_EQ(PlanInitialPlacement(fresh, small, 192).rect, (PixelRect{0, 0, 1366, 728}));
    EXPECT_EQ(PlanInitialPlacement(fresh, small, 120).rect, (PixelRect{0, 0, 1000, 688}));
    // A client too small for the strips at 192 dpi still keeps one pixel of viewing area.
    EXPECT_EQ(ComputeMainLayout({300, 90}, 192).viewArea.height, 1);
    EXPECT_EQ(ComputeMainLayout({300, 91}, 192).viewArea.height, 1);
    // At 192 dpi the strips take 4 + 50 + 40 = 94 pixels, so 95 leaves one real row and 96 two,
    // and smaller clients are held at 1.
    EXPECT_EQ(ComputeMainLayout({300, 50 + 4 + 40 + 1}, 192).viewArea.height, 1);
    EXPECT_EQ(ComputeMainLayout({300, 50 + 4 + 40 + 2}, 192).viewArea.height, 2);
    EXPECT_EQ(ScaleToDpi(10, 0), 10) << "an unknown DPI counts as 96";
}

TEST(Layout, TwipsPerPixelAndCentre) {
    // 1440 twips per inch divided by the DPI, with 0 read as 96.
    EXPECT_EQ(TwipsPerPixelFromDpi(96), 15);
    EXPECT_EQ(TwipsPerPixelFromDpi(120), 12);
    EXPECT_EQ(TwipsPerPixelFromDpi(144), 10);
    EXPECT_EQ(TwipsPerPixelFromDpi(0), 15);
    EXPECT_EQ(CenterOnScreen({0, 0, 800, 550}, {1024, 700}), (PixelRect{112, 75, 800, 550}));
    EXPECT_EQ(CenterOnScreen({0, 0, 801, 551}, {1024, 700}), (PixelRect{112, 74, 801, 551}));  // 111.5 -> 112, 74.5 -> 74
    EXPECT_EQ(WindowCenter({10, 10, 101, 51}).x, 60);  // 60.5 -> 60
}

}  // namespace
}  // namespace lumvex

#include "core/chrome/panel_layout.h"

namespace lumvex {
namespace {

TEST(PanelLayout, BevelLooksAndLabelPlace) {
    auto sunken = PanelBevel({65, 17}, BevelLook::Sunken);
    // Lines end at width - 1 and height - 1 (64 and 16 for 65 x 17). The sunken look has a dark
    // left edge and a light bottom, and the raised one starts with a light line instead.
    EXPECT_EQ(sunken[0], (BevelLine{0, 0, 0, 16, false}));
    EXPECT_EQ(sunken[3], (BevelLine{0, 16, 64, 16, true}));
    auto raised = PanelBevel({65, 17}, BevelLook::Raised);
    EXPECT_TRUE(raised[0].light);
    EXPECT_FALSE(raised[2].light);
    // The label is 2 pixels in and centred vertically: (17 - 13) / 2 = 2.
    EXPECT_EQ(PanelLabelOrigin({100, 17}, 13).x, 2);
    EXPECT_EQ(PanelLabelOrigin({100, 17}, 13).y, 2);
    EXPECT_EQ(PanelLabelOrigin({100, 17}, 14).y, 2);  // 1.5 rounds to even
    // The path panel's text clears the icon even when blanks are narrow...
    EXPECT_EQ(PanelLabelOrigin({300, 17}, 13, 17, 9).x, 9);
    // ...and keeps the usual two pixels when they are wide enough.
    EXPECT_EQ(PanelLabelOrigin({300, 17}, 13, 17, 18).x, 2);
}

}  // namespace
}  // namespace lumvex

#include "core/chrome/help_texts.h"

namespace lumvex {
namespace {

TEST(HelpTexts, KeyPartsArePaddedToTwentyTwoColumns) {
    // Each of these wide characters takes two columns and ASCII one: 5 + 3 × 2 = 11 for the
    // second.
    EXPECT_EQ(DisplayColumns("方向键"), 6);
    EXPECT_EQ(DisplayColumns("CTRL+鼠标轮"), 11);
    const std::vector<std::string> lines = HotkeyLines();
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[0], "方向键                移动图片");
    EXPECT_EQ(lines[1], "ALT+方向键            图片靠边对齐");
    EXPECT_EQ(lines[11], "CTRL+鼠标轮           放大/缩小图片");
    EXPECT_EQ(lines[12], "SHIFT键               选择模式");
    EXPECT_EQ(lines[17], "CTRL+G                定位图片");
    for (const std::string& l : lines) {
        // The action starts right after column 22.
        size_t cut = l.find_last_of(' ') + 1;
        EXPECT_EQ(DisplayColumns(l.substr(0, cut)), 22) << l;
    }
    // A key already wider than 22 columns gets no blank at all, and the action follows directly.
    EXPECT_EQ(PadKeyLine("a-very-long-key-name-over-22", "x"), "a-very-long-key-name-over-22x");
    EXPECT_EQ(VersionText(1, 0, 1), "版本: 1.0.1");
}

TEST(HelpTexts, BrokenUtf8CountsOneColumnPerByteAndSwallowsNothingAfterIt) {
    EXPECT_EQ(DisplayColumns("\xE6" "AB"), 3) << "a lead byte without its continuation bytes";
    EXPECT_EQ(DisplayColumns("\xE6\x96"), 2) << "cut off at the end";
    // One column for the bad byte and two for the wide character after it, 3 in all, so a bad byte
    // hides nothing that follows.
    EXPECT_EQ(DisplayColumns("\xFF" "键"), 3);
}

}  // namespace
}  // namespace lumvex
