#include <gtest/gtest.h>

#include "core/gif/gif_animation.h"
#include "core/gif/gif_properties.h"
#include "fakes/gif_control_fakes.h"
#include "gif_fixtures.h"

namespace lumvex {
namespace {

using namespace test::gif;

// Records the events as text, and optionally acts inside a handler as a host may.
struct Events : GifAnimationEvents {
    void AnimationLoopExpired() override { log.push_back("expired"); }
    void AnimationProgress(int32_t f) override {
        log.push_back(std::to_string(f));
        if (onProgress) onProgress(f);
    }
    void AnimationLoopComplete(int32_t n) override {
        log.push_back("complete " + std::to_string(n));
        if (onComplete) onComplete(n);
    }
    std::vector<std::string> log;
    std::function<void(int32_t)> onProgress, onComplete;
};

struct World : test::GifControlWorld {
    Events events;
    std::vector<double> drawnAt;  // when each tick that drew a frame fired

    World() {
        control.setEvents(&events);
        control.setBackColor(0x00FFFFFF);
    }
    bool fire() {
        return timer.fire([this] {
            const size_t before = events.log.size();
            const double firedAt = clock.now;
            control.Tick();
            if (events.log.size() > before && std::isdigit(static_cast<unsigned char>(events.log.back()[0])))
                drawnAt.push_back(firedAt);
        });
    }
    void fire(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(fire()) << "tick " << i;
    }
    // Every drawing step from now on costs `ms` of the fake clock.
    void drawingTakes(double ms) {
        surface.onDraw = [this, ms] { clock.now += ms; };
    }
};

// Three 8 x 6 frames on an 8 x 6 screen with the given disposal methods and delays (1/100 s).
Bytes threeFrames(int d1 = 0, int d2 = 0, int d3 = 0, uint32_t cs1 = 10, uint32_t cs2 = 10, uint32_t cs3 = 10,
                  Bytes loop = looping(0)) {
    return concat({header(), loop, gce(d1, cs1), image(0, 0, 8, 6), gce(d2, cs2, 1), image(2, 1, 4, 3),
                   gce(d3, cs3), image(1, 1, 2, 2), trailer()});
}

TEST(GifAnimation, StartsOnlyWithTwoOrMoreFramesAndDrawsTheFirstAfterAMillisecond) {
    World w;
    w.control.setAnimate(true);  // nothing loaded
    EXPECT_FALSE(w.control.Animate());
    ASSERT_TRUE(w.load(concat({header(), gce(), image(), trailer()})));
    w.control.setAnimate(true);  // a single frame does not animate
    EXPECT_FALSE(w.control.Animate());
    EXPECT_FALSE(w.timer.armed());

    ASSERT_TRUE(w.load(threeFrames()));
    w.control.setAnimate(true);
    EXPECT_TRUE(w.control.Animate());
    EXPECT_EQ(w.timer.armedMs, 1);
    EXPECT_EQ(w.control.animation().CurFrame(), 0);
    w.fire(1);
    EXPECT_EQ(w.events.log, (std::vector<std::string>{"1"}));
    EXPECT_EQ(w.drawnAt, (std::vector<double>{1001}));
}

TEST(GifAnimation, EachTickDisposesDrawsRefreshesAndReports) {
    World w;
    // Frame 1 restores to background, frame 2 to previous, frame 3 keeps.
    ASSERT_TRUE(w.load(threeFrames(2, 3, 1)));
    w.control.setAnimate(true);
    w.surface.log.clear();
    w.fire(4);
    EXPECT_EQ(w.surface.log, (std::vector<std::string>{
                                 // first tick of the run: the whole area cleared
                                 "fill 0,0 8x6 #FFFFFF", "invalidate 0,0 8x6",
                                 "save 0,0 8x6", "draw plain 0,0 8x6", "invalidate 0,0 8x6 erase",
                                 // frame 1 goes back to the background
                                 "fill 0,0 8x6 #FFFFFF", "invalidate 0,0 8x6",
                                 "save 2,1 4x3", "draw plain 2,1 4x3", "invalidate 2,1 4x3 erase",
                                 // frame 2 puts back what it covered
                                 "restore 2,1 4x3", "invalidate 2,1 4x3",
                                 "save 1,1 2x2", "draw plain 1,1 2x2", "invalidate 1,1 2x2 erase",
                                 // the pass is over: the last frame is not disposed, all is cleared
                                 "fill 0,0 8x6 #FFFFFF", "invalidate 0,0 8x6",
                                 "save 0,0 8x6", "draw plain 0,0 8x6", "invalidate 0,0 8x6 erase",
                             }));
    EXPECT_EQ(w.events.log, (std::vector<std::string>{"1", "2", "3", "1"}));
}

TEST(GifAnimation, ACustomBackgroundIsRestoredAndTheCompositionShown) {
    World w;
    ASSERT_TRUE(w.load(threeFrames(2)));
    w.surface.customBackground = true;
    w.control.setAnimate(true);
    w.fire(1);
    w.surface.log.clear();
    w.fire(1);
    EXPECT_EQ(w.surface.log, (std::vector<std::string>{
                                 "background-copy 0,0 8x6", "invalidate 0,0 8x6",  // disposal 2
                                 "draw plain 2,1 4x3", "present", "invalidate 2,1 4x3 erase",
                             }));
}

TEST(GifAnimation, ALoopCountOfTwoPlaysTwiceAndStopsOnItsLastFrame) {
    World w;
    ASSERT_TRUE(w.load(threeFrames(2, 2, 2, 10, 10, 10, looping(2))));
    w.control.setAnimate(true);
    EXPECT_EQ(w.control.animation().LoopsLeft(), 2);
    while (w.fire()) {
    }
    EXPECT_EQ(w.events.log, (std::vector<std::string>{"1", "2", "3", "complete 1", "1", "2", "3", "expired"}));
    EXPECT_FALSE(w.control.Animate());
    EXPECT_FALSE(w.timer.armed());
    // The expiring tick neither disposed of frame 3 nor cleared: it stays on screen.
    EXPECT_EQ(w.surface.log.back(), "invalidate 1,1 2x2 erase");
}

TEST(GifAnimation, EndlessLimitsNeverStopOrCountPasses) {
    for (int16_t limit : {int16_t{0}, int16_t{-1}}) {
        World w;
        ASSERT_TRUE(w.load(threeFrames(0, 0, 0, 10, 10, 10, looping(5))));
        w.control.setGifMaxLoops(limit);
        w.control.setAnimate(true);
        w.fire(3 * 20);
        EXPECT_TRUE(w.control.Animate()) << limit;
        for (const std::string& e : w.events.log) ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(e[0]))) << e;
    }
}

TEST(GifAnimation, LoopLimitAssignmentTakesEffectForTheRunInProgress) {
    struct Case {
        int16_t value, stored;
    } cases[] = {{-5, 1}, {-2, 1}, {-1, -1}, {0, 0}, {3, 3}};
    for (const Case& c : cases) {
        World w;
        ASSERT_TRUE(w.load(threeFrames()));
        w.control.setAnimate(true);
        w.control.setGifMaxLoops(c.value);
        EXPECT_EQ(w.control.gifMaxLoops(), c.stored) << c.value;
        EXPECT_EQ(w.control.animation().LoopsLeft(), c.stored) << c.value;
    }
    // Endless run given one more pass end: it stops at the end of the current pass.
    World w;
    ASSERT_TRUE(w.load(threeFrames()));
    w.control.setAnimate(true);
    w.fire(2);
    w.control.setGifMaxLoops(1);
    while (w.fire()) {
    }
    EXPECT_EQ(w.events.log, (std::vector<std::string>{"1", "2", "3", "expired"}));
}

TEST(GifAnimation, FramesStayForTheirDelayButNeverBelowTheMinimum) {
    World w;
    // Delays 0, 100 and 20 ms with the default minimum of 50.
    ASSERT_TRUE(w.load(threeFrames(0, 0, 0, 0, 10, 2)));
    EXPECT_EQ(w.control.reader().gifAnimationTime(), 200);
    w.control.setAnimate(true);
    w.fire(4);
    EXPECT_EQ(w.timer.arms, (std::vector<int32_t>{1, 50, 100, 50, 50}));
    w.control.setGifMinFrameDelay(3);
    EXPECT_EQ(w.control.gifMinFrameDelay(), 5);
}

TEST(GifAnimation, PausingHalvesTheIntervalPlusOne) {
    struct Case {
        int16_t delayMs;
        int32_t paused;
    } cases[] = {{100, 51}, {101, 52}, {50, 26}, {60, 31}};
    for (const Case& c : cases) {
        World w;
        ASSERT_TRUE(w.load(threeFrames()));
        w.control.reader().Frame(1)->setFrameDelay(c.delayMs);
        w.control.setAnimate(true);
        w.fire(1);
        ASSERT_EQ(w.control.animation().interval(), c.delayMs);
        w.control.PauseAnimation(false);
        EXPECT_FALSE(w.timer.armed());
        EXPECT_TRUE(w.control.Animate());  // a paused animation still runs
        EXPECT_EQ(w.control.animation().interval(), c.paused) << c.delayMs;
        w.clock.now += 5000;  // however long the pause
        w.control.PauseAnimation(true);
        EXPECT_EQ(w.timer.armedMs, c.paused) << c.delayMs;
    }
    World w;  // not running: nothing
    ASSERT_TRUE(w.load(threeFrames()));
    w.control.PauseAnimation(false);
    EXPECT_FALSE(w.control.animation().paused());
}

// The mended timing: a frame's decode and draw time does not add to its delay.
TEST(GifAnimation, DrawingTimeDoesNotStretchThePass) {
    World w;
    ASSERT_TRUE(w.load(threeFrames(0, 0, 0, 10, 20, 30)));  // 100, 200, 300 ms
    w.drawingTakes(30);
    w.control.setAnimate(true);
    w.fire(7);
    // Frame k is drawn on schedule, whatever the 30 ms of drawing; a pass lasts 600 ms.
    EXPECT_EQ(w.drawnAt, (std::vector<double>{1001, 1101, 1301, 1601, 1701, 1901, 2201}));
    EXPECT_EQ(w.timer.arms, (std::vector<int32_t>{1, 70, 170, 270, 70, 170, 270, 70}));
}

TEST(GifAnimation, ASlowMachineDrawsEveryFrameWithoutRacing) {
    World w;
    ASSERT_TRUE(w.load(threeFrames()));  // 100 ms each
    w.drawingTakes(250);                 // far too slow for the GIF
    w.control.setAnimate(true);
    w.fire(7);
    // No frame is skipped, and each follows the last after the shortest wait.
    EXPECT_EQ(w.events.log, (std::vector<std::string>{"1", "2", "3", "1", "2", "3", "1"}));
    for (size_t i = 1; i < w.timer.arms.size(); ++i) EXPECT_EQ(w.timer.arms[i], GifAnimation::kMinArmMs) << i;
    // Fallen behind by more than a frame, the schedule starts again from the tick's time
    // instead of keeping a debt to catch up later.
    EXPECT_EQ(w.control.animation().dueMs(), w.drawnAt.back() + 100);

    // Once drawing is fast again, frames are on time at once: no burst to pay the debt.
    w.drawingTakes(0);
    w.fire(4);
    const std::vector<double> tail(w.drawnAt.end() - 4, w.drawnAt.end());
    EXPECT_EQ(tail[2] - tail[1], 100);
    EXPECT_EQ(tail[3] - tail[2], 100);
}

TEST(GifAnimation, ALittleLatenessIsMadeUpOnTheNextFrame) {
    World w;
    ASSERT_TRUE(w.load(threeFrames()));  // 100 ms each
    w.control.setAnimate(true);
    w.fire(1);                 // frame 1 at 1001, frame 2 due at 1101
    w.timer.armedAt += 40;     // the timer fires 40 ms late (a busy message queue)
    w.fire(1);                 // frame 2 at 1141
    EXPECT_EQ(w.timer.armedMs, 60);  // frame 3 still due at 1201
    w.fire(1);
    EXPECT_EQ(w.drawnAt, (std::vector<double>{1001, 1141, 1201}));
}

TEST(GifAnimation, APauseResumesFromNow) {
    World w;
    ASSERT_TRUE(w.load(threeFrames()));  // 100 ms each
    w.control.setAnimate(true);
    w.fire(1);                 // frame 1 at 1001
    w.clock.now = 1030;
    w.control.PauseAnimation(false);
    w.clock.now = 9000;
    w.control.PauseAnimation(true);  // 51 ms left of frame 1, counted from now
    w.fire(2);
    EXPECT_EQ(w.drawnAt, (std::vector<double>{1001, 9051, 9151}));
}

TEST(GifAnimation, HandlersMayStopRestartOrPauseInsideATick) {
    {
        World w;  // stopped from AnimationProgress: the tick does not arm again
        ASSERT_TRUE(w.load(threeFrames()));
        w.events.onProgress = [&](int32_t f) {
            if (f == 2) w.control.setAnimate(false);
        };
        w.control.setAnimate(true);
        w.fire(2);
        EXPECT_FALSE(w.timer.armed());
        EXPECT_FALSE(w.control.Animate());
    }
    {
        World w;  // paused from AnimationProgress: stays paused until resumed
        ASSERT_TRUE(w.load(threeFrames()));
        w.events.onProgress = [&](int32_t f) {
            if (f == 1) w.control.PauseAnimation(false);
        };
        w.control.setAnimate(true);
        w.fire(1);
        EXPECT_FALSE(w.timer.armed());
        EXPECT_EQ(w.control.animation().interval(), 51);
        w.control.PauseAnimation(true);
        EXPECT_EQ(w.timer.armedMs, 51);
    }
    {
        World w;  // restarted from AnimationLoopComplete: the new run begins after 1 ms
        ASSERT_TRUE(w.load(threeFrames(0, 0, 0, 10, 10, 10, looping(3))));
        w.events.onComplete = [&](int32_t) { w.control.setAnimate(true); };
        w.control.setAnimate(true);
        w.fire(4);
        EXPECT_EQ(w.timer.armedMs, 1);
        EXPECT_EQ(w.control.animation().LoopsLeft(), 3);
        w.fire(1);
        EXPECT_EQ(w.events.log, (std::vector<std::string>{"1", "2", "3", "complete 2", "1"}));
    }
}

TEST(GifAnimation, StaleFiringsAreIgnored) {
    World w;
    ASSERT_TRUE(w.load(threeFrames()));
    w.control.setAnimate(true);
    w.fire(1);
    w.control.setAnimate(false);
    w.control.Tick();  // queued before the stop
    w.control.setAnimate(true);
    w.control.PauseAnimation(false);
    w.control.Tick();  // queued before the pause
    EXPECT_EQ(w.events.log, (std::vector<std::string>{"1"}));
}

TEST(GifAnimation, UnloadingOrLoadingAnotherGifStops) {
    World w;
    ASSERT_TRUE(w.load(threeFrames()));
    w.control.setAnimate(true);
    w.fire(2);
    w.control.UnloadGIF();
    EXPECT_FALSE(w.control.Animate());
    EXPECT_FALSE(w.timer.armed());
    EXPECT_FALSE(w.fire());

    ASSERT_TRUE(w.load(threeFrames()));
    w.control.setAnimate(true);
    w.files.add("C:\\b.gif", threeFrames());
    ASSERT_TRUE(w.control.LoadGIF("C:\\b.gif"));
    EXPECT_FALSE(w.control.Animate());
    // A load that fails leaves the running animation alone.
    w.control.setAnimate(true);
    EXPECT_FALSE(w.control.LoadGIF("C:\\missing.gif"));
    EXPECT_TRUE(w.control.Animate());
}

TEST(GifAnimation, InADesignerARunIsTenPassesAndAStopShowsFrameOne) {
    World w;
    ASSERT_TRUE(w.load(threeFrames()));
    w.control.setInDesigner(true);
    w.control.setAnimate(true);
    EXPECT_EQ(w.control.animation().LoopsLeft(), 10);
    w.fire(2);
    w.surface.log.clear();
    w.control.setAnimate(false);
    EXPECT_EQ(w.surface.only("draw"), (std::vector<std::string>{"draw plain 0,0 8x6"}));
}

TEST(GifAnimation, RemovingFramesDuringARunWrapsEarly) {
    World w;
    ASSERT_TRUE(w.load(threeFrames()));
    w.control.setAnimate(true);
    w.fire(3);  // frame 3 on screen
    bool resized = false;
    ASSERT_TRUE(w.control.RemoveFrame(3, resized));
    w.fire(2);
    EXPECT_EQ(w.events.log, (std::vector<std::string>{"1", "2", "3", "1", "2"}));
}

}  // namespace
}  // namespace lumvex
