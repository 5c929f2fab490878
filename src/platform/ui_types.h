#pragma once
// Value types that the core and the window side both speak: command ids of the menus,
// the strips of the main window, cursors and message icons.
#include <array>
#include <cstdint>

#include "platform/geometry.h"

namespace lumvex {

// The ids of the menu items; WM_COMMAND carries them, and tests address items by them.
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

inline constexpr int kToolbarButtons = 15;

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
