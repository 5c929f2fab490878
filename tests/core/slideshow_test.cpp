/*
 * Drives the slideshow through a fake viewer world: each test builds a World, fills a folder with
 * pictures the fake loader decodes, starts the show with Command::Slideshow and feeds ticks by
 * hand. It then reads the shown position from status panel 0, and the fake timers, menu and button
 * marks, cursor counter and full-screen flag. No real clock runs, so each second of the show is
 * one OnTick call, and the hide-mouse timer fires only when a test calls OnHideMouseTick.
 */
#include <gtest/gtest.h>

#include "core/app/viewer_app.h"
#include "fakes/viewer_world.h"

namespace lumvex {
namespace {

// Full screen and cursor hiding start off, so each test turns on only what it checks; with a
// five-second interval the fifth tick of a run moves to the next picture.
struct World : test::ViewerWorld {
    World() {
        view.client = {784, 492};
        app.Initialize({15, 15});
        app.Load("");
        app.settings().AutoFullScr = false;
        app.settings().AutoHideMouse = false;
        app.settings().PlayInterval = 5;
    }
    // Pictures 1.png .. n.png in C:\pics, the first one open.
    void folder(int n) {
        for (int i = 1; i <= n; ++i) image("C:\\pics\\" + std::to_string(i) + ".png");
        ASSERT_TRUE(browsing().ShellOpenImage({.path = "C:\\pics\\1.png"}));
    }
    void image(const std::string& path) {
        // The file system fake only holds these bytes; whether a file decodes depends on the
        // loader having accepted it, which image() does and a bare addFile does not.
        fs.addFile(path, "\x89PNG\r\n\x1a\n0000000000000000");
        loader.acceptGdiPlus(path, test::MakePicture(40, 30));
    }
    void seconds(int n) {
        // Each OnTick stands for one second, matching the 1000 ms play timer armed at start.
        for (int i = 0; i < n; ++i) slideshow().OnTick();
    }
    // Panel 0 holds the position as index/count, which is how the tests tell which picture is
    // shown.
    std::string shown() const { return view.panels.at(0); }
};

TEST(Slideshow, StartsAndStopsWithItsTimersAndMarks) {
    World w;
    w.app.settings().AutoHideMouse = true;
    w.app.Run(Command::Slideshow);
    EXPECT_TRUE(w.st.SlideShowOn);
    EXPECT_TRUE(w.playTimer.armed);
    EXPECT_EQ(w.playTimer.intervalMs, 1000);
    EXPECT_TRUE(w.hideMouseTimer.armed);
    EXPECT_EQ(w.hideMouseTimer.intervalMs, 3000);
    EXPECT_TRUE(w.view.checked[MenuId::Slideshow]);
    EXPECT_TRUE(w.view.checked[MenuId::ContextSlideshow]);
    EXPECT_TRUE(w.view.buttonChecked[12]);
    // Clicking the button that the start marked as checked stops the show and clears every mark
    // and timer the start set.
    w.app.OnToolbarClick(12);
    EXPECT_FALSE(w.st.SlideShowOn);
    EXPECT_FALSE(w.playTimer.armed);
    EXPECT_FALSE(w.hideMouseTimer.armed);
    EXPECT_FALSE(w.view.checked[MenuId::Slideshow]);
    EXPECT_FALSE(w.view.buttonChecked[12]);
}

TEST(Slideshow, InListOrderEveryIntervalAndWrapping) {
    World w;
    w.folder(3);
    w.app.Run(Command::Slideshow);
    // Four ticks leave the first picture; the fifth completes PlayInterval and moves on.
    w.seconds(4);
    EXPECT_EQ(w.shown(), "1/3");
    w.seconds(1);
    EXPECT_EQ(w.shown(), "2/3");
    w.seconds(5);
    EXPECT_EQ(w.shown(), "3/3");
    w.seconds(5);
    EXPECT_EQ(w.shown(), "1/3") << "after the last comes the first";
    w.app.Run(Command::Slideshow);
    w.seconds(10);
    EXPECT_EQ(w.shown(), "1/3") << "a firing queued before the stop does nothing";
}

TEST(Slideshow, RandomOrderTakesTheWholePartAndAllowsRepeats) {
    struct Case {
        double r;
        int32_t current, count, want;
    } cases[] = {{0.0, 2, 4, 0}, {0.2499, 0, 4, 0}, {0.25, 0, 4, 1}, {0.999, 1, 4, 3},
                 {1.0, 0, 4, 3} /* a source at its edge stays in the list */, {0.5, 2, 5, 2}};
    // Random order takes the whole part of r times count: 0.25 x 4 is exactly 1, 0.2499 x 4 stays
    // 0, and r of 1.0 would give 4, which is kept at count - 1 = 3. The current index plays no
    // part, so {0.5, 2, 5} lands on 2 again.
    for (const Case& c : cases) EXPECT_EQ(NextSlideIndex(true, c.r, c.current, c.count), c.want) << c.r;
    // In list order the next index is current plus one, wrapping from the last (3 of 4) to 0.
    EXPECT_EQ(NextSlideIndex(false, 0.9, 3, 4), 0);
    EXPECT_EQ(NextSlideIndex(false, 0.9, 1, 4), 2);

    World w;
    w.folder(4);
    w.app.settings().RandomPlay = true;
    // The fake random source hands these out in order: 0.5 x 4 and 0.6 x 4 both give index 2,
    // shown as 3/4, then 0.0 gives index 0.
    w.random.values = {0.5, 0.6, 0.0};
    w.app.Run(Command::Slideshow);
    w.seconds(5);
    EXPECT_EQ(w.shown(), "3/4");
    w.seconds(5);
    EXPECT_EQ(w.shown(), "3/4") << "the same picture may come again";
    w.seconds(5);
    EXPECT_EQ(w.shown(), "1/4");
}

TEST(Slideshow, AFailedFileShowsItsFailureAndTheNextComesASecondSooner) {
    World w;
    w.image("C:\\pics\\1.png");
    // Registered with the file system but never accepted by the loader, so its decode fails.
    w.fs.addFile("C:\\pics\\2.png", "\x89PNG\r\n\x1a\n0000000000000000");  // does not decode
    w.image("C:\\pics\\3.png");
    ASSERT_TRUE(w.browsing().ShellOpenImage({.path = "C:\\pics\\1.png"}));
    w.settle();  // the failing neighbour has been tried: the show learns of it at once
    w.app.Run(Command::Slideshow);
    w.seconds(5);
    EXPECT_EQ(w.shown(), "2/3");
    EXPECT_EQ(w.view.panels[5], "文件无效");
    EXPECT_TRUE(w.view.messages.empty()) << "no message box stops the show";
    // After a failed file the tick count restarts at 1 rather than 0, so the next picture comes
    // after four ticks, not five, as the checks below trace.
    EXPECT_EQ(w.slideshow().SlideTicks(), 1);
    w.seconds(3);
    EXPECT_EQ(w.shown(), "2/3");
    w.seconds(1);
    EXPECT_EQ(w.shown(), "3/3");
}

TEST(Slideshow, SuspendedWhileADialogIsUpMinimisedOrAlone) {
    World w;
    w.folder(3);
    w.app.Run(Command::Slideshow);
    // A disabled main window stands for a modal dialog being open.
    w.view.windowEnabled = false;
    w.seconds(10);
    EXPECT_EQ(w.shown(), "1/3") << "a modal dialog holds the show";
    w.view.windowEnabled = true;
    w.view.state = WindowState::Minimized;
    w.seconds(3);
    EXPECT_EQ(w.slideshow().SlideTicks(), 0) << "minimised seconds do not count";
    w.view.state = WindowState::Normal;
    // Neither the held nor the minimised ticks counted, so five fresh ticks are needed to reach
    // the second picture.
    w.seconds(5);
    EXPECT_EQ(w.shown(), "2/3");

    World one;
    one.folder(1);
    one.app.Run(Command::Slideshow);
    // With one picture there is nothing to move to, yet the show stays on.
    one.seconds(20);
    EXPECT_EQ(one.shown(), "1/1");
    EXPECT_TRUE(one.st.SlideShowOn);
}

TEST(Slideshow, ActivityCountsFromZeroAgainAndShowsTheCursor) {
    World w;
    w.folder(3);
    w.app.settings().AutoHideMouse = true;
    w.app.Run(Command::Slideshow);
    // The position at the moment of hiding is what later mouse moves are compared with.
    w.view.cursor_ = {300, 200};
    w.slideshow().OnHideMouseTick();
    EXPECT_TRUE(w.slideshow().CursorHidden());
    EXPECT_EQ(w.view.cursorCounter, -1);
    w.seconds(4);
    HookEvent still;
    still.kind = HookEvent::Kind::MouseMove;
    w.input().OnHookMessage(still);  // the cursor where it was hidden: no activity
    EXPECT_EQ(w.slideshow().SlideTicks(), 4);
    EXPECT_TRUE(w.slideshow().CursorHidden());
    const int arms = w.hideMouseTimer.arms;
    w.view.cursor_ = {301, 200};
    // One pixel away counts as activity: the slide count goes back to 0, the cursor returns and
    // the hide timer is armed again.
    w.input().OnHookMessage(still);
    EXPECT_EQ(w.slideshow().SlideTicks(), 0);
    EXPECT_FALSE(w.slideshow().CursorHidden());
    EXPECT_EQ(w.view.cursorCounter, 0);
    EXPECT_EQ(w.hideMouseTimer.arms, arms + 1) << "the three seconds begin anew";
    w.seconds(4);
    HookEvent key;
    key.kind = HookEvent::Kind::KeyDown;
    // A key press also restarts the count, so four more ticks (eight since the show began) still
    // leave 1/3.
    w.input().OnHookMessage(key);
    w.seconds(4);
    EXPECT_EQ(w.shown(), "1/3");
}

TEST(Slideshow, SwitchingCursorHidingDuringTheShow) {
    World w;
    w.folder(2);
    w.app.settings().AutoHideMouse = true;
    w.slideshow().OnAutoHideMouseChanged();
    EXPECT_FALSE(w.hideMouseTimer.armed) << "no show, no hiding";
    w.app.Run(Command::Slideshow);
    w.slideshow().OnHideMouseTick();
    ASSERT_TRUE(w.slideshow().CursorHidden());
    w.app.settings().AutoHideMouse = false;
    // Turning hiding off mid-show disarms the timer and gives the hidden cursor back, leaving the
    // counter at 0.
    w.slideshow().OnAutoHideMouseChanged();
    EXPECT_FALSE(w.hideMouseTimer.armed);
    EXPECT_FALSE(w.slideshow().CursorHidden());
    EXPECT_EQ(w.view.cursorCounter, 0);
    w.app.settings().AutoHideMouse = true;
    w.slideshow().OnAutoHideMouseChanged();
    EXPECT_TRUE(w.hideMouseTimer.armed);
}

TEST(Slideshow, CursorCounterIsTurnedOnlyAsFarAsNeededAndWithinBounds) {
    struct Case {
        int start;
        int afterHide, afterShow, calls;
    } cases[] = {
        {0, -1, 0, 2},      // the usual case: one step each way
        {3, -1, 0, 5},      // another program raised it: down past zero, up to zero
        {-2, -3, 0, 4},     // already hidden by someone else: still ours to give back
        {1000, 936, 937, 65},  // a counter that never turns is left after a bounded loop
    };
    for (const Case& c : cases) {
        World w;
        w.folder(2);
        w.app.settings().AutoHideMouse = true;
        // Hiding calls the counter until it is below 0, showing until it is back at 0 or above.
        // From 3, four calls hide to -1 and one shows, five in all; from -2, one call hides to -3
        // and three show back to 0; from 1000, hiding stops after 64 calls at 936 and one call
        // leaves 937.
        w.view.cursorCounter = c.start;
        w.app.Run(Command::Slideshow);
        w.slideshow().OnHideMouseTick();
        EXPECT_EQ(w.view.cursorCounter, c.afterHide) << c.start;
        w.slideshow().OnHideMouseTick();  // hidden already: nothing
        w.app.Run(Command::Slideshow);  // stopping shows what the viewer hid
        EXPECT_EQ(w.view.cursorCounter, c.afterShow) << c.start;
        EXPECT_EQ(w.view.cursorCalls, c.calls) << c.start;
        w.slideshow().HideCursor(false);  // not hidden by the viewer: nothing
        EXPECT_EQ(w.view.cursorCalls, c.calls) << c.start;
    }
}

TEST(Slideshow, LeavesFullScreenOnlyWhenThisShowEnteredIt) {
    struct Case {
        bool fullBefore;
        int togglesDuring;  // full screen switched by hand while the show runs
        bool fullAfter;
    } cases[] = {
        {false, 0, false}, {true, 0, true}, {false, 1, false}, {true, 1, false},
        // Left the show's full screen, then entered one by hand: that one is the user's.
        {false, 2, true}, {true, 2, true}, {false, 3, false},
    };
    // Stopping leaves full screen only when the full screen the show entered is still on. From
    // windowed with two toggles, the show's one was left and the user's own is kept; with three it
    // ends windowed; when already full, the show enters nothing, so one toggle leaves it off.
    for (const Case& c : cases) {
        World w;
        w.folder(2);
        w.app.settings().AutoFullScr = true;
        if (c.fullBefore) w.app.Run(Command::FullScreen);
        w.app.Run(Command::Slideshow);
        EXPECT_TRUE(w.st.FullScreenOn);
        for (int i = 0; i < c.togglesDuring; ++i) w.app.Run(Command::FullScreen);
        w.app.Run(Command::Slideshow);
        EXPECT_EQ(w.st.FullScreenOn, c.fullAfter) << c.fullBefore << c.togglesDuring;
        EXPECT_FALSE(w.st.SlideShowOn);
    }
    // A stop queued while full screen comes on finds the show complete.
    World w;
    w.folder(2);
    w.app.settings().AutoFullScr = true;
    // onPendingEvents runs while the viewer processes pending events, here during the switch to
    // full screen, so a second Slideshow command arrives before the start has finished.
    w.view.onPendingEvents = [&] { w.app.Run(Command::Slideshow); };
    w.app.Run(Command::Slideshow);
    EXPECT_FALSE(w.st.SlideShowOn);
    EXPECT_FALSE(w.st.FullScreenOn);
    EXPECT_FALSE(w.playTimer.armed);
}

}  // namespace
}  // namespace lumvex
