#include <gtest/gtest.h>

#include <cstring>

#include "core/app/viewer_app.h"
#include "core/view/key_map.h"
#include "core/view/selection.h"
#include "fakes/viewer_world.h"

namespace lumvex {
namespace {

constexpr int kLeft = 1, kRight = 2;

TEST(SelectionArithmetic, RectangleInEveryDirectionClampedToTheBox) {
    const PixelSize box{600, 400};
    struct {
        PixelPoint anchor, cursor;
        PixelRect expected;
    } cases[] = {
        {{50, 40}, {150, 90}, {50, 40, 100, 50}},     // down and right
        {{150, 90}, {50, 40}, {50, 40, 100, 50}},     // up and left: the start is the bottom-right corner
        {{150, 40}, {50, 90}, {50, 40, 100, 50}},     // down and left
        {{50, 90}, {150, 40}, {50, 40, 100, 50}},     // up and right
        {{100, 80}, {-50, -30}, {0, 0, 100, 80}},     // past the top-left corner
        {{500, 300}, {900, 999}, {500, 300, 100, 100}},  // past the bottom-right: up to the box's edge
        {{10, 10}, {60, 10}, {10, 10, 50, 0}},        // a line has no area
        {{0, 0}, {-20, 5}, {0, 0, 0, 5}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SelectionRect(c.anchor, c.cursor, box), c.expected) << c.cursor.x << "," << c.cursor.y;

    const PixelRect r{50, 40, 100, 50};
    EXPECT_TRUE(StrictlyInside(r, 51, 41));
    EXPECT_TRUE(StrictlyInside(r, 148, 88));
    // The frame's lines lie on columns 50 and 149 and rows 40 and 89: a click on any of them
    // is on the border.
    for (PixelPoint p : {PixelPoint{50, 60}, PixelPoint{149, 60}, PixelPoint{80, 40}, PixelPoint{80, 89}, PixelPoint{149, 89},
                         PixelPoint{150, 60}, PixelPoint{80, 90}, PixelPoint{10, 10}})
        EXPECT_FALSE(StrictlyInside(r, p.x, p.y)) << p.x << "," << p.y << ": the border and outside are not inside";

    EXPECT_EQ(SelectPositionText(12, 34), "(12,34)");
    EXPECT_EQ(SelectPositionText(0, 0), "(0,0)");
    EXPECT_EQ(SelectSizeText(120, 80), "(120x80)");
}

// A viewer showing one 300 x 200 picture in a viewing area of 784 x 444 pixels, with the
// cursor's screen position steered through the image box's own pixels.
struct World : test::ViewerWorld {
    explicit World(int w = 300, int h = 200, int zoomType = 0) {
        view.client = {784, 491};
        app.Initialize({15, 15});
        app.settings().ZoomType = zoomType;
        app.Load("");
        fs.addFile("C:\\p\\1.png", "\x89PNG");
        fs.addFile("C:\\p\\2.png", "\x89PNG");
        for (const char* p : {"C:\\p\\1.png", "C:\\p\\2.png"})
            loader.acceptGdiPlus(p, test::MakePicture(w, h));
        EXPECT_TRUE(browsing().ShellOpenImage({.path = "C:\\p\\1.png"}));
    }
    Selection& sel() { return selection(); }
    // The cursor over image-box pixel (x, y).
    void cursorAt(int x, int y) {
        const PixelRect b = imageView().imageBox();
        view.cursor_ = {view.areaOrigin.x + b.left + x, view.areaOrigin.y + b.top + y};
    }
    void hook(HookEvent::Kind kind, int key = 0) {
        HookEvent e;
        e.kind = kind;
        e.key = key;
        e.removing = true;
        e.onImageBox = true;
        input().OnHookMessage(e);
    }
    void shift(bool down) { hook(down ? HookEvent::Kind::KeyDown : HookEvent::Kind::KeyUp, vk::Shift); }
    void drag(PixelPoint from, PixelPoint to) {
        cursorAt(from.x, from.y);
        input().OnImageMouseDown(kLeft, 0, from.x, from.y);
        cursorAt(to.x, to.y);
        input().OnImageMouseMove(kLeft, 0, to.x, to.y);
        input().OnImageMouseUp(kLeft, 0, to.x, to.y);
    }
    bool framed(PixelRect r) const {
        return selectionSurface.frame && selectionSurface.frame->solid && selectionSurface.frame->rect == r;
    }
};

// The colour a 24-bit DIB holds at (x, y), rows bottom-up, as 0xRRGGBB.
uint32_t DibPixel(const std::vector<uint8_t>& dib, int x, int y) {
    int32_t w = 0, h = 0;
    std::memcpy(&w, &dib[4], 4);
    std::memcpy(&h, &dib[8], 4);
    const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
    const uint8_t* p = &dib[40 + stride * static_cast<size_t>(h - 1 - y) + static_cast<size_t>(x) * 3];
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

TEST(Selection, ShiftDragAtTwoHundredPercentShowsDisplayPixelsAndCopiesThem) {
    World w;
    w.imageView().ResizeImage(true);
    w.imageView().ResizeImage(true);
    ASSERT_EQ(w.view.panels[1], "200%");
    ASSERT_EQ(w.imageView().imageBox().width, 600);
    const std::string loaded = w.view.panels[5];
    ASSERT_EQ(loaded.rfind("载入于", 0), 0u);

    // Shift over the image: the select cursor and the position, the load text kept.
    w.cursorAt(12, 34);
    w.shift(true);
    EXPECT_EQ(w.imageView().imageCursor(), ImageCursor::Select);
    EXPECT_EQ(w.view.panels[5], "(12,34)");
    EXPECT_EQ(w.selection().SavedStatusText(), loaded);
    w.input().OnImageMouseMove(0, kShiftBit, 20, 30);
    EXPECT_EQ(w.view.panels[5], "(20,30)");

    // The drag: the rubber band and its size in display pixels, not the file's 50 x 25.
    w.cursorAt(50, 40);
    w.input().OnImageMouseDown(kLeft, kShiftBit, 50, 40);
    EXPECT_TRUE(w.st.Selecting);
    EXPECT_EQ(w.view.panels[5], "(50,40)");
    w.input().OnImageMouseMove(kLeft, kShiftBit, 150, 90);
    ASSERT_TRUE(w.selectionSurface.frame);
    EXPECT_FALSE(w.selectionSurface.frame->solid) << "while dragging only the rubber band";
    EXPECT_EQ(w.selectionSurface.frame->rect, (PixelRect{50, 40, 100, 50}));
    EXPECT_EQ(w.view.panels[5], "(100x50)");
    w.input().OnImageMouseMove(kLeft, kShiftBit, 500, 900);
    EXPECT_EQ(w.view.panels[5], "(450x360)") << "held inside the 600 x 400 box";
    w.input().OnImageMouseUp(kLeft, kShiftBit, 150, 90);
    EXPECT_FALSE(w.st.Selecting);
    EXPECT_TRUE(w.framed({50, 40, 100, 50})) << "the release point has the last word";
    EXPECT_EQ(w.view.panels[5], "(100x50)");

    // Shift released: the load text is back, the frame stays; the cursor leaving keeps it.
    w.shift(false);
    EXPECT_EQ(w.view.panels[5], loaded);
    EXPECT_NE(w.imageView().imageCursor(), ImageCursor::Select);
    EXPECT_TRUE(w.sel().FrameShown());

    // A right click inside opens the selection menu with every item enabled; on the border
    // or outside it is the context menu.
    w.input().OnImageMouseUp(kRight, 0, 60, 50);
    EXPECT_EQ(w.view.selectionMenus, 1);
    for (MenuId id : {MenuId::CopySelection, MenuId::SaveSelection, MenuId::SelectionWallpaperSubmenu,
                      MenuId::SelectionWallpaperCenter, MenuId::SelectionWallpaperTile})
        EXPECT_TRUE(w.view.enabled[id]) << int(id);
    for (PixelPoint p : {PixelPoint{50, 60}, PixelPoint{149, 60}, PixelPoint{100, 89}, PixelPoint{300, 300}})
        w.input().OnImageMouseUp(kRight, 0, p.x, p.y);  // left, right and bottom line; outside
    EXPECT_EQ(w.view.selectionMenus, 1);
    EXPECT_EQ(w.view.contextMenus, 4);

    // Copy: the 100 x 50 display pixels under the frame, as a DIB.
    w.app.OnCommand(MenuId::CopySelection);
    ASSERT_EQ(w.clipboard.format, test::FakeClipboard::Format::Dib);
    const std::vector<uint8_t>& dib = w.clipboard.bytes;
    ASSERT_GE(dib.size(), 40u);
    int32_t dw = 0, dh = 0;
    std::memcpy(&dw, &dib[4], 4);
    std::memcpy(&dh, &dib[8], 4);
    EXPECT_EQ(dw, 100);
    EXPECT_EQ(dh, 50);
    for (PixelPoint p : {PixelPoint{0, 0}, PixelPoint{99, 0}, PixelPoint{0, 49}, PixelPoint{99, 49}, PixelPoint{37, 21}})
        EXPECT_EQ(DibPixel(dib, p.x, p.y), test::FakeSelectionSurface::Pixel(50 + p.x, 40 + p.y) & 0xFFFFFF)
            << p.x << "," << p.y;
    EXPECT_TRUE(w.framed({50, 40, 100, 50})) << "the frame stays after a command";
}

TEST(Selection, StatusTextRulesOfShiftAndTheMouseLeaving) {
    World w;
    w.view.panels[5] = "before";
    w.cursorAt(-5, 10);  // over the grey area
    w.shift(true);
    EXPECT_EQ(w.view.panels[5], "before") << "outside the image the text stays";
    w.input().OnImageMouseMove(0, kShiftBit, -3, 10);
    EXPECT_EQ(w.view.panels[5], "before");
    w.input().OnImageMouseMove(0, kShiftBit, 7, 8);
    EXPECT_EQ(w.view.panels[5], "(7,8)");
    w.hook(HookEvent::Kind::MouseLeave);
    EXPECT_EQ(w.view.panels[5], "before") << "leaving the image restores it";
    w.shift(false);

    // With a frame shown, leaving keeps its size; Shift over a frame shows the size.
    w.drag({10, 10}, {40, 30});
    w.cursorAt(100, 100);
    w.shift(true);
    EXPECT_EQ(w.view.panels[5], "(30x20)");
    w.input().OnImageMouseMove(0, kShiftBit, 90, 90);
    EXPECT_EQ(w.view.panels[5], "(30x20)") << "no position over a shown frame";
    w.hook(HookEvent::Kind::MouseLeave);
    EXPECT_EQ(w.view.panels[5], "(30x20)");
    w.shift(false);
    EXPECT_EQ(w.view.panels[5], "before");

    // A plain drag (an image that fits) draws a frame without touching the status text.
    w.drag({100, 100}, {20, 50});
    EXPECT_TRUE(w.framed({20, 50, 80, 50}));
    EXPECT_EQ(w.view.panels[5], "before");
}

TEST(Selection, ClicksEscOpensZoomsAndFittedResizesRemoveTheFrame) {
    World w;
    auto select = [&] {
        w.drag({10, 10}, {60, 40});
        ASSERT_TRUE(w.framed({10, 10, 50, 30}));
    };
    select();
    w.drag({30, 30}, {30, 30});  // a click without movement
    EXPECT_FALSE(w.selectionSurface.frame);
    EXPECT_FALSE(w.sel().FrameShown());

    select();
    w.app.OnKeyDown(vk::Escape, 0);  // default mode: the image fits
    EXPECT_FALSE(w.selectionSurface.frame);

    // Esc in the middle of a Shift drag ends it too.
    w.cursorAt(10, 10);
    w.shift(true);
    w.input().OnImageMouseDown(kLeft, kShiftBit, 10, 10);
    w.input().OnImageMouseMove(kLeft, kShiftBit, 70, 70);
    w.app.OnKeyDown(vk::Escape, 0);
    EXPECT_FALSE(w.st.Selecting);
    EXPECT_FALSE(w.selectionSurface.frame);
    w.shift(false);

    select();
    w.app.OnCommand(MenuId::ZoomIn);
    EXPECT_FALSE(w.selectionSurface.frame) << "a zoom step";
    select();
    w.browsing().ChangeImage(true);
    w.endWait();
    EXPECT_FALSE(w.selectionSurface.frame) << "an open";
    select();
    w.fs.addDir("C:\\empty");
    EXPECT_FALSE(w.browsing().ShellOpenImage({.path = "C:\\empty"}));
    EXPECT_FALSE(w.selectionSurface.frame) << "an open of a folder without images";
    EXPECT_FALSE(w.sel().FrameShown());

    // At actual size a resize only centres the box: the frame moves with it.
    select();
    w.view.client = {700, 480};
    w.app.OnResize();
    EXPECT_TRUE(w.framed({10, 10, 50, 30}));
    // Fitted, every resize paints again.
    w.app.OnCommand(MenuId::ZoomFit);
    EXPECT_FALSE(w.selectionSurface.frame) << "the paint of the zoom type";
    select();
    w.view.client = {760, 480};
    w.app.OnResize();
    EXPECT_FALSE(w.selectionSurface.frame);
}

TEST(Selection, CommandsNeedAFrameWithAnArea) {
    World w;
    auto nothingDone = [&](const char* what) {
        for (MenuId id : {MenuId::CopySelection, MenuId::SaveSelection, MenuId::SelectionWallpaperCenter,
                          MenuId::SelectionWallpaperTile})
            w.app.OnCommand(id);
        EXPECT_EQ(w.clipboard.puts, 0) << what;
        EXPECT_EQ(w.saveDialog.calls, 0) << what;
        EXPECT_FALSE(w.selectionSurface.lastRead) << what;
    };
    nothingDone("no frame at all");
    w.drag({10, 10}, {60, 10});
    EXPECT_FALSE(w.selectionSurface.frame) << "a line is no selection";
    nothingDone("a frame with a zero side");
    // A drag still running has no finished frame yet.
    w.input().OnImageMouseDown(kLeft, 0, 10, 10);
    w.input().OnImageMouseMove(kLeft, 0, 50, 50);
    nothingDone("during the drag");
    w.input().OnImageMouseUp(kLeft, 0, 50, 50);
    // A box that cannot give its pixels leaves the clipboard empty: no earlier copy to paste.
    w.clipboard.putDib({1, 2, 3});
    w.selectionSurface.unreadable = true;
    w.app.OnCommand(MenuId::CopySelection);
    EXPECT_EQ(w.clipboard.format, test::FakeClipboard::Format::None);
    EXPECT_TRUE(w.clipboard.bytes.empty());
    // A move with the button held that did not start on the image draws nothing.
    World fresh;
    fresh.input().OnImageMouseMove(kLeft, 0, 50, 50);
    EXPECT_FALSE(fresh.selectionSurface.frame);
}

TEST(Selection, SaveAsksForABmpAndWritesTheDisplayedPixels) {
    World w;
    w.drag({20, 30}, {120, 80});
    w.app.OnCommand(MenuId::SaveSelection);
    ASSERT_TRUE(w.saveDialog.asked);
    EXPECT_EQ(w.saveDialog.asked->title, "图像另存为");
    EXPECT_EQ(w.saveDialog.asked->defaultName, "新图像");
    ASSERT_EQ(w.saveDialog.asked->types.size(), 1u);
    EXPECT_STREQ(w.saveDialog.asked->types[0].description, "Windows位图(*.bmp)");
    EXPECT_STREQ(w.saveDialog.asked->types[0].patterns, "*.bmp");
    EXPECT_EQ(w.saveDialog.asked->defaultExtension, "bmp");
    EXPECT_TRUE(w.view.messages.empty()) << "cancelled: nothing, no message";

    w.fs.addDir("C:\\out");
    w.saveDialog.choose("C:\\out\\sel.bmp");
    w.app.OnCommand(MenuId::SaveSelection);
    const std::string bmp = w.fs.bytesOf("C:\\out\\sel.bmp");
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    const std::vector<uint8_t> dib(bmp.begin() + 14, bmp.end());
    int32_t bw = 0, bh = 0;
    std::memcpy(&bw, &dib[4], 4);
    std::memcpy(&bh, &dib[8], 4);
    EXPECT_EQ(bw, 100);
    EXPECT_EQ(bh, 50);
    EXPECT_EQ(DibPixel(dib, 99, 49), test::FakeSelectionSurface::Pixel(119, 79) & 0xFFFFFF);
    EXPECT_TRUE(w.view.messages.empty());

    // A file that cannot be written, or a dialog that failed, says so and keeps the old file.
    w.fs.failWrite = true;
    w.app.OnCommand(MenuId::SaveSelection);
    EXPECT_EQ(w.view.messages, (std::vector<std::string>{"无法创建文件"}));
    EXPECT_EQ(w.fs.bytesOf("C:\\out\\sel.bmp"), bmp);
    w.fs.failWrite = false;
    w.saveDialog.answer = {SaveDialogAnswer::Outcome::Failed, "", 0};
    w.app.OnCommand(MenuId::SaveSelection);
    EXPECT_EQ(w.view.messages.size(), 2u);
}

TEST(Selection, WallpaperTakesTheFramedPixels) {
    World w;
    w.drag({5, 6}, {45, 36});
    w.app.OnCommand(MenuId::SelectionWallpaperTile);
    EXPECT_EQ(w.selectionSurface.lastRead, (PixelRect{5, 6, 40, 30}));
    EXPECT_TRUE(w.framed({5, 6, 40, 30}));
}

}  // namespace
}  // namespace lumvex
