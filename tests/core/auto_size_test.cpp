#include <gtest/gtest.h>

#include <algorithm>

#include "core/app/viewer_app.h"
#include "fakes/viewer_world.h"

namespace lumvex {
namespace {

TEST(AutoSize, PlanKeepsTheCentreInsideTheWorkArea) {
    const PixelRect work{0, 0, 1024, 740};
    struct Case {
        PixelSize wanted;
        PixelPoint centre;
        PixelRect want;
        bool clamped;
    } cases[] = {
        {{416, 358}, {512, 384}, {304, 205, 416, 358}, false},   // around the centre
        {{116, 108}, {512, 384}, {332, 304, 360, 160}, true},    // never below the minimum
        {{3000, 2000}, {512, 384}, {0, 0, 1024, 740}, true},     // never beyond the work area
        {{416, 358}, {1000, 384}, {608, 205, 416, 358}, false},  // pushed left off the right edge
        {{416, 358}, {10, 10}, {0, 0, 416, 358}, false},         // and down off the top-left
        {{417, 359}, {512, 384}, {304, 204, 417, 359}, false},   // halves round to even
    };
    for (const Case& c : cases) {
        const AutoSizePlan p = PlanAutoSize(c.wanted, c.centre, work);
        EXPECT_EQ(p.rect, c.want) << c.wanted.width << "x" << c.wanted.height;
        EXPECT_EQ(p.clamped, c.clamped) << c.wanted.width;
    }
    const PixelRect second{1024, 0, 800, 600};
    const std::vector<PixelRect> areas{work, second};
    EXPECT_EQ(WorkAreaAt(areas, {1100, 10}, {1024, 768}), second);
    EXPECT_EQ(WorkAreaAt(areas, {-5, 10}, {1024, 768}), work);
    EXPECT_EQ(WorkAreaAt({}, {5, 5}, {1024, 768}), (PixelRect{0, 0, 1024, 768}));
}

struct World : test::PlacedViewerWorld {
    explicit World(int32_t dpi = 96) : PlacedViewerWorld({112, 109, 800, 550}, dpi) { app.settings().ZoomType = 0; }
    void open(int32_t w, int32_t h) {
        fs.addFile("C:\\pics\\a.png", "\x89PNG\r\n\x1a\n0000000000000000");
        loader.acceptGdiPlus("C:\\pics\\a.png", test::MakePicture(w, h));
        ASSERT_TRUE(browsing().ShellOpenImage({.path = "C:\\pics\\a.png"}));
    }
    PixelSize area() const { return {view.layout.viewArea.width, view.layout.viewArea.height}; }
    PixelPoint centre() const { return {view.rect.left + view.rect.width / 2, view.rect.top + view.rect.height / 2}; }
};

TEST(AutoSize, ActualSizePictureGetsAViewingAreaOfItsSizeAroundTheCentre) {
    World w;
    w.app.Run(Command::AutoSize);
    const PixelPoint before = w.centre();
    w.open(400, 300);
    EXPECT_EQ(w.area(), (PixelSize{400, 300}));
    EXPECT_EQ(w.centre(), before);
    EXPECT_EQ(w.st.WindowCenterX, before.x) << "the stored centre stays";
    EXPECT_FALSE(w.st.AutoSizing);

    // A frame that turns out thicker than measured is mended by one more pass.
    w.view.framed = {16, 78};
    w.view.frame = w.view.framed;
    w.app.Run(Command::ZoomIn);
    const PixelRect box = w.imageView().imageBox();
    EXPECT_EQ(w.area(), (PixelSize{box.width, box.height}));
}

// At every scale the viewing area comes out exactly the picture's pixels, and a small
// picture gets the window's scaled minimum.
TEST(AutoSize, ExactAtEveryDpiAndNeverBelowTheScaledMinimum) {
    for (int32_t dpi : {96, 120, 144, 168, 192}) {
        SCOPED_TRACE(dpi);
        World w(dpi);
        w.view.moveWindow({112, 109, 800, 550});  // from the designed client size of this DPI
        w.app.OnResize();
        w.app.Run(Command::AutoSize);
        w.open(480, 300);
        const PixelRect box = w.imageView().imageBox();
        EXPECT_EQ((PixelSize{box.width, box.height}), (PixelSize{480, 300}));
        // As wide as the picture unless the window's minimum is wider (from 168 dpi on).
        const int32_t least = MinimumWindowSize(dpi).width - w.view.frame.width;
        EXPECT_EQ(w.area(), (PixelSize{std::max(480, least), 300}));
        w.open(40, 30);
        EXPECT_EQ((PixelSize{w.view.rect.width, w.view.rect.height}), MinimumWindowSize(dpi));
    }
}

TEST(AutoSize, NothingWhileMaximisedOrFullScreenAndTheSwitchFitsTheShownSize) {
    World w;
    w.open(400, 300);
    const PixelRect before = w.view.rect;
    w.view.state = WindowState::Maximized;
    w.app.Run(Command::AutoSize);
    EXPECT_EQ(w.view.rect, before);
    w.app.Run(Command::AutoSize);
    w.view.state = WindowState::Normal;

    w.app.Run(Command::ZoomFit);  // fitted into 784 x 444: 592 x 444
    w.app.Run(Command::AutoSize);
    const PixelRect box = w.imageView().imageBox();
    EXPECT_EQ(w.area(), (PixelSize{box.width, box.height}));

    World f;
    f.app.Run(Command::AutoSize);
    f.view.areaOrigin = {f.view.rect.left, f.view.rect.top + 20 + f.view.layout.viewArea.top};
    f.app.Run(Command::FullScreen);
    const PixelRect full = f.view.rect;
    f.open(400, 300);
    EXPECT_EQ(f.view.rect, full);
}

TEST(AutoSize, TheCursorGoesBackOverTheClickedButtonOnceOnly) {
    World w;
    w.open(400, 300);
    w.app.OnToolbarClick(10, {7, 9});  // auto-size on: the window moves
    ASSERT_TRUE(w.app.settings().AutoSize);
    ASSERT_EQ(w.view.cursorReturns.size(), 1u);
    EXPECT_EQ(w.view.cursorReturns[0].first, 10);
    EXPECT_EQ(w.view.cursorReturns[0].second, (PixelPoint{7, 9}));
    EXPECT_EQ(w.st.ReturnButton, kNoToolbarButton);

    w.app.OnToolbarClick(11, {3, 3});  // full screen keeps no return point
    w.app.OnToolbarClick(11, {3, 3});
    w.app.Run(Command::ZoomIn);  // a later auto-size by key: no jump
    EXPECT_EQ(w.view.cursorReturns.size(), 1u);
    EXPECT_EQ(w.st.ReturnButton, kNoToolbarButton);
}

}  // namespace
}  // namespace lumvex
