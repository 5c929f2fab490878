/*
 * Tests the options dialog against the app's settings through a fake viewer world. The first tests
 * cover the interval helpers: one shows a number of seconds in the largest whole unit, one checks
 * typed text against the chosen unit's range, and one converts accepted text back to seconds. The
 * rest run the whole dialog. Each run fills OptionsValues from Settings, and optionsDialog.okTries
 * supplies one edit per OK press. A refused OK adds its message to refusals and the next try is
 * made; when the tries run out, the dialog is left with Cancel. An accepted OK applies its values
 * to Settings and the view at once, and QueryUnload writes them to the INI file at kIni.
 */
#include <gtest/gtest.h>

#include "core/app/paths.h"
#include "core/app/viewer_app.h"
#include "core/config/options.h"
#include "core/util/text.h"
#include "fakes/viewer_world.h"

namespace lumvex {
namespace {

// The settings file the fake INI store is keyed by; tests read keys back from it after
// QueryUnload.
const std::string kIni = "C:\\Users\\me\\AppData\\Roaming\\Lumvex\\Set.ini";

struct World : test::PlacedViewerWorld {
    World() : PlacedViewerWorld({100, 80, 800, 550}) {}
    // Registers the bytes with the fake file system and makes the loader accept the path as a
    // 40×30 picture. The default bytes begin with the PNG signature.
    void image(const std::string& path, const std::string& bytes = "\x89PNG\r\n\x1a\n0000000000000000") {
        fs.addFile(path, bytes);
        loader.acceptGdiPlus(path, test::MakePicture(40, 30));
    }
    // OK pressed after `edit`.
    void ok(std::function<void(OptionsValues&)> edit) {
        // A single try: if that OK is refused, no tries remain and the dialog ends with Cancel, so
        // nothing is stored.
        optionsDialog.okTries = {std::move(edit)};
        app.Run(Command::Options);
    }
};

// Units are 0 seconds, 1 minutes and 2 hours. The count is truncated, not rounded: 90 s gives 1
// minute, 3599 s gives 59 minutes and 5399 s gives 1 hour. 360000 s gives 100 hours even though
// the hour range stops at 99.
TEST(Options, IntervalIsShownInTheLargestWholeUnit) {
    struct Case {
        int32_t seconds;
        IntervalInUnit shown;
    } cases[] = {
        {5, {5, 0}},   {59, {59, 0}},  {60, {1, 1}},      {90, {1, 1}},        {3599, {59, 1}},
        {3600, {1, 2}}, {7200, {2, 2}}, {5399, {1, 2}},   {356400, {99, 2}},   {360000, {100, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(ShowInterval(c.seconds), c.shown) << c.seconds;
}

// CheckInterval returns an empty string when the text is accepted and the unit's range message
// when it is not. IntervalSeconds scales the accepted number by the unit, so 59 minutes is 3540
// and 99 hours is 356400.
TEST(Options, IntervalRangesPerUnitAndTheStoredSeconds) {
    const std::string sec = "值在5 - 59之间", min = "值在1 - 59之间", hour = "值在1 - 99之间";
    struct Case {
        std::string text;
        int unit;
        std::string message;  // empty: accepted
        int32_t stored;
    } cases[] = {
        {"4", 0, sec, 0},   {"5", 0, "", 5},       {"59", 0, "", 59},   {"60", 0, sec, 0},
        {"0", 1, min, 0},   {"1", 1, "", 60},      {"59", 1, "", 3540}, {"60", 1, min, 0},
        {"0", 2, hour, 0},  {"99", 2, "", 356400}, {"100", 2, hour, 0},
        // Read as the leading number: blank is 0, trailing text is ignored, no number is 0.
        {"", 0, sec, 0},    {"", 1, min, 0},       {"", 2, hour, 0},    {"7x", 0, "", 7},
        {"x7", 0, sec, 0},  {" 9", 0, "", 9},      {"-5", 1, min, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckInterval(c.text, c.unit), c.message) << c.text << " unit " << c.unit;
        // Stored seconds are only defined for accepted text, so refused cases skip that check.
        if (c.message.empty()) {
            EXPECT_EQ(IntervalSeconds(c.text, c.unit), c.stored) << c.text;
        }
    }
}

// PlayInterval 7200 is shown as "2" in unit 2 (hours), and RandomPlay true becomes playType 1.
// Toolbar button 13 and the Options menu item both open the dialog, and runs counts both.
TEST(Options, TheDialogIsFilledFromTheSettings) {
    World w;
    Settings& s = w.app.settings();
    s.AlwaysOnTop = true;
    s.PlayGIF = false;
    s.ListRecent = false;
    s.ListFullPath = true;
    s.SaveSize = false;
    s.Browse = 1;
    s.BackColor = 2;
    s.PlayInterval = 7200;
    s.RandomPlay = true;
    s.AutoHideMouse = false;
    s.AutoFullScr = true;
    w.app.OnToolbarClick(13);
    ASSERT_EQ(w.optionsDialog.runs, 1);
    const OptionsValues& v = *w.optionsDialog.shown;
    EXPECT_TRUE(v.alwaysOnTop);
    EXPECT_FALSE(v.playGif);
    EXPECT_FALSE(v.listRecent);
    EXPECT_TRUE(v.listFullPath);
    EXPECT_FALSE(v.saveSize);
    EXPECT_EQ(v.browse, 1);
    EXPECT_EQ(v.backColor, 2);
    EXPECT_EQ(v.interval, "2");
    EXPECT_EQ(v.intervalUnit, 2);
    EXPECT_EQ(v.playType, 1);
    EXPECT_FALSE(v.autoHideMouse);
    EXPECT_TRUE(v.autoFullScr);
    EXPECT_TRUE(w.optionsDialog.topMost) << "topmost exactly when the window is";
    EXPECT_TRUE(w.app.OnCommand(MenuId::Options));
    EXPECT_EQ(w.optionsDialog.runs, 2);
}

// A stored value is written back unchanged unless the text or the unit was edited. A changed unit
// recomputes from the shown text: "1" in hours gives 3600, while "1" in seconds is below 5 and
// refused. "100 " differs from the shown "100", so it is checked, read as 100 and refused.
TEST(Options, AnIntervalLeftAsShownIsKeptAsStored) {
    // The box shows the largest whole unit, so a stored interval may not be what it shows
    // (90 s is "1" minute) or lie outside the unit's range (360000 s is "100" hours).
    struct Case {
        int32_t stored;
        std::string shownText;
        int shownUnit;
        std::function<void(OptionsValues&)> edit;
        std::vector<std::string> refusals;
        int32_t after;
    } cases[] = {
        {90, "1", 1, [](OptionsValues&) {}, {}, 90},
        {360000, "100", 2, [](OptionsValues&) {}, {}, 360000},
        {5399, "1", 2, [](OptionsValues&) {}, {}, 5399},
        // Typed or switched by the user: checked and stored from the box.
        {90, "1", 1, [](OptionsValues& v) { v.interval = "2"; }, {}, 120},
        {90, "1", 1, [](OptionsValues& v) { v.intervalUnit = 2; }, {}, 3600},
        {90, "1", 1, [](OptionsValues& v) { v.intervalUnit = 0; }, {"值在5 - 59之间"}, 90},
        {360000, "100", 2, [](OptionsValues& v) { v.interval = "100 "; }, {"值在1 - 99之间"}, 360000},
    };
    for (const Case& c : cases) {
        World w;
        w.app.settings().PlayInterval = c.stored;
        // Each OK also changes the background, which is applied exactly when OK is accepted.
        w.ok([&c](OptionsValues& v) { c.edit(v), v.backColor = 1; });
        EXPECT_EQ(w.optionsDialog.shown->interval, c.shownText) << c.stored;
        EXPECT_EQ(w.optionsDialog.shown->intervalUnit, c.shownUnit) << c.stored;
        EXPECT_EQ(w.optionsDialog.refusals, c.refusals) << c.stored;
        EXPECT_EQ(w.app.settings().PlayInterval, c.after) << c.stored;
        // A refused OK leaves the single try used up, so the dialog cancels and the background
        // change is lost together with the interval.
        EXPECT_EQ(w.app.settings().BackColor, c.refusals.empty() ? 1 : 0) << c.stored;
        w.app.QueryUnload();
        // After QueryUnload, the Slide section holds whichever interval ended up in Settings.
        EXPECT_EQ(w.ini.read(kIni, "Slide", "PlayInterval"), std::to_string(c.after)) << c.stored;
    }
}

// Edits build on the same values: the second try blanks only the text, so the unit is still
// seconds and the seconds message repeats. All three OKs are refused and the run ends with Cancel,
// so the backColor edit from the first try is never applied.
TEST(Options, ARefusedIntervalStoresNothingUntilCorrected) {
    World w;
    const Settings before = w.app.settings();
    w.optionsDialog.okTries = {
        [](OptionsValues& v) { v.interval = "4", v.intervalUnit = 0, v.backColor = 1; },
        [](OptionsValues& v) { v.interval = ""; },
        [](OptionsValues& v) { v.interval = "0", v.intervalUnit = 1; },
    };
    w.app.Run(Command::Options);
    EXPECT_EQ(w.optionsDialog.refusals, (std::vector<std::string>{"值在5 - 59之间", "值在5 - 59之间", "值在1 - 59之间"}));
    EXPECT_EQ(w.app.settings().BackColor, before.BackColor) << "the dialog was left with Cancel";
    EXPECT_EQ(w.app.settings().PlayInterval, before.PlayInterval);

    // The second run ends in an accepted OK: 12 in unit 2 gives 12 × 3600 = 43200 s, and
    // background 1 is applied with it.
    w.optionsDialog.okTries.push_back([](OptionsValues& v) { v.interval = "12", v.intervalUnit = 2; });
    w.app.Run(Command::Options);
    EXPECT_EQ(w.app.settings().PlayInterval, 12 * 3600);
    EXPECT_EQ(w.app.settings().BackColor, 1);
}

// An empty okTries means no OK is ever pressed. Settings, background, recent captions and topmost
// must all be unchanged, even after QueryUnload writes the settings out.
TEST(Options, CancelChangesNothing) {
    World w;
    w.image("C:\\pics\\1.png");
    ASSERT_TRUE(w.browsing().ShellOpenImage({.path = "C:\\pics\\1.png"}));
    const Settings before = w.app.settings();
    const auto files = w.view.recentFileCaptions;
    const uint32_t background = w.view.background;
    w.optionsDialog.okTries = {};  // the edits are made, then Cancel
    w.app.Run(Command::Options);
    w.app.QueryUnload();
    const Settings& s = w.app.settings();
    EXPECT_EQ(s.AlwaysOnTop, before.AlwaysOnTop);
    EXPECT_EQ(s.ListRecent, before.ListRecent);
    EXPECT_EQ(s.PlayInterval, before.PlayInterval);
    EXPECT_EQ(s.Browse, before.Browse);
    EXPECT_EQ(w.view.background, background);
    EXPECT_EQ(w.view.recentFileCaptions, files);
    EXPECT_FALSE(w.view.topMost);
}

// A GIF that the fake decoder can parse is opened so that an animation is running. A slideshow
// with AutoHideMouse arms the cursor timer. One OK must then stop both, and the other settings
// must change in the same step.
TEST(Options, OkAppliesEveryVisibleSettingAtOnce) {
    World w;
    w.image("C:\\pics\\a.gif", "GIF89a0000000000");
    w.gif.parsable.insert(FoldCase("C:\\pics\\a.gif"));
    ASSERT_TRUE(w.browsing().ShellOpenImage({.path = "C:\\pics\\a.gif"}));
    ASSERT_TRUE(w.gif.animate);
    w.app.settings().AutoHideMouse = true;
    w.app.Run(Command::Slideshow);
    ASSERT_TRUE(w.hideMouseTimer.armed);
    w.ok([](OptionsValues& v) {
        v.alwaysOnTop = true;
        v.backColor = 1;
        v.playGif = false;
        v.autoHideMouse = false;
        v.saveSize = false;
        v.playType = 1;
        v.autoFullScr = false;
    });
    const Settings& s = w.app.settings();
    EXPECT_TRUE(s.AlwaysOnTop);
    EXPECT_TRUE(w.view.onTopChecked) << "置顶 marked at once";
    EXPECT_EQ(w.view.background, BackColorRgb(1));
    EXPECT_FALSE(w.gif.animate) << "the running animation stops";
    EXPECT_FALSE(w.hideMouseTimer.armed) << "the show stops hiding the cursor";
    EXPECT_FALSE(s.SaveSize);
    // playType 1 is stored as RandomPlay true.
    EXPECT_TRUE(s.RandomPlay);
    EXPECT_FALSE(s.AutoFullScr);
    EXPECT_FALSE(s.PlayGIF);
    w.app.Run(Command::Slideshow);

    // Turning playGif back on restarts the animation of the GIF that is still shown.
    w.ok([](OptionsValues& v) { v.playGif = true; });
    EXPECT_TRUE(w.gif.animate) << "and starts again";
}

// Outside full screen, the setting sets the window's topmost state directly. Full screen keeps the
// window topmost whatever the setting says.
TEST(Options, AlwaysOnTopOutsideAndInsideFullScreen) {
    World w;
    w.ok([](OptionsValues& v) { v.alwaysOnTop = true; });
    EXPECT_TRUE(w.view.topMost);
    w.ok([](OptionsValues& v) { v.alwaysOnTop = false; });
    EXPECT_FALSE(w.view.topMost);
    EXPECT_FALSE(w.view.onTopChecked);

    // Full screen stays topmost; only the setting and its mark change, and leaving applies them.
    w.app.Run(Command::FullScreen);
    ASSERT_TRUE(w.view.topMost);
    w.ok([](OptionsValues& v) { v.alwaysOnTop = true; });
    EXPECT_TRUE(w.app.settings().AlwaysOnTop);
    EXPECT_TRUE(w.view.onTopChecked);
    w.ok([](OptionsValues& v) { v.alwaysOnTop = false; });
    // The setting was switched off during full screen, so the window stays topmost until full
    // screen is left.
    EXPECT_TRUE(w.view.topMost);
    EXPECT_FALSE(w.view.onTopChecked);
    w.app.Run(Command::FullScreen);
    EXPECT_FALSE(w.view.topMost);
}

// Changing the browse mode from 1 to 0 empties ListFolder. Saving mode 1 again leaves the built
// list in place.
TEST(Options, BrowseModeBackToRebuildingEmptiesTheListFolder) {
    World w;
    w.app.settings().Browse = 1;
    for (const char* p : {"C:\\pics\\1.png", "C:\\pics\\2.png"}) w.image(p);
    ASSERT_TRUE(w.browsing().ShellOpenImage({.path = "C:\\pics\\1.png"}));
    ASSERT_EQ(w.st.ListFolder, "C:\\pics");
    w.ok([](OptionsValues& v) { v.browse = 1; });
    EXPECT_EQ(w.st.ListFolder, "C:\\pics") << "unchanged mode: the list stays";
    w.ok([](OptionsValues& v) { v.browse = 0; });
    EXPECT_EQ(w.app.settings().Browse, 0);
    EXPECT_EQ(w.st.ListFolder, "");
    // The next open of a file of the same folder builds the list again.
    w.image("C:\\pics\\3.png");
    ASSERT_TRUE(w.browsing().ShellOpenImage({.path = "C:\\pics\\3.png"}));
    // The list is rebuilt from the folder, so all three images count, including 3.png, which was
    // added after the first list was built.
    EXPECT_EQ(w.st.ImageList.size(), 3u);
}

}  // namespace
}  // namespace lumvex
