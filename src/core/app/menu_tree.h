#pragma once
// The main window's menu tree as data: the Win32 side builds its menus and accelerators
// from this table, and the menu-state rules address items by these ids.
#include <cstdint>
#include <span>

namespace lumvex {

enum class MenuId : uint16_t {
    None = 0,
    // File
    File = 100, Open = 101, OpenDir = 102, SptFile2 = 103, ResOpen = 104, SaveAs = 105,
    RecentFile0 = 110, RecentFile1, RecentFile2, RecentFile3, RecentFile4, RecentFile5,
    RecentDir0 = 120, RecentDir1, RecentDir2, RecentDir3, RecentDir4, RecentDir5,
    SptFile1 = 130, Exit = 199,
    // Edit
    Edit = 300, CopyFile = 301, CopyPicture = 302, CopyTo = 303, MoveTo = 304, OtherEdit = 305, Del = 306,
    // Image
    Image = 400, ZoomIn = 401, ZoomOut = 402, ZoomActual = 403, ZoomFit = 404, AutoSize = 405, FreeMove = 406,
    // Tools
    Tools = 500, FullScreen = 501, PlaySlide = 502, Wp = 503, WpCenter = 504, WpTile = 505, WpStretch = 506,
    Assoc = 507, Set = 508,
    // Context (pop-up only)
    Context = 600, Next = 601, Previous = 602, First = 603, Last = 604, GoToImage = 605,
    SizeConIn = 606, SizeConOut = 607, ZoomConActual = 608, ZoomConFit = 609, AutoSizeCon = 610,
    FullScreenCon = 611, Play = 612, Wallpaper = 613, WallpaperCenter = 614, WallpaperTile = 615,
    WallpaperStretch = 616, CopyImage = 617, OtherEditCon = 618, Other = 619, CopyToCon = 620,
    MoveToCon = 621, GoFile = 622, OpenCon = 623,
    // Selection (pop-up only)
    Select = 700, CopySel = 701, SaveSel = 702, WallpaperSel = 703, WallpaperSelCenter = 704,
    WallpaperSelTile = 705,
    // Help
    Help = 800, HelpText = 801, Hotkey = 802, About = 803,
};

// The system-menu command "置顶(&T)".
inline constexpr uint16_t kOnTopSystemCommand = 235;

enum class MenuKind : uint8_t { Popup, Item, Separator };

struct Shortcut {
    uint8_t vk = 0;      // virtual-key code, 0 for none
    bool ctrl = false;
    const char* text = "";  // shown after a tab in the caption
};

struct MenuEntry {
    uint8_t depth;        // 0 = menu of the bar (or a hidden pop-up menu), 1 = its item, ...
    MenuKind kind;
    MenuId id;
    const char* name;     // the item's name in the design, for diagnostics and tests
    const char* caption;
    Shortcut shortcut;
    bool hidden;          // not shown in the bar / in its menu
};

// Depth-first, in display order.
std::span<const MenuEntry> MainMenuTree();

const MenuEntry* FindMenuEntry(MenuId id);

}  // namespace lumvex
