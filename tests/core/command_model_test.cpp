/*
 * Checks the command model that ties menu items, toolbar buttons, keys and the system menu to
 * commands, and the rules that enable and check them. Each browsing state in kStates becomes
 * Conditions through Held, which calls HeldConditions with default settings. OverStates then gives
 * one character per state, so a whole row of expectations reads as a string such as "-+-+--".
 * Enabled and StateOf turn the pairs a menu group reports into a lookup that tells an item the
 * group never sets (nullopt) from one it disables. The key-map test builds its own conditions and
 * passes move mode as HeldConditions' third argument.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>

#include "core/app/menu_tree.h"
#include "core/chrome/command_states.h"
#include "core/chrome/toolbar_rules.h"
#include "core/view/key_map.h"

namespace lumvex {
namespace {

using C = Command;
using S = Surface;

// The browsing states every rule is checked over, in the order of the expectation strings.
struct Browse {
    const char* file;
    bool shown;
    // count only sets the length of ImageList, which is filled with default entries, and index
    // becomes CurrentIndex. So {3, 2} is the last of three, and {0, 0} is an index into an empty
    // list.
    int count, index;
};
// The order here is the order of every expectation string below: character n of a row such as
// "-+-+--" belongs to kStates[n].
constexpr Browse kStates[] = {
    {"", false, 0, 0},           // nothing open
    {"C:\\x.jpg", false, 3, 0},  // a failed open, first of three
    {"C:\\a.jpg", true, 1, 0},   // one image shown
    {"C:\\a.jpg", true, 3, 1},   // middle of three
    {"C:\\a.jpg", true, 3, 2},   // last of three
    {"C:\\a.jpg", true, 0, 0},   // a current file the list does not hold
};

// Settings are default-constructed here; tests that need other settings or move mode call
// HeldConditions themselves.
Conditions Held(const Browse& b) {
    ViewerState s;
    s.CurrentFile = b.file;
    s.ImageShown = b.shown;
    s.ImageList.resize(static_cast<size_t>(b.count));
    s.CurrentIndex = b.index;
    return HeldConditions(s, Settings{});
}

// One character per state of kStates.
template <class CharOf>
std::string OverStates(CharOf charOf) {
    std::string out;
    // One character per entry in kStates order, so the result always has six characters, matching
    // the expectation strings.
    for (const Browse& b : kStates) out += charOf(Held(b));
    return out;
}

std::map<MenuId, bool> Enabled(MenuGroup group, Conditions held) {
    std::map<MenuId, bool> out;
    // If a group reported an id twice, the later pair would win. The map is keyed by id, so
    // lookups do not depend on the order of the report.
    for (auto [id, on] : MenuEnabledStates(group, held)) out[id] = on;
    return out;
}

std::optional<bool> StateOf(const std::map<MenuId, bool>& states, MenuId id) {
    auto it = states.find(id);
    // nullopt means the group does not set this item at all. The tests print it as '.', which is
    // distinct from a false entry.
    if (it == states.end()) return std::nullopt;
    return it->second;
}

// Gathers every command any surface can issue and requires each command number from 1 up to
// kCommandCount - 1 to appear; command 0 is not required.
TEST(CommandModel, EveryCommandIsReachableFromSomeSurface) {
    std::set<C> reached;
    for (const MenuEntry& e : MainMenuTree()) reached.insert(CommandForMenu(e.id).command);
    // The six recent-file and six recent-folder slots are reached by offset from their first id,
    // so RecentFile0 + 3 is the id checked below to carry index 3.
    for (int n = 0; n <= 5; ++n) {
        reached.insert(CommandForMenu(MenuId(int(MenuId::RecentFile0) + n)).command);
        reached.insert(CommandForMenu(MenuId(int(MenuId::RecentDir0) + n)).command);
    }
    for (const ToolbarButton& b : ToolbarButtons()) reached.insert(b.command);
    for (const KeyBinding& k : KeyMap()) reached.insert(k.command);
    reached.insert(CommandForSystemMenu(kOnTopSystemCommand));
    for (int n = 1; n < kCommandCount; ++n) EXPECT_TRUE(reached.count(C(n))) << "command " << n << " runs from nowhere";
    // The system command next to the on-top one maps to no command, so only the exact value is
    // recognised.
    EXPECT_EQ(CommandForSystemMenu(kOnTopSystemCommand + 1), C::None);
    EXPECT_EQ(CommandForMenu(MenuId::RecentFile3).index, 3);
    EXPECT_EQ(CommandForMenu(MenuId::RecentDir1).command, C::OpenRecentFolder);
}

// An item of the bar and its alias in the context menu run one command and always show the
// same state; so do the two wallpaper submenus. The toolbar's copy is the picture, as in the
// context menu.
TEST(CommandModel, AliasItemsShareTheirCommandAndStates) {
    struct {
        MenuId bar, context;
        Command command;
    } aliases[] = {
        {MenuId::Open, MenuId::ContextOpen, C::Open},
        {MenuId::ZoomIn, MenuId::ContextZoomIn, C::ZoomIn},
        {MenuId::ZoomOut, MenuId::ContextZoomOut, C::ZoomOut},
        {MenuId::ZoomActual, MenuId::ContextZoomActual, C::ZoomActual},
        {MenuId::ZoomFit, MenuId::ContextZoomFit, C::ZoomFit},
        {MenuId::AutoSize, MenuId::ContextAutoSize, C::AutoSize},
        {MenuId::FullScreen, MenuId::ContextFullScreen, C::FullScreen},
        {MenuId::Slideshow, MenuId::ContextSlideshow, C::Slideshow},
        {MenuId::CopyPicture, MenuId::ContextCopyPicture, C::CopyPicture},
        {MenuId::EditExternal, MenuId::ContextEditExternal, C::EditExternal},
        {MenuId::CopyTo, MenuId::ContextCopyTo, C::CopyTo},
        {MenuId::MoveTo, MenuId::ContextMoveTo, C::MoveTo},
        {MenuId::WallpaperCenter, MenuId::ContextWallpaperCenter, C::WallpaperCenter},
        {MenuId::WallpaperTile, MenuId::ContextWallpaperTile, C::WallpaperTile},
        {MenuId::WallpaperStretch, MenuId::ContextWallpaperStretch, C::WallpaperStretch},
        {MenuId::WallpaperSubmenu, MenuId::ContextWallpaperSubmenu, C::None},
    };
    // A second settings set with fit zoom and auto-size on, so the alias marks are also compared
    // while those items are checked, not only under the defaults.
    Settings fit;
    fit.ZoomType = 1;
    fit.AutoSize = true;
    for (const auto& a : aliases) {
        EXPECT_EQ(CommandForMenu(a.bar).command, a.command) << int(a.bar);
        EXPECT_EQ(CommandForMenu(a.context).command, a.command) << int(a.context);
        for (const Browse& b : kStates) {
            const Conditions held = Held(b);
            // Both sides may be nullopt: a pair passes when neither group sets its item, and fails
            // when only one group does.
            EXPECT_EQ(StateOf(Enabled(MenuGroup::Bar, held), a.bar),
                      StateOf(Enabled(MenuGroup::Context, held), a.context))
                << int(a.bar) << " / " << int(a.context) << " with " << b.file << " " << b.count << " " << b.index;
        }
        for (const Settings& set : {Settings{}, fit}) {
            std::map<MenuId, bool> marks;
            // Marks are read from an empty ViewerState, so only the settings differ between the
            // two passes.
            for (auto [id, on] : MenuCheckedStates(HeldConditions(ViewerState{}, set))) marks[id] = on;
            EXPECT_EQ(StateOf(marks, a.bar), StateOf(marks, a.context)) << int(a.bar);
        }
    }
    // Toolbar positions are fixed: the button at index 3 copies the picture and the one at index 5
    // goes to the next image.
    EXPECT_EQ(ToolbarButtons()[3].command, C::CopyPicture);
    EXPECT_EQ(ToolbarButtons()[5].command, C::Next);
    EXPECT_STREQ(ToolbarButtons()[10].tooltip, "自动适应图像");
}

// Per command and surface, whether it is enabled in each of kStates ('+' on, '-' off). Where
// a surface has its own rule the rows differ: the Save As button needs a shown picture, the
// item only a file; PageUp/PageDown need a current file, the items a file to go to.
TEST(CommandModel, EnabledPerCommandAndSurfaceOverStates) {
    // Example: Next on the menu, "-+-+--", is on only in the failed first-of-three and
    // middle-of-three states. The toolbar's row also turns on in the last state, where the current
    // file is outside an empty list, and the key needs only a current file.
    struct {
        Command command;
        Surface surface;
        const char* expected;
    } cases[] = {
        {C::Open, S::Menu, "++++++"},
        {C::Exit, S::Menu, "++++++"},
        {C::Reload, S::Menu, "-+++++"},
        {C::SaveAs, S::Menu, "-+++++"},
        {C::SaveAs, S::Toolbar, "--++++"},
        {C::CopyFile, S::Menu, "-+++++"},
        {C::CopyPicture, S::Menu, "--++++"},
        {C::CopyPicture, S::Toolbar, "--++++"},
        {C::CopyTo, S::Menu, "-+++++"},
        {C::Delete, S::Menu, "-+++++"},
        {C::EditExternal, S::Menu, "--++++"},
        {C::ShowInFolder, S::Menu, "-+++++"},
        {C::Next, S::Menu, "-+-+--"},
        {C::Next, S::Toolbar, "-+-+-+"},
        {C::Next, S::Key, "-+++++"},
        {C::Previous, S::Menu, "---++-"},
        {C::Previous, S::Toolbar, "---++-"},
        {C::Previous, S::Key, "-+++++"},
        {C::First, S::Menu, "---++-"},
        {C::Last, S::Menu, "-+-+--"},
        {C::First, S::Key, "-+++++"},
        {C::GoTo, S::Menu, "-+-++-"},
        {C::GoTo, S::Key, "-+++++"},
        {C::ZoomIn, S::Menu, "--++++"},
        {C::ZoomOut, S::Toolbar, "--++++"},
        {C::ZoomIn, S::Key, "--++++"},
        {C::ZoomActual, S::Menu, "++++++"},
        {C::ZoomFit, S::Toolbar, "++++++"},
        {C::ZoomFit, S::Key, "-+++++"},
        {C::AutoSize, S::Toolbar, "++++++"},
        {C::WallpaperTile, S::Menu, "++++++"},  // its submenu is the one disabled
        {C::Options, S::Menu, "++++++"},
    };
    for (const auto& c : cases) {
        const std::string got =
            OverStates([&](Conditions held) { return IsEnabled(c.command, c.surface, held) ? '+' : '-'; });
        EXPECT_EQ(got, c.expected) << "command " << int(c.command) << " surface " << int(c.surface);
    }
}

// What the menus are given: the submenus follow their own rule, items that are never disabled
// are never touched, and an item runs its command's menu rule.
TEST(CommandModel, MenuGroupsSetTheirRuledItems) {
    // Unlike the previous test, this reads the group's own list. An item the group never reports
    // prints '.', even when its command has a rule.
    struct {
        MenuGroup group;
        MenuId id;
        const char* expected;  // '.': not set
    } cases[] = {
        {MenuGroup::Bar, MenuId::WallpaperSubmenu, "--++++"},
        {MenuGroup::Context, MenuId::ContextWallpaperSubmenu, "--++++"},
        {MenuGroup::Context, MenuId::ContextMoreSubmenu, "-+++++"},
        {MenuGroup::Context, MenuId::ShowInFolder, "-+++++"},
        {MenuGroup::Context, MenuId::Next, "-+-+--"},
        {MenuGroup::Bar, MenuId::Reload, "-+++++"},
        {MenuGroup::Bar, MenuId::ZoomIn, "--++++"},
        {MenuGroup::Bar, MenuId::Next, "......"},  // a context item, not the bar's
        {MenuGroup::Context, MenuId::Reload, "......"},
        {MenuGroup::Bar, MenuId::ZoomActual, "......"},
        {MenuGroup::Bar, MenuId::Open, "......"},
        {MenuGroup::Bar, MenuId::Exit, "......"},
        {MenuGroup::Bar, MenuId::HelpText, "......"},
        {MenuGroup::Bar, MenuId::WallpaperCenter, "......"},
        {MenuGroup::Context, MenuId::ContextFullScreen, "......"},
        {MenuGroup::Context, MenuId::ContextSlideshow, "......"},
        {MenuGroup::Context, MenuId::ContextOpen, "......"},
    };
    for (const auto& c : cases) {
        const std::string got = OverStates([&](Conditions held) {
            const std::optional<bool> on = StateOf(Enabled(c.group, held), c.id);
            // A three-way result: '.' when the group does not set the item, otherwise '+' for on
            // and '-' for off.
            return !on ? '.' : *on ? '+' : '-';
        });
        EXPECT_EQ(got, c.expected) << "item " << int(c.id);
    }
}

// The pairs are compared as whole vectors, so the int of each pair, its flag and the order of the
// pairs must all match. For nothing open the expected order is ascending; in the other checked
// states, 6 and 7 come before 4 and 5.
TEST(CommandModel, ToolbarSetsItsButtonsInItsOrder) {
    using B = std::vector<std::pair<int, bool>>;
    const B none{{2, false}, {3, false}, {4, false}, {5, false}, {6, false}, {7, false}};
    const B failedFirst{{2, false}, {3, false}, {6, false}, {7, false}, {4, false}, {5, true}};
    const B onlyOne{{2, true}, {3, true}, {6, true}, {7, true}, {4, false}, {5, false}};
    const B last{{2, true}, {3, true}, {6, true}, {7, true}, {4, true}, {5, false}};
    EXPECT_EQ(ToolbarEnabledStates(Held(kStates[0])), none);
    EXPECT_EQ(ToolbarEnabledStates(Held(kStates[1])), failedFirst);
    EXPECT_EQ(ToolbarEnabledStates(Held(kStates[2])), onlyOne);
    // kStates[3] and kStates[5] are not checked here; their toolbar rows appear in the per-surface
    // test above.
    EXPECT_EQ(ToolbarEnabledStates(Held(kStates[4])), last);
    // The buttons that are set are those a rule can disable.
    for (const ToolbarButton& b : ToolbarButtons())
        EXPECT_EQ(b.enableOrder != 0, EnableNeeds(b.command, S::Toolbar) != 0) << b.tooltip;
}

// Each case turns on a different mix of settings and modes. The set names every command that must
// show checked; every other command from 1 up must not. Zoom type 2 checks ZoomFit just as 1 does,
// while 0 checks ZoomActual.
TEST(CommandModel, MarksFollowSettingsAndModes) {
    struct {
        int zoomType;
        bool autoSize, freeMove, onTop, fullScreen, slideshow;
        std::set<C> checked;
    } cases[] = {
        {0, false, false, false, false, false, {C::ZoomActual}},
        {1, true, false, false, true, false, {C::ZoomFit, C::AutoSize, C::FullScreen}},
        {2, false, true, true, false, true, {C::ZoomFit, C::FreeMove, C::ToggleOnTop, C::Slideshow}},
    };
    for (const auto& c : cases) {
        ViewerState s;
        Settings set;
        set.ZoomType = c.zoomType;
        set.AutoSize = c.autoSize;
        set.FreeMove = c.freeMove;
        set.AlwaysOnTop = c.onTop;
        s.FullScreenOn = c.fullScreen;
        s.SlideShowOn = c.slideshow;
        const Conditions held = HeldConditions(s, set);
        for (int n = 1; n < kCommandCount; ++n)
            EXPECT_EQ(IsChecked(C(n), held), c.checked.count(C(n)) == 1) << "zoom " << c.zoomType << " command " << n;
        // Every menu item and button of a checkable command shows its command's mark.
        for (auto [id, on] : MenuCheckedStates(held))
            EXPECT_EQ(on, IsChecked(CommandForMenu(id).command, held)) << int(id);
    }
    ViewerState s;
    Settings set;
    set.ZoomType = 1;
    set.AutoSize = true;
    s.FullScreenOn = true;
    // Same fit, auto-size and full-screen setup as the second case; exactly these five pairs, in
    // this order, are expected.
    EXPECT_EQ(ToolbarCheckedStates(HeldConditions(s, set)),
              (std::vector<std::pair<int, bool>>{{8, false}, {9, true}, {10, true}, {11, true}, {12, false}}));
    EXPECT_EQ(MenuCheckedStates(HeldConditions(s, set)).size(), 11u) << "both menus' zoom, auto-size, full-screen and "
                                                                       "slideshow items, and free move";
}

// Each case presses one key with modifier bits and expects the commands in the order they run; an
// empty list means the key does nothing in that view.
TEST(KeyMap, CommandsByKeyModifiersAndState) {
    struct View {
        bool imageShown = false, moveMode = false, fullScreen = false, hasFile = false, keyScrolling = false;
    };
    // Only these five flags vary. Any non-empty path stands for a current file, and moveMode goes
    // to HeldConditions as its third argument rather than into ViewerState.
    const auto held = [](View v) {
        ViewerState s;
        s.ImageShown = v.imageShown;
        s.FullScreenOn = v.fullScreen;
        s.CurrentFile = v.hasFile ? "C:\\a.jpg" : "";
        s.KeyScrolling = v.keyScrolling;
        return HeldConditions(s, Settings{}, v.moveMode);
    };
    // Fields in declaration order: imageShown, moveMode, fullScreen, hasFile, keyScrolling.
    // shownMove is a shown image in move mode with a file.
    const View shownMove{true, true, false, true, false};
    const View failed{false, false, false, true, false};  // a file is current, its image is not shown
    const View nothing{};
    const View full{false, false, true, false, false};
    struct Case {
        int key, shift;
        View view;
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
        // A finished frame goes with Esc in every mode.
        {vk::Escape, 0, View{true, false, false, true, false}, {C::CancelSelection}},
        {vk::Escape, 0, shownMove, {C::CancelSelection}},
        // Esc over a selection in full screen does both, in that order.
        {vk::Escape, 0, View{true, false, true, true, false}, {C::CancelSelection, C::FullScreen}},
        {vk::Left, 0, View{true, false, false, true, false}, {}},  // no move mode: arrows do nothing
        {vk::Left, 0, View{true, true, false, true, true}, {}},    // a loop already runs
    };
    // Vector equality also fails on a wrong order, which is what pins Esc over a selection in full
    // screen to cancel the selection before leaving full screen.
    for (const Case& c : cases)
        EXPECT_EQ(KeyDownCommands(c.key, c.shift, held(c.view)), c.expected) << "key " << c.key << " shift " << c.shift;
}

}  // namespace
}  // namespace lumvex
