/*
 * Tests the viewer's input handling at two levels: the free functions for drag, arrow-key and
 * go-to arithmetic are checked with plain numbers, and the rest drive a whole app through the
 * World fixture. That fixture records what the app does in its fake view: status panels, messages,
 * cursors, cursor clips, dialogs and toolbar states. Each test calls the app's key, command, hook
 * or mouse handlers and then checks those records. Pixel figures follow from a viewing area of 784
 * x 444, with each picture centred at actual size after opening.
 */
#include <gtest/gtest.h>

#include "core/app/viewer_app.h"
#include "core/browse/navigation.h"
#include "core/view/drag.h"
#include "core/view/key_map.h"
#include "fakes/viewer_world.h"

namespace lumvex {
namespace {

TEST(DragArithmetic, ClipStepArrowsAndEdges) {
    // A box 1000 wide at -300 in an area 400 wide: the cursor, grabbed at 350, may go from
    // 350 - (-300 + 1000 - 400) = 50 to 350 + 300 = 650 (box pixels).
    EXPECT_EQ(DragClipAxis(350, -300, 1000, 400).from, 50);
    EXPECT_EQ(DragClipAxis(350, -300, 1000, 400).to, 650);
    // A box narrower than the area cannot move, so the range shrinks to one pixel: here it ends at
    // 21, one past the grab point of 20.
    EXPECT_EQ(DragClipAxis(20, 10, 100, 400).to, 21) << "a box that cannot move pins the cursor";

    // Dragging right past the left edge stops the box and moves the grab point...
    DragAxis d = DragStepAxis(500, 350, -300, 1000, 400);
    EXPECT_EQ(d.pos, 0);
    EXPECT_EQ(d.grab, 500);
    // ...so that turning back moves it again at once.
    EXPECT_EQ(DragStepAxis(490, d.grab, 0, 1000, 400).pos, -10);
    // Past the far edge it stops at area - box.
    DragAxis far = DragStepAxis(-900, 350, -300, 1000, 400);
    EXPECT_EQ(far.pos, -600);
    EXPECT_EQ(far.grab, -300);
    EXPECT_EQ(DragStepAxis(123, 5, 7, 100, 400).pos, 7) << "not larger: no move along this axis";

    // One step moves a pixel towards the chosen edge and stops at 0 or at area - box (-600).
    // AltEdge jumps straight to that edge.
    EXPECT_EQ(ArrowStep(-5, 1000, 400, true), -4);
    EXPECT_EQ(ArrowStep(0, 1000, 400, true), 0);
    EXPECT_EQ(ArrowStep(-599, 1000, 400, false), -600);
    EXPECT_EQ(ArrowStep(-600, 1000, 400, false), -600);
    EXPECT_EQ(AltEdge(-300, 1000, 400, true), 0);
    EXPECT_EQ(AltEdge(-300, 1000, 400, false), -600);
    EXPECT_EQ(AltEdge(100, 200, 400, false), 100) << "a narrower box stays";
}

// The text is a 1-based number for a list of 10 and the result a 0-based index. Fractions are cut
// ("2.9" gives 1), trailing text is ignored, leading spaces and exponents are taken ("1e1" is 10,
// so 9). Zero, negatives, numbers past 10, overflow and text with no number give nothing.
TEST(GoTo, NumberParsing) {
    struct {
        const char* text;
        std::optional<int32_t> index;
    } cases[] = {
        {"3", 2}, {"0", std::nullopt}, {"11", std::nullopt}, {"-2", std::nullopt}, {"", std::nullopt},
        {"2.9", 1}, {"4abc", 3}, {"  5", 4}, {"9999999999", std::nullopt}, {"1e1", 9}, {"abc", std::nullopt},
        {"10", 9}, {".", std::nullopt}, {"1e99999", std::nullopt},
    };
    for (auto& c : cases) EXPECT_EQ(GoToIndexFromText(c.text, 10), c.index) << c.text;
}


// Builds a folder C:\p of `images` PNG files. Each starts with the PNG signature, and the fake
// loader decodes it through GDI+ as a w x h picture.
struct World : test::ViewerWorld {

    explicit World(int images = 4, int w = 1000, int h = 300) {
        view.client = {784, 491};  // viewing area 784 x 444
        app.Initialize({15, 15});
        app.Load("");
        for (int i = 1; i <= images; ++i) {
            std::string p = "C:\\p\\" + std::to_string(i) + ".png";
            fs.addFile(p, "\x89PNG");
            loader.acceptGdiPlus(p, test::MakePicture(w, h));
        }
    }
    // A `removing` flag of false stands for a message only looked at in the queue; the hook test
    // shows such a message is ignored.
    static HookEvent wheel(int delta, bool removing = true) {
        HookEvent e;
        e.kind = HookEvent::Kind::Wheel;
        e.wheelDelta = delta;
        e.removing = removing;
        return e;
    }
    static HookEvent key(HookEvent::Kind kind, int vkey, bool removing = true) {
        HookEvent e;
        e.kind = kind;
        e.key = vkey;
        e.removing = removing;
        return e;
    }
};

TEST(Navigation, StepsStopAtTheEndsAndGoToRunsTheDialog) {
    World w;
    ASSERT_TRUE(w.browsing().ShellOpenImage({.path = "C:\\p\\1.png"}));
    w.browsing().ChangeImage(false);
    EXPECT_EQ(w.st.CurrentIndex, 0) << "no wrap at the start";
    w.app.OnKeyDown(vk::PageDown, 0);
    EXPECT_EQ(w.view.panels[0], "2/4");
    w.app.OnKeyDown(vk::End, 0);
    EXPECT_EQ(w.view.panels[0], "4/4");
    w.browsing().ChangeImage(true);
    EXPECT_EQ(w.st.CurrentIndex, 3) << "no wrap at the end";
    w.app.OnKeyDown(vk::Home, 0);
    EXPECT_EQ(w.view.panels[0], "1/4");

    // The go-to dialog takes these answers in turn. Each of the first three is rejected with a
    // message and the dialog asks again, until "3.7" gives index 2.
    w.view.goToTexts = {"0", "", "9", "3.7"};
    w.app.OnKeyDown(vk::G, kCtrlBit);
    EXPECT_EQ(w.view.messages, (std::vector<std::string>{"图片不存在", "图片不存在", "图片不存在"}));
    EXPECT_EQ(w.view.goToClosedBy, "3.7");
    EXPECT_EQ(w.view.panels[0], "3/4");

    // Cancelled dialogs open nothing.
    w.app.OnCommand(MenuId::Open);
    w.app.OnCommand(MenuId::OpenFolder);
    EXPECT_EQ(w.view.dialogTitles, (std::vector<std::string>{"打开图片", "选择目录"}));
    EXPECT_EQ(w.view.filterCount, 13u);
    EXPECT_EQ(w.view.panels[0], "3/4");
    w.view.openAnswer = "C:\\p\\1.png";
    w.app.OnCommand(MenuId::Open);
    EXPECT_EQ(w.view.panels[0], "1/4");
}

// A negative wheel delta, towards the user, goes to the next image and a positive one back.
// Nothing happens while the view is not active.
TEST(Hook, WheelBrowsesOrZoomsAndShiftCtrlSwitchModes) {
    World w;
    ASSERT_TRUE(w.browsing().ShellOpenImage({.path = "C:\\p\\1.png"}));
    w.input().OnHookMessage(w.wheel(-120, false));
    EXPECT_EQ(w.st.CurrentIndex, 0) << "a message only looked at does nothing";
    w.input().OnHookMessage(w.wheel(-120));
    EXPECT_EQ(w.st.CurrentIndex, 1) << "towards the user: next";
    w.input().OnHookMessage(w.wheel(120));
    EXPECT_EQ(w.st.CurrentIndex, 0);
    w.view.active = false;  // a dialog of the program is active
    w.input().OnHookMessage(w.wheel(-120));
    EXPECT_EQ(w.st.CurrentIndex, 0);
    w.view.active = true;

    // Ctrl held: the zoom cursor, and the wheel zooms.
    w.input().OnHookMessage(w.key(HookEvent::Kind::KeyDown, vk::Ctrl, false));
    w.input().OnHookMessage(w.key(HookEvent::Kind::KeyDown, vk::Ctrl));
    EXPECT_TRUE(w.input().ZoomKeyDown());
    EXPECT_TRUE(w.view.zoomCursor);
    w.input().OnHookMessage(w.wheel(-120));
    // One notch with Ctrl held zooms from actual size to 150%, so the 1000-pixel-wide picture
    // becomes 1500 pixels wide.
    EXPECT_EQ(w.view.panels[1], "150%");
    w.input().OnHookMessage(w.key(HookEvent::Kind::KeyUp, vk::Ctrl));
    EXPECT_FALSE(w.view.zoomCursor);

    // Shift held: select mode, tracked off the image.
    w.input().OnHookMessage(w.key(HookEvent::Kind::KeyDown, vk::Shift));
    EXPECT_EQ(w.imageView().imageCursor(), ImageCursor::Select);
    HookEvent move;
    move.kind = HookEvent::Kind::MouseMove;
    move.removing = move.onImageBox = true;
    w.input().OnHookMessage(move);
    w.input().OnHookMessage(move);
    // Two moves over the image ask for leave tracking only once.
    EXPECT_EQ(w.view.leaveTracking, 1);
    w.input().OnHookMessage(w.key(HookEvent::Kind::KeyUp, vk::Shift));
    EXPECT_FALSE(w.st.SelectKeyDown);
    EXPECT_EQ(w.imageView().imageCursor(), ImageCursor::Move) << "back to the view's mode: 1500 px is wider than the area";
}

TEST(Mouse, DragConfinedUnlessFreeMoveAndEndsOnDeactivation) {
    World w(1, 2000, 1000);
    w.app.settings().FreeMove = false;
    ASSERT_TRUE(w.browsing().ShellOpenImage({.path = "C:\\p\\1.png"}));
    const PixelRect box = w.imageView().imageBox();
    // Centred at actual size: (784 - 2000) / 2 = -608 across and (444 - 1000) / 2 = -278 down.
    EXPECT_EQ(box, (PixelRect{-608, -278, 2000, 1000}));
    ASSERT_EQ(w.imageView().imageCursor(), ImageCursor::Move);
    w.input().OnImageMouseDown(1, 0, 1000, 500);
    EXPECT_EQ(w.imageView().imageCursor(), ImageCursor::Grab);
    EXPECT_TRUE(w.imageView().DraggingImage());
    ASSERT_TRUE(w.view.clip.has_value());
    // Image box at screen (100 - 608, 150 - 278): the cursor may go 392 .. 1608 across.
    EXPECT_EQ(*w.view.clip, (PixelRect{100 - 608 + 392, 150 - 278 + 222, 1608 - 392, 778 - 222}));
    // The cursor moves 50 px right and 20 px down on the screen: the box follows.
    w.view.cursor_ = {100 - 608 + 1000 + 50, 150 - 278 + 500 + 20};
    w.input().OnImageMouseMove(1, 0, 0, 0);
    // The box follows the cursor: -608 + 50 and -278 + 20.
    EXPECT_EQ(w.imageView().imageBox().left, -558);
    EXPECT_EQ(w.imageView().imageBox().top, -258);
    // Far to the right: the left edge stops at the area's edge.
    w.view.cursor_.x += 5000;
    w.input().OnImageMouseMove(1, 0, 0, 0);
    EXPECT_EQ(w.imageView().imageBox().left, 0);
    EXPECT_EQ(w.view.stretchedDraws, 0) << "dragging never redraws the picture";
    // Deactivation ends the drag, frees the cursor clip and releases the capture.
    w.app.OnDeactivate();
    EXPECT_FALSE(w.imageView().DraggingImage());
    EXPECT_FALSE(w.view.clip.has_value());
    EXPECT_EQ(w.imageView().imageCursor(), ImageCursor::Move);
    EXPECT_GE(w.view.captureReleases, 1);
}

TEST(Mouse, CaptureTakenByAnotherWindowEndsOnlyADrag) {
    World w(1, 2000, 1000);
    ASSERT_TRUE(w.browsing().ShellOpenImage({.path = "C:\\p\\1.png"}));
    w.app.OnImageCaptureLost();  // no drag: nothing to end, the cursor stays
    EXPECT_EQ(w.imageView().imageCursor(), ImageCursor::Move);
    EXPECT_EQ(w.view.captureReleases, 0);
    w.app.OnImageMouseDown(1, 0, 1000, 500);
    ASSERT_TRUE(w.imageView().DraggingImage());
    w.app.OnImageCaptureLost();
    EXPECT_FALSE(w.imageView().DraggingImage());
    EXPECT_EQ(w.imageView().imageCursor(), ImageCursor::Move);
    EXPECT_FALSE(w.view.clip.has_value()) << "the cursor is free again";
}

TEST(Keys, ArrowLoopMovesAPixelPerPassUntilAKeyIsReleased) {
    World w(1, 2000, 1000);
    ASSERT_TRUE(w.browsing().ShellOpenImage({.path = "C:\\p\\1.png"}));
    int passes = 0;
    // onWait runs once per pass of the arrow-key loop. Releasing the key on the fifth pass stops
    // it after five one-pixel steps.
    w.view.onWait = [&] {
        if (++passes == 5) w.input().OnKeyUp();
    };
    w.app.OnKeyDown(vk::Left, 0);
    EXPECT_EQ(w.imageView().imageBox().left, -608 + 5);
    EXPECT_FALSE(w.st.KeyScrolling);
    w.app.OnKeyDown(vk::Right, kAltBit);
    // Alt+Right jumps to the far edge, 784 - 2000.
    EXPECT_EQ(w.imageView().imageBox().left, 784 - 2000);
    w.app.OnKeyDown(vk::Home, kAltBit);
    EXPECT_EQ(w.imageView().imageBox().left, -608);
    // The program ending stops a loop too.
    w.view.onWait = nullptr;
    // With onWait cleared, only the ending flag can stop this loop, so KeyScrolling going false
    // shows the loop ended.
    w.view.ending = true;
    w.app.OnKeyDown(vk::Down, 0);
    EXPECT_FALSE(w.st.KeyScrolling);
}

TEST(Mouse, ContextMenuStatesAndZoomMark) {
    World w(3);
    ASSERT_TRUE(w.browsing().ShellOpenImage({.path = "C:\\p\\1.png"}));
    // The popup checks, while the menu is open, that the right-button release has been seen; the
    // flag is cleared once the menu returns.
    w.view.onPopup = [&] { return w.input().ContextMenuUp(); };
    w.input().OnViewAreaMouseUp(2);
    EXPECT_EQ(w.view.contextMenus, 1);
    EXPECT_TRUE(w.view.contextMenuUpSeen);
    EXPECT_FALSE(w.input().ContextMenuUp());
    EXPECT_TRUE(w.view.checked[MenuId::ContextZoomActual]);
    EXPECT_FALSE(w.view.checked[MenuId::ContextZoomFit]);
    // Entry 1 of 3 is shown, so only Previous is disabled.
    EXPECT_FALSE(w.view.enabled[MenuId::Previous]);
    EXPECT_TRUE(w.view.enabled[MenuId::Next]);
    EXPECT_TRUE(w.view.enabled[MenuId::GoTo]);
    // A double click is consumed: the next release only clears the flag.
    w.input().OnDoubleClick();
    w.input().OnImageMouseUp(1, 0, 0, 0);
    w.input().OnImageMouseUp(2, 0, 0, 0);
    EXPECT_EQ(w.view.contextMenus, 2);
}

TEST(Drop, OpensTheDroppedPath) {
    World w;
    w.app.OnDropFiles("C:\\p\\2.png");
    EXPECT_EQ(w.view.title, "Lumvex - 2.png");
    EXPECT_TRUE(w.view.acceptingDrops);
    EXPECT_TRUE(w.view.hookInstalled);
    w.app.QueryUnload();
    EXPECT_FALSE(w.view.hookInstalled);
    EXPECT_FALSE(w.view.acceptingDrops);
}

TEST(Toolbar, ButtonsFollowOpensAndZoomModes) {
    World w(2);
    EXPECT_FALSE(w.view.buttonEnabled[2]);
    // Before any open, button 2 is disabled and button 8 is checked.
    EXPECT_TRUE(w.view.buttonChecked[8]);
    ASSERT_TRUE(w.browsing().ShellOpenImage({.path = "C:\\p\\1.png"}));
    EXPECT_TRUE(w.view.buttonEnabled[2]);
    EXPECT_FALSE(w.view.buttonEnabled[4]);
    EXPECT_TRUE(w.view.buttonEnabled[5]);
    // Clicking button 9 checks it, unchecks 8 and sets ZoomType to 1.
    w.app.OnToolbarClick(9);
    EXPECT_TRUE(w.view.buttonChecked[9]);
    EXPECT_FALSE(w.view.buttonChecked[8]);
    EXPECT_EQ(w.app.settings().ZoomType, 1);
    // Button 5 steps forward from 1/2 to 2/2.
    w.app.OnToolbarClick(5);
    EXPECT_EQ(w.view.panels[0], "2/2");
    w.app.OnToolbarClick(10);
    EXPECT_TRUE(w.view.buttonChecked[10]);
    EXPECT_TRUE(w.app.settings().AutoSize);
}

TEST(Help, DialogsAndTheHelpFile) {
    World w(0);
    // With AlwaysOnTop set, the hotkey dialog is opened topmost.
    w.app.settings().AlwaysOnTop = true;
    w.app.OnCommand(MenuId::Hotkeys);
    EXPECT_EQ(w.view.hotkeyLines.size(), 18u);
    EXPECT_TRUE(w.view.dialogTopMost);
    w.app.OnCommand(MenuId::About);
    EXPECT_EQ(w.view.aboutVersion, "版本: 1.0.1");
    // Help.txt is looked for in the program's folder. The first try finds nothing and shows a
    // message; once the file exists, it is opened through the shell.
    w.app.OnCommand(MenuId::HelpText);
    EXPECT_EQ(w.view.messages, (std::vector<std::string>{"找不到文件 Help.txt。"}));
    w.fs.addFile("C:\\Program Files\\Lumvex\\Help.txt", "help");
    w.app.OnCommand(MenuId::HelpText);
    EXPECT_EQ(w.view.shellOpened, (std::vector<std::string>{"C:\\Program Files\\Lumvex\\Help.txt"}));
}

}  // namespace
}  // namespace lumvex
