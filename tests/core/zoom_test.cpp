/*
 * Checks the pure sizing functions of the view. They step zoom along a fixed ladder of ratios
 * capped at three screens, fit an image into an area, and find the ladder step to resume from
 * after a fit. They also measure a picture and convert twips to whole pixels. Sizes are written in
 * pixels and turned into twips at 15 per pixel, so each expected value is the pixel figure times
 * kTpp. ZoomWalk feeds each step's outcome into the next step, as the view does.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/view/zoom.h"

namespace lumvex {
namespace {

constexpr float kTpp = 15;  // twips per pixel at 96 dpi

TwipsSize Px(float w, float h) { return {w * kTpp, h * kTpp}; }

// Zoom steps as the view runs them: each step's size becomes the displayed size of the next.
struct ZoomWalk {
    // The walk starts at natural size, step 0, which is 100%.
    ZoomWalk(TwipsSize imagePx, TwipsSize screenPx) : image(Px(imagePx.width, imagePx.height)),
                                                      screen(Px(screenPx.width, screenPx.height)), displayed(image) {}
    // The panel text after the step, or "-" when the step did nothing.
    std::string step(bool bigger) {
        // The last argument says a picture is loaded; StepWithoutPictureOrScreen passes false.
        ZoomOutcome o = ResizeImageStep({zoomStep, bigger, displayed, image, screen, true});
        // A step that did not move leaves zoomStep and the displayed size unchanged.
        if (!o.stepped) return "-";
        zoomStep = o.zoomStep;
        displayed = o.size;
        return o.percentText;
    }
    std::vector<std::string> steps(bool bigger, int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(step(bigger));
        return out;
    }
    TwipsSize image, screen, displayed;
    int32_t zoomStep = 0;
};

using Texts = std::vector<std::string>;

TEST(Zoom, StepsThroughTheFifteenRatiosAndStopsAtBothEnds) {
    ZoomWalk up({10, 10}, {1920, 1080});
    // Seven ratios on each side of 100% make fifteen. At 2000%, step 7, an eighth step up does
    // nothing.
    EXPECT_EQ(up.steps(true, 8), (Texts{"150%", "200%", "300%", "500%", "800%", "1000%", "2000%", "-"}));
    EXPECT_EQ(up.zoomStep, 7);
    ZoomWalk down({10, 10}, {1920, 1080});
    EXPECT_EQ(down.steps(false, 8), (Texts{"80%", "50%", "30%", "20%", "15%", "10%", "5%", "-"}));
    EXPECT_EQ(down.zoomStep, -7);
}

// Three 1920x1080 screens allow at most 5760x3240.
TEST(Zoom, ThreeScreensCapAStepAndShowItsOwnRatio) {
    struct {
        const char* what;
        TwipsSize imagePx, screenPx;
        bool bigger;
        Texts texts;
        TwipsSize lastPx;
    } cases[] = {
        {"wide image, fifth enlarge capped by width", {1000, 500}, {1920, 1080}, true,
         {"150%", "200%", "300%", "500%", "576%", "-"}, {5760, 2880}},
        {"huge image: enlarging does nothing", {20000, 10000}, {1920, 1080}, true, {"-"}, {20000, 10000}},
        // 0.5 and 0.3 still pass three screens, so they land on the same capped size.
        {"huge image shrinking", {20000, 10000}, {1920, 1080}, false, {"28%", "28%", "28%", "20%"}, {4000, 2000}},
        {"small screen, height reached exactly", {100, 100}, {200, 100}, true, {"150%", "200%", "300%", "-"}, {300, 300}},
        {"small screen, height capped", {100, 250}, {1000, 100}, true, {"120%", "-"}, {120, 300}},
    };
    // Take the 1000x500 image: 500% gives 5000x2500, but 800% would be 8000 wide, so the step is
    // capped at 5760x2880 and shows 576%. The next step has nothing left to grow and gives "-".
    // Shrinking the 20000x10000 image, 80% would be 16000 wide and is capped at 5760, which is
    // 28.8% and shown truncated as 28%.
    for (auto& c : cases) {
        ZoomWalk w(c.imagePx, c.screenPx);
        EXPECT_EQ(w.steps(c.bigger, static_cast<int>(c.texts.size())), c.texts) << c.what;
        EXPECT_FLOAT_EQ(w.displayed.width, c.lastPx.width * kTpp) << c.what;
        EXPECT_FLOAT_EQ(w.displayed.height, c.lastPx.height * kTpp) << c.what;
    }
}

TEST(Zoom, ShrinkingFromACappedStepGoesOnFromTheStepBelow) {
    ZoomWalk w({1000, 500}, {1920, 1080});
    w.steps(true, 5);  // capped at 576 %
    EXPECT_EQ(w.zoomStep, 5);
    // The capped step still counts as step 5 (800%), so shrinking goes to step 4, 500%.
    EXPECT_EQ(w.step(false), "500%");
}

TEST(Zoom, StepWithoutPictureOrScreen) {
    // No picture: the step moves but there is nothing to size.
    ZoomOutcome o = ResizeImageStep({0, true, Px(10, 10), Px(10, 10), Px(1920, 1080), false});
    EXPECT_TRUE(o.stepped);
    EXPECT_FALSE(o.resize);
    EXPECT_EQ(o.zoomStep, 1);
    // An unreadable screen size stops enlarging and does not shrink the image to nothing.
    EXPECT_FALSE(ResizeImageStep({0, true, Px(10, 10), Px(10, 10), {0, 0}, true}).stepped);
    ZoomOutcome shrink = ResizeImageStep({0, false, Px(10, 10), Px(10, 10), {0, 0}, true});
    // Shrinking takes the plain 80% step, from 10 px to 8 px, instead of the zero cap.
    EXPECT_EQ(shrink.percentText, "80%");
    EXPECT_FLOAT_EQ(shrink.size.width, 8 * kTpp);
}

TEST(Zoom, FitNeverEnlargesAndCentres) {
    struct {
        const char* what;
        TwipsSize imagePx, areaPx;
        TwipsRect fittedPx;
        const char* text;
    } cases[] = {
        {"smaller than the area", {200, 100}, {1000, 800}, {400, 350, 200, 100}, "100%"},
        {"width limits", {4000, 1000}, {1000, 800}, {0, 275, 1000, 250}, "25%"},
        {"height limits", {1000, 4000}, {1000, 800}, {400, 0, 200, 800}, "20%"},
        {"equal proportions", {2000, 1600}, {1000, 800}, {0, 0, 1000, 800}, "50%"},
        {"62.4 % shows 62%", {1000, 500}, {624, 800}, {0, 244, 624, 312}, "62%"},
    };
    // Fit scales by the smaller of area/image on each side, never above 1, and centres the result.
    // 200x100 in 1000x800 sits at (400, 350). 4000x1000 scales by 0.25 to 1000x250 at top
    // (800-250)/2 = 275. 1000x500 into a width of 624 is 62.4%, shown as 62%.
    for (auto& c : cases) {
        TwipsSize image = Px(c.imagePx.width, c.imagePx.height);
        TwipsRect r = FitImage(image, Px(c.areaPx.width, c.areaPx.height));
        EXPECT_FLOAT_EQ(r.left, c.fittedPx.left * kTpp) << c.what;
        EXPECT_FLOAT_EQ(r.top, c.fittedPx.top * kTpp) << c.what;
        EXPECT_FLOAT_EQ(r.width, c.fittedPx.width * kTpp) << c.what;
        EXPECT_FLOAT_EQ(r.height, c.fittedPx.height * kTpp) << c.what;
        // The percent text compares fitted width with natural width and drops the fraction.
        EXPECT_EQ(FitPercentText(r.width, image.width), c.text) << c.what;
    }
}

TEST(Zoom, FitOfDegenerateSizesStaysFinite) {
    struct {
        TwipsSize image, area;
    } cases[] = {
        {Px(100, 0), Px(1000, 800)}, {Px(0, 100), Px(1000, 800)}, {Px(0, 0), Px(0, 0)},
        {Px(100, 100), Px(1000, 0)}, {Px(100, 100), Px(0, 0)},    {Px(100, 100), {-30, -30}},
    };
    for (auto& c : cases) {
        TwipsRect r = FitImage(c.image, c.area);
        // Zero or negative sides must not produce NaN or infinity through a division.
        for (float v : {r.left, r.top, r.width, r.height}) EXPECT_TRUE(std::isfinite(v));
        EXPECT_GE(r.width, 0);
        EXPECT_GE(r.height, 0);
    }
    // A zero natural width shows 0% instead of dividing by zero.
    EXPECT_EQ(FitPercentText(100, 0), "0%");
}

TEST(Zoom, ResumeRatioTakesTheLargestRatioNotAbove) {
    struct {
        float displayed, natural;
        int32_t before, after;
    } cases[] = {
        {624, 1000, 0, -2},  {250, 1000, 0, -4},   {49, 1000, 0, -7},   {100, 1000, 0, -6},
        {99, 1000, 0, -7},   {999, 1000, 0, -1},   {1000, 1000, 3, 0},  {1999, 1000, 0, 1},
        {19999, 1000, 0, 6}, {20000, 1000, 3, 3},  {50000, 1000, -2, -2}, {500, 0, 4, 4},
    };
    // displayed/natural is matched to the largest ladder ratio not above it. 624/1000 = 0.624
    // gives 50% (step -2), 99/1000 gives 5% (step -7), and 49/1000, below every ratio, still maps
    // to -7. At 20 times or more, and with a zero natural size, the step passed in is kept.
    for (auto& c : cases)
        EXPECT_EQ(ResumeRatio(c.displayed * kTpp, c.natural * kTpp, c.before), c.after) << c.displayed;
}

TEST(Zoom, AfterAFitTheNextStepsFollowTheResumedRatio) {
    TwipsSize image = Px(4000, 1000);
    TwipsRect fit = FitImage(image, Px(1000, 800));
    // The fit is 1000/4000 = 25%, so the step resumes at 20% (-4). The next steps are then 30% up
    // and 15% down.
    int32_t step = ResumeRatio(fit.width, image.width, 0);
    EXPECT_EQ(step, -4);
    EXPECT_EQ(ResizeImageStep({step, true, {fit.width, fit.height}, image, Px(1920, 1080), true}).percentText, "30%");
    EXPECT_EQ(ResizeImageStep({step, false, {fit.width, fit.height}, image, Px(1920, 1080), true}).percentText, "15%");
}

TEST(Zoom, MeasuredPictureRefusesEmptySides) {
    TwipsPerPixel tpp{15, 15};
    // 15000 is 1000 px times 15 twips, and aspect is width over height, 1000/500 = 2.
    auto m = MeasurePicture({1000, 500}, tpp);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->widthPx, 1000);
    EXPECT_EQ(m->heightPx, 500);
    EXPECT_FLOAT_EQ(m->widthTw, 15000);
    EXPECT_FLOAT_EQ(m->aspect, 2);
    for (auto [w, h] : {std::pair{1000, 0}, {0, 1000}, {-1000, 1000}})
        EXPECT_FALSE(MeasurePicture({w, h}, tpp)) << w << "x" << h;
    // A zero side in twips per pixel is refused too.
    EXPECT_FALSE(MeasurePicture({1000, 1000}, {0, 15}));
    // Sides at the int32 limit must still give finite twips.
    auto huge = MeasurePicture({INT32_MAX, INT32_MAX}, tpp);
    ASSERT_TRUE(huge);
    EXPECT_TRUE(std::isfinite(huge->widthTw));
}

TEST(Zoom, TwipsToWholePixelsRoundHalvesToEven) {
    TwipsRect r{-112.5f, 547.5f, 562.5f, 30};
    // Each value is divided by 15 and rounded half to even: -112.5/15 = -7.5 to -8, 547.5/15 =
    // 36.5 to 36, and 562.5/15 = 37.5 to 38.
    EXPECT_EQ(TwipsToPixels(r, {15, 15}), (PixelRect{-8, 36, 38, 2}));
    // A wider image centred in a narrower area gets a negative left, (200-300)/2 = -50.
    EXPECT_EQ(TwipsToPixels(CenterIn(Px(300, 100), Px(200, 100)), {15, 15}), (PixelRect{-50, 0, 300, 100}));
    EXPECT_TRUE(ImageExceedsArea(Px(201, 10), Px(200, 100)));
    // Equal size does not exceed the area; only a larger side does.
    EXPECT_FALSE(ImageExceedsArea(Px(200, 100), Px(200, 100)));
}

}  // namespace
}  // namespace lumvex
