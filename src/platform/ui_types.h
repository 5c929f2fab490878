#pragma once
// Value types that the core and the window side both speak: command ids of the menus,
// the strips of the main window, cursors and message icons.
#include <array>
#include <cstdint>

#include "platform/geometry.h"

namespace lumvex {

// The ids of the menu items; WM_COMMAND carries them, and tests address items by them. The
// numbers are the program's own and never change. An item of the context menu that repeats
// one of the bar's is named for it with "Context" in front.
enum class MenuId : uint16_t {
    None = 0,
    // File
    FileMenu = 100, Open = 101, OpenFolder = 102, SeparatorAfterOpen = 103, Reload = 104, SaveAs = 105,
    // The hidden separators that the recent files and folders follow, then the items themselves.
    RecentFile0 = 110, RecentFile1, RecentFile2, RecentFile3, RecentFile4, RecentFile5,
    RecentDir0 = 120, RecentDir1, RecentDir2, RecentDir3, RecentDir4, RecentDir5,
    SeparatorBeforeExit = 130, Exit = 199,
    // Edit
    EditMenu = 300, CopyFile = 301, CopyPicture = 302, CopyTo = 303, MoveTo = 304, EditExternal = 305, Delete = 306,
    // Image
    ImageMenu = 400, ZoomIn = 401, ZoomOut = 402, ZoomActual = 403, ZoomFit = 404, AutoSize = 405, FreeMove = 406,
    // Tools
    ToolsMenu = 500, FullScreen = 501, Slideshow = 502, WallpaperSubmenu = 503, WallpaperCenter = 504,
    WallpaperTile = 505, WallpaperStretch = 506, Associations = 507, Options = 508,
    // Context (pop-up only)
    ContextMenu = 600, Next = 601, Previous = 602, First = 603, Last = 604, GoTo = 605,
    ContextZoomIn = 606, ContextZoomOut = 607, ContextZoomActual = 608, ContextZoomFit = 609, ContextAutoSize = 610,
    ContextFullScreen = 611, ContextSlideshow = 612, ContextWallpaperSubmenu = 613, ContextWallpaperCenter = 614,
    ContextWallpaperTile = 615, ContextWallpaperStretch = 616, ContextCopyPicture = 617, ContextEditExternal = 618,
    ContextMoreSubmenu = 619, ContextCopyTo = 620, ContextMoveTo = 621, ShowInFolder = 622, ContextOpen = 623,
    // Selection (pop-up only)
    SelectionMenu = 700, CopySelection = 701, SaveSelection = 702, SelectionWallpaperSubmenu = 703,
    SelectionWallpaperCenter = 704, SelectionWallpaperTile = 705,
    // Help
    HelpMenu = 800, HelpText = 801, Hotkeys = 802, About = 803,
};

// The system-menu command "置顶(&T)".
inline constexpr uint16_t kOnTopSystemCommand = 235;

inline constexpr int kToolbarButtons = 15;
// Names no toolbar button.
inline constexpr int kNoToolbarButton = -1;

enum class MessageIcon { Information, Warning };

// The cursor of the image box: the view's mode.
enum class ImageCursor { Default, Move, Grab, Select };

// One description / pattern pair of a file dialog's type list.
struct FileFilter {
    const char* description;
    const char* patterns;
};

inline constexpr int kPanelCount = 6;
inline constexpr int kSplitCount = 5;
inline constexpr int kPathPanel = 4;

// The main window's strips in pixels: two etched lines, the toolbar, the viewing area and
// the status bar with its six panels.
struct MainLayoutPx {
    int32_t line1Y = 0, line2Y = 0, lineWidth = 0;
    PixelRect toolbar, viewArea, statusBar;
    std::array<PixelRect, kPanelCount> panels;  // relative to the status bar
    std::array<PixelRect, kSplitCount> splits;  // relative to the toolbar
    friend bool operator==(const MainLayoutPx&, const MainLayoutPx&) = default;
};

}  // namespace lumvex
