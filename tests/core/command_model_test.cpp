#include <gtest/gtest.h>

#include <map>

#include "core/app/menu_tree.h"
#include "core/chrome/command_states.h"
#include "core/chrome/toolbar_rules.h"
#include "core/view/key_map.h"

namespace lumvex {
namespace {

using C = Command;

TEST(KeyMap, CommandsByKeyModifiersAndState) {
    KeyContext shownMove{true, true, false, false, true, false};
    KeyContext failed{false, false, false, false, true, false};  // a file is current, its image is not shown
    KeyContext nothing{};
    KeyContext full{false, false, false, true, false, false};
    struct Case {
        int key, shift;
        KeyContext ctx;
        std::vector<C> expected;
    } cases[] = {
        {vk::Right, 0, shownMove, {C::ScrollRight}},
        {vk::Right, kAltBit, shownMove, {C::EdgeRight}},
        {vk::Right, kCtrlBit, shownMove, {}},
        {vk::Home, kAltBit, shownMove, {C::Center}},
        {vk::Home, 0, shownMove, {C::First}},
        {vk::Add, 0, shownMove, {C::ZoomIn}},
        {vk::Plus, 0, shownMove, {C::ZoomIn}},
        {vk::Minus, 0, shownMove, {C::ZoomOut}},
        {vk::Add, 0, failed, {}},
        {vk::PageDown, 0, failed, {C::Next}},
        {vk::Divide, 0, failed, {C::ZoomFit}},
        {vk::Multiply, 0, failed, {C::ZoomActual}},
        {vk::End, 0, failed, {C::Last}},
        {vk::PageUp, kShiftBit, failed, {}},
        {vk::G, kCtrlBit, failed, {C::GoTo}},
        {vk::G, kCtrlBit | kShiftBit, failed, {}},
        {vk::PageDown, 0, nothing, {}},
        {vk::Escape, 0, full, {C::FullScreen}},
        {vk::Escape, 0, KeyContext{true, false, true, false, true, false}, {C::CancelSelection}},
        // A finished frame goes with Esc in the default and move modes too.
        {vk::Escape, 0, KeyContext{true, false, false, false, true, false}, {C::CancelSelection}},
        {vk::Escape, 0, shownMove, {C::CancelSelection}},
        // Esc over a selection in full screen does both, in that order.
        {vk::Escape, 0, KeyContext{true, false, true, true, true, false}, {C::CancelSelection, C::FullScreen}},
        {vk::Left, 0, KeyContext{true, false, false, false, true, false}, {}},  // no move mode: arrows do nothing
        {vk::Left, 0, KeyContext{true, true, false, false, true, true}, {}},   // a loop already runs
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyDownCommands(c.key, c.shift, c.ctx), c.expected) << "key " << c.key << " shift " << c.shift;
}

// One row per viewer state: which items and buttons are enabled and which show their mark.
TEST(CommandModel, StatesByViewerStateAndSettings) {
    struct Case {
        const char* what;
        const char* file;
        bool shown;
        int count, index;
        std::vector<MenuId> barOn, barOff, contextOn, contextOff;
        std::vector<std::pair<int, bool>> buttons;  // in the order they are set
    } cases[] = {
        {"nothing open", "", false, 0, 0, {},
         {MenuId::ZoomIn, MenuId::ZoomOut, MenuId::CopyPicture, MenuId::Wp, MenuId::OtherEdit, MenuId::ResOpen,
          MenuId::SaveAs, MenuId::CopyFile, MenuId::CopyTo, MenuId::MoveTo, MenuId::Del},
         {},
         {MenuId::Next, MenuId::Previous, MenuId::First, MenuId::Last, MenuId::GoToImage, MenuId::SizeConIn,
          MenuId::SizeConOut, MenuId::Wallpaper, MenuId::CopyImage, MenuId::OtherEditCon, MenuId::Other,
          MenuId::CopyToCon, MenuId::MoveToCon, MenuId::GoFile},
         {{2, false}, {3, false}, {4, false}, {5, false}, {6, false}, {7, false}}},
        {"failed open, first of three", "C:\\x.jpg", false, 3, 0,
         {MenuId::ResOpen, MenuId::SaveAs, MenuId::CopyFile, MenuId::CopyTo, MenuId::MoveTo, MenuId::Del},
         {MenuId::ZoomIn, MenuId::ZoomOut, MenuId::CopyPicture, MenuId::Wp, MenuId::OtherEdit},
         {MenuId::Next, MenuId::Last, MenuId::GoToImage, MenuId::Other, MenuId::GoFile},
         {MenuId::Previous, MenuId::First, MenuId::SizeConIn, MenuId::CopyImage, MenuId::Wallpaper},
         {{2, false}, {3, false}, {6, false}, {7, false}, {4, false}, {5, true}}},
        {"one image shown", "C:\\a.jpg", true, 1, 0,
         {MenuId::ZoomIn, MenuId::CopyPicture, MenuId::Wp, MenuId::SaveAs},
         {},
         {MenuId::CopyImage, MenuId::SizeConOut, MenuId::Wallpaper},
         {MenuId::Next, MenuId::Previous, MenuId::First, MenuId::Last, MenuId::GoToImage},
         {{2, true}, {3, true}, {6, true}, {7, true}, {4, false}, {5, false}}},
        {"middle of three", "C:\\a.jpg", true, 3, 1, {}, {},
         {MenuId::Next, MenuId::Previous, MenuId::First, MenuId::Last, MenuId::GoToImage}, {},
         {{2, true}, {3, true}, {6, true}, {7, true}, {4, true}, {5, true}}},
        {"last of three", "C:\\a.jpg", true, 3, 2, {}, {},
         {MenuId::Previous, MenuId::First}, {MenuId::Next, MenuId::Last},
         {{2, true}, {3, true}, {6, true}, {7, true}, {4, true}, {5, false}}},
    };
    for (const Case& c : cases) {
        ViewerState s;
        s.CurrentFile = c.file;
        s.ImageShown = c.shown;
        s.ImageList.resize(static_cast<size_t>(c.count));
        s.CurrentIndex = c.index;
        std::map<MenuId, bool> bar, context;
        for (auto [id, on] : MenuEnabledStates(MenuGroup::Bar, s)) bar[id] = on;
        for (auto [id, on] : MenuEnabledStates(MenuGroup::Context, s)) context[id] = on;
        for (MenuId id : c.barOn) EXPECT_TRUE(bar.count(id) && bar[id]) << c.what << ": bar " << int(id);
        for (MenuId id : c.barOff) EXPECT_TRUE(bar.count(id) && !bar[id]) << c.what << ": bar " << int(id);
        for (MenuId id : c.contextOn) EXPECT_TRUE(context.count(id) && context[id]) << c.what << ": context " << int(id);
        for (MenuId id : c.contextOff) EXPECT_TRUE(context.count(id) && !context[id]) << c.what << ": context " << int(id);
        // Items without a rule are never touched.
        for (MenuId id : {MenuId::ZoomActual, MenuId::ZoomFit, MenuId::AutoSize, MenuId::FullScreen, MenuId::Open,
                          MenuId::Exit, MenuId::HelpText})
            EXPECT_FALSE(bar.count(id)) << c.what << ": bar " << int(id);
        for (MenuId id : {MenuId::ZoomConActual, MenuId::AutoSizeCon, MenuId::FullScreenCon, MenuId::Play, MenuId::OpenCon})
            EXPECT_FALSE(context.count(id)) << c.what << ": context " << int(id);
        EXPECT_EQ(ToolbarEnabledStates(s), c.buttons) << c.what;
    }
}

TEST(CommandModel, MarksFollowSettingsAndModes) {
    ViewerState s;
    Settings set;
    set.ZoomType = 1;
    set.AutoSize = true;
    set.FreeMove = false;
    s.FullScreenOn = true;
    std::map<MenuId, bool> marks;
    for (auto [id, on] : MenuCheckedStates(s, set)) marks[id] = on;
    EXPECT_EQ(marks, (std::map<MenuId, bool>{{MenuId::ZoomActual, false}, {MenuId::ZoomFit, true},
                                             {MenuId::AutoSize, true}, {MenuId::FreeMove, false},
                                             {MenuId::FullScreen, true}, {MenuId::PlaySlide, false},
                                             {MenuId::ZoomConActual, false}, {MenuId::ZoomConFit, true},
                                             {MenuId::AutoSizeCon, true}, {MenuId::FullScreenCon, true},
                                             {MenuId::Play, false}}));
    EXPECT_EQ(ToolbarCheckedStates(s, set),
              (std::vector<std::pair<int, bool>>{{8, false}, {9, true}, {10, true}, {11, true}, {12, false}}));
    set.AlwaysOnTop = true;
    EXPECT_TRUE(RuleHolds(CheckRule::AlwaysOnTop, s, set));
}

TEST(CommandModel, EveryAliasRunsItsCanonicalCommand) {
    struct {
        MenuId id;
        Command command;
    } cases[] = {
        {MenuId::Open, C::Open},           {MenuId::OpenCon, C::Open},
        {MenuId::ZoomIn, C::ZoomIn},       {MenuId::SizeConIn, C::ZoomIn},
        {MenuId::ZoomFit, C::ZoomFit},     {MenuId::ZoomConFit, C::ZoomFit},
        {MenuId::AutoSize, C::AutoSize},   {MenuId::AutoSizeCon, C::AutoSize},
        {MenuId::FullScreen, C::FullScreen}, {MenuId::FullScreenCon, C::FullScreen},
        {MenuId::PlaySlide, C::Slideshow}, {MenuId::Play, C::Slideshow},
        {MenuId::CopyPicture, C::CopyPicture}, {MenuId::CopyImage, C::CopyPicture},
        {MenuId::CopyTo, C::CopyTo},       {MenuId::CopyToCon, C::CopyTo},
        {MenuId::WpTile, C::WallpaperTile}, {MenuId::WallpaperTile, C::WallpaperTile},
        {MenuId::Wp, C::None},             {MenuId::SptFile1, C::None},
    };
    for (auto& c : cases) EXPECT_EQ(CommandForMenu(c.id).command, c.command) << int(c.id);
    EXPECT_EQ(CommandForMenu(MenuId::RecentFile3).command, C::OpenRecentFile);
    EXPECT_EQ(CommandForMenu(MenuId::RecentFile3).index, 3);
    EXPECT_EQ(CommandForMenu(MenuId::RecentDir1).command, C::OpenRecentFolder);
    EXPECT_EQ(ToolbarButtons()[3].command, C::CopyPicture) << "the toolbar's copy is the picture, as in the context menu";
    EXPECT_EQ(ToolbarButtons()[5].command, C::Next);
    EXPECT_STREQ(ToolbarButtons()[10].tooltip, "自动适应图像");
}

}  // namespace
}  // namespace lumvex
