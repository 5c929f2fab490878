/*
 * Exercises the viewer's full-screen mode against a fake world whose window sits at (100, 80) with
 * size 800 x 550 on a 1024 x 768 screen. Entering makes the window frameless and topmost and sizes
 * it so the viewing area covers the screen; leaving restores the saved rectangle. Further tests
 * cover every way in and out, an Always on Top change made during full screen, and the window
 * title and window record while full screen is on.
 */
#include <gtest/gtest.h>

#include "core/app/viewer_app.h"
#include "fakes/viewer_world.h"

namespace lumvex {
namespace {

struct World : test::PlacedViewerWorld {
    World() : PlacedViewerWorld({100, 80, 800, 550}) {}
    // Adds the file to the fake file system and has the fake loader accept that path with a w by h
    // picture, so browsing can open it and step to it.
    void image(const std::string& path, int32_t w, int32_t h) {
        fs.addFile(path, "\x89PNG\r\n\x1a\n0000000000000000");
        loader.acceptGdiPlus(path, test::MakePicture(w, h));
    }
    // The viewing area's screen origin once the caption is gone: the client starts below
    // the menu bar and the area below the toolbar.
    void frameGone() { view.areaOrigin = {view.rect.left, view.rect.top + view.menuHeight + frame().layout().viewArea.top}; }
    // Sets the area origin before running the command, because the enlarged rectangle checked
    // below is offset by exactly that origin.
    void toggle() {
        frameGone();
        app.Run(Command::FullScreen);
    }
};

TEST(FullScreen, ViewingAreaCoversTheScreenAndLeavingRestoresTheWindow) {
    World w;
    const PixelRect before = w.view.rect;
    const int32_t areaTop = w.frame().layout().viewArea.top;
    w.toggle();
    EXPECT_TRUE(w.st.FullScreenOn);
    EXPECT_TRUE(w.view.frameless);
    EXPECT_TRUE(w.view.topMost);
    // The frameless client is 800 x 530; its viewing area is the client less toolbar and status bar.
    const PixelRect area = ComputeMainLayout({800, 530}, 96).viewArea;
    // The window moves left by 100 and up by 80 + 20 + areaTop, the area's screen origin, so the
    // area starts at the screen's corner. Width grows by 1024 - 800 and height by 768 -
    // area.height, so the area becomes 1024 x 768.
    EXPECT_EQ(w.view.rect, (PixelRect{100 - 100, 80 - (80 + 20 + areaTop), 800 - 800 + 1024, 550 - area.height + 768}));
    EXPECT_EQ(w.view.layout.viewArea, (PixelRect{0, areaTop, 1024, 768}));
    EXPECT_TRUE(w.view.checked[MenuId::FullScreen]);
    EXPECT_TRUE(w.view.checked[MenuId::ContextFullScreen]);
    // Toolbar button 11 is the full-screen button, the same index OnToolbarClick(11) toggles in
    // the next test.
    EXPECT_TRUE(w.view.buttonChecked[11]);

    w.app.Run(Command::FullScreen);
    EXPECT_FALSE(w.st.FullScreenOn);
    EXPECT_FALSE(w.view.frameless);
    EXPECT_FALSE(w.view.topMost);
    EXPECT_EQ(w.view.rect, before);
    EXPECT_EQ(w.view.client, (PixelSize{784, 492}));
    EXPECT_EQ(w.view.layout.viewArea, ComputeMainLayout({784, 492}, 96).viewArea);
    EXPECT_FALSE(w.view.checked[MenuId::FullScreen]);
    EXPECT_FALSE(w.view.buttonChecked[11]);
}

TEST(FullScreen, EveryEntryPointTogglesIt) {
    World w;
    // The area origin must be in place before the first entry point enters full screen, just as
    // toggle() arranges.
    w.frameGone();
    w.fullScreen().OnDoubleClick();
    EXPECT_TRUE(w.st.FullScreenOn);
    w.fullScreen().OnMiddleButton();
    EXPECT_FALSE(w.st.FullScreenOn);
    w.app.OnToolbarClick(11);
    EXPECT_TRUE(w.st.FullScreenOn);
    w.app.OnKeyDown(27, 0);  // Esc leaves it
    EXPECT_FALSE(w.st.FullScreenOn);
    w.app.OnKeyDown(27, 0);  // and does not enter it
    EXPECT_FALSE(w.st.FullScreenOn);
    EXPECT_TRUE(w.app.OnCommand(MenuId::ContextFullScreen));
    EXPECT_TRUE(w.st.FullScreenOn);
}

TEST(FullScreen, AlwaysOnTopChangedWhileFullScreenTakesEffectOnLeaving) {
    struct Case {
        bool before;
        bool toggleDuring;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        World w;
        if (c.before) w.app.Run(Command::ToggleOnTop);
        w.toggle();
        if (c.toggleDuring) w.app.OnSystemCommand(kOnTopSystemCommand);
        // The expected setting is before XOR toggleDuring: {true, true} toggles twice and ends
        // false. The window stays topmost while full screen is on and takes the setting only on
        // leaving.
        const bool wanted = c.before != c.toggleDuring;
        EXPECT_TRUE(w.view.topMost) << "full screen stays topmost";
        EXPECT_EQ(w.app.settings().AlwaysOnTop, wanted);
        EXPECT_EQ(w.view.onTopChecked, wanted);
        w.app.Run(Command::FullScreen);
        EXPECT_EQ(w.view.topMost, wanted) << c.before << c.toggleDuring;
    }
}

TEST(FullScreen, TitleWaitsForTheEndAndTheWindowRecordIsKept) {
    World w;
    w.image("C:\\pics\\a.png", 40, 30);
    w.image("C:\\pics\\b.png", 40, 30);
    ASSERT_TRUE(w.browsing().ShellOpenImage({.path = "C:\\pics\\a.png"}));
    w.toggle();
    w.app.Run(Command::Next);
    EXPECT_EQ(w.st.CurrentFile, "C:\\pics\\b.png");
    // The title still names a.png after Next, because title updates wait until full screen ends.
    EXPECT_EQ(w.view.title, "Lumvex - a.png");
    const WndRecord saved = w.app.settings().Wnd;
    // Unloading during full screen must not write the full-screen rectangle into the saved window
    // record.
    w.app.QueryUnload();
    EXPECT_EQ(w.app.settings().Wnd.Left, saved.Left);
    EXPECT_EQ(w.app.settings().Wnd.Width, saved.Width);
    w.app.Run(Command::FullScreen);
    EXPECT_EQ(w.view.title, "Lumvex - b.png");
}

}  // namespace
}  // namespace lumvex
