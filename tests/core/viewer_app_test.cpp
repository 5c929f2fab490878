/*
 * Drives the viewer application inside a ViewerWorld and checks what start-up, saved settings,
 * window tracking, shutdown and commands do to the view and the ini data. Each test builds a
 * World, may seed ini values under one settings path, and calls start. That always runs Initialize
 * and then Load with the command line. Later calls such as OnMoved, OnResize, QueryUnload,
 * OnSystemCommand or OnCommand act on the state Load left behind. The last test walks the static
 * menu tree to check the bar captions, the context menu order and that ids are unique.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/app/menu_tree.h"
#include "core/app/viewer_app.h"
#include "fakes/viewer_world.h"

namespace lumvex {
namespace {

// The app reads its settings from this path and writes them back here, as the reads after
// QueryUnload show.
const std::string kIni = "C:\\Users\\me\\AppData\\Roaming\\Lumvex\\Set.ini";

struct World : test::ViewerWorld {
    // Initialize always runs before Load, and the default empty command line starts with no file.
    void start(const std::string& cmd = "") {
        app.Initialize({15, 15});
        app.Load(cmd);
    }
};

TEST(ViewerApp, FirstStartPlacesDefaultWindowCentredAndTitles) {
    World w;
    // Surrounding blanks and quotes are stripped, and the space inside the path is kept.
    w.start("  \"C:\\x y\\a.jpg\" ");
    EXPECT_TRUE(w.view.onTopMenuAdded);
    // With no saved window, the 800x550 default is centred on the 1024x768 screen: (1024-800)/2 =
    // 112 and (768-550)/2 = 109. The tracked centre is then 112+400 = 512 and 109+275 = 384.
    EXPECT_EQ(w.view.rect, (PixelRect{112, 109, 800, 550}));
    EXPECT_EQ(w.app.state().WindowCenterX, 512);
    EXPECT_EQ(w.app.state().WindowCenterY, 384);
    EXPECT_EQ(w.app.commandLine(), "C:\\x y\\a.jpg");
    EXPECT_EQ(w.view.panels[5], "文件无效") << "a missing file ends in the failure display";
    EXPECT_EQ(w.view.title, "Lumvex - a.jpg");
    EXPECT_EQ(w.view.background, 0x808080u);
    EXPECT_TRUE(w.view.checked[MenuId::ZoomActual]);
    EXPECT_FALSE(w.view.checked[MenuId::ZoomFit]);
    EXPECT_TRUE(w.view.checked[MenuId::FreeMove]);  // FreeMove defaults on
    EXPECT_FALSE(w.view.checked[MenuId::AutoSize]);
    EXPECT_EQ(w.view.layouts, 1);
}

TEST(ViewerApp, EmptyCommandLineKeepsTheVersionTitle) {
    World w;
    // Blanks alone count as no file, so no panel text is set and the window is still shown.
    w.start("   ");
    EXPECT_EQ(w.view.title, "Lumvex v1.0");
    EXPECT_TRUE(w.view.shown);
    EXPECT_TRUE(w.view.panels.empty());
}

TEST(ViewerApp, RelativeCommandLineIsMadeAbsolute) {
    World w;
    // A relative name is resolved against the world's current folder C:\work, and that folder
    // becomes the list folder.
    w.start("photo.jpg");
    EXPECT_EQ(w.app.commandLine(), "C:\\work\\photo.jpg");
    EXPECT_EQ(w.app.state().ListFolder, "C:\\work");
}

TEST(ViewerApp, SavedSettingsApplyAtStart) {
    World w;
    w.ini.set(kIni, "Install", "Installed", "1");
    // A negative Left is kept as saved, as the expected rectangle shows.
    w.ini.set(kIni, "Wnd", "Left", "-20");
    w.ini.set(kIni, "Wnd", "Top", "40");
    w.ini.set(kIni, "Wnd", "Width", "600");
    w.ini.set(kIni, "Wnd", "Height", "400");
    w.ini.set(kIni, "Set", "AlwaysOnTop", "1");
    w.ini.set(kIni, "Set", "AutoSize", "1");
    w.ini.set(kIni, "Set", "ZoomType", "1");
    w.ini.set(kIni, "Set", "BackColor", "1");
    w.start();
    EXPECT_EQ(w.view.rect, (PixelRect{-20, 40, 600, 400}));
    EXPECT_TRUE(w.view.topMost);
    EXPECT_TRUE(w.view.onTopChecked);
    EXPECT_TRUE(w.app.settings().AutoSize);  // toggled on, not off
    EXPECT_TRUE(w.view.checked[MenuId::AutoSize]);
    EXPECT_TRUE(w.view.checked[MenuId::ZoomFit]);
    EXPECT_EQ(w.view.background, 0u);

    // The system-menu command flips AlwaysOnTop and updates the window and the menu tick together.
    w.app.OnSystemCommand(kOnTopSystemCommand);
    EXPECT_FALSE(w.app.settings().AlwaysOnTop);
    EXPECT_FALSE(w.view.topMost);
    EXPECT_FALSE(w.view.onTopChecked);
}

TEST(ViewerApp, MaximisedOrDesignedSize) {
    World max;
    max.ini.set(kIni, "Wnd", "Max", "2");
    max.ini.set(kIni, "Wnd", "Width", "600");
    // Max 2 restores the window maximised, even with a saved Width.
    max.start();
    EXPECT_EQ(max.view.state, WindowState::Maximized);

    World designed;
    // With SaveSize 0 the saved Width is ignored and the designed size is used: a 774x494 client
    // in a 790x552 window, placed at (1024-790)/2 = 117 and (768-552)/2 = 108.
    designed.ini.set(kIni, "Set", "SaveSize", "0");
    designed.ini.set(kIni, "Wnd", "Width", "600");
    designed.start();
    EXPECT_EQ(designed.view.client, (PixelSize{774, 494}));
    EXPECT_EQ(designed.view.rect, (PixelRect{(1024 - 790) / 2, (768 - 552) / 2, 790, 552}));
}

TEST(ViewerApp, ShutdownSavesWindowByItsState) {
    World w;
    w.start();
    w.view.rect = {30, 40, 700, 500};
    // For a normal window, QueryUnload writes the current rectangle and Max 0.
    w.app.QueryUnload();
    EXPECT_EQ(w.ini.read(kIni, "Wnd", "Left"), "30");
    EXPECT_EQ(w.ini.read(kIni, "Wnd", "Height"), "500");
    EXPECT_EQ(w.ini.read(kIni, "Wnd", "Max"), "0");

    World m;
    m.ini = w.ini;
    m.start();
    m.view.state = WindowState::Maximized;
    m.view.rect = {0, 0, 1024, 768};
    m.ini.writes.clear();
    m.app.QueryUnload();
    EXPECT_EQ(m.ini.read(kIni, "Wnd", "Max"), "2");
    // A maximised window writes Max 2 but does not overwrite the saved normal rectangle with the
    // 1024-wide one.
    EXPECT_EQ(m.ini.read(kIni, "Wnd", "Width"), "700");  // the last normal rectangle stays

    World minimized;
    minimized.start();
    minimized.view.state = WindowState::Minimized;
    // A minimised window writes no Max value at all.
    minimized.app.QueryUnload();
    EXPECT_FALSE(minimized.ini.read(kIni, "Wnd", "Max").has_value());
}

TEST(ViewerApp, CentreIsTrackedOnlyForANormalWindow) {
    World w;
    w.start();
    w.view.rect = {0, 0, 200, 100};
    // For a normal window the centre is left + width/2 = 0 + 200/2 = 100.
    w.app.OnMoved();
    EXPECT_EQ(w.app.state().WindowCenterX, 100);
    w.view.state = WindowState::Maximized;
    w.view.rect = {0, 0, 1024, 768};
    // Neither a move nor a resize of a maximised window changes the tracked centre.
    w.app.OnMoved();
    w.app.OnResize();
    EXPECT_EQ(w.app.state().WindowCenterX, 100);
    w.view.state = WindowState::Normal;
    w.app.state().AutoSizing = true;
    // While AutoSizing is set, a move leaves the centre at 100.
    w.app.OnMoved();
    EXPECT_EQ(w.app.state().WindowCenterX, 100);
}

TEST(ViewerApp, ExitClosesThroughTheWindow) {
    World w;
    w.start();
    // OnCommand reports Exit as handled, and the close goes through the view.
    EXPECT_TRUE(w.app.OnCommand(MenuId::Exit));
    EXPECT_TRUE(w.view.closed);
}

TEST(MenuTree, BarHasFiveMenusAndContextZoomItemsSitAtElevenAndTwelve) {
    std::vector<std::string> bar;
    std::vector<std::string> context;
    bool inContext = false;
    // Depth-0 entries open top-level menus, and hidden ones stay off the bar. Depth-1 entries are
    // collected only while inside the context menu.
    for (const MenuEntry& e : MainMenuTree()) {
        if (e.depth == 0) {
            if (!e.hidden) bar.push_back(e.caption);
            inContext = e.id == MenuId::ContextMenu;
        } else if (inContext && e.depth == 1) {
            context.push_back(e.name);
        }
    }
    EXPECT_EQ(bar, (std::vector<std::string>{"文件(&F)", "编辑(&E)", "图像(&I)", "工具(&T)", "帮助(&H)"}));
    ASSERT_GT(context.size(), 12u);
    EXPECT_EQ(context[11], "mnuZoomCon(0)");
    EXPECT_EQ(context[12], "mnuZoomCon(1)");
    // Ids are unique, and none is the system-menu command.
    std::set<int> ids;
    for (const MenuEntry& e : MainMenuTree()) {
        if (e.id == MenuId::None) continue;
        // insert returns false for a duplicate id, and the message names the entry.
        EXPECT_TRUE(ids.insert(int(e.id)).second) << e.name;
        EXPECT_NE(int(e.id), kOnTopSystemCommand);
    }
}

}  // namespace
}  // namespace lumvex
