#pragma once
// The viewer's commands. Every menu item, context-menu alias, toolbar button and key
// action names one of these; the application dispatches them in one place.
#include <cstdint>

namespace lumvex {

enum class Command : uint8_t {
    None,
    // The file and its folder.
    Open, OpenFolder, Reload, SaveAs, Exit, OpenRecentFile, OpenRecentFolder,
    CopyFile, CopyPicture, CopyTo, MoveTo, EditExternal, Delete, ShowInFolder,
    // Browsing.
    Next, Previous, First, Last, GoTo,
    // The view.
    ZoomIn, ZoomOut, ZoomActual, ZoomFit, AutoSize, FreeMove, FullScreen, Slideshow, ToggleOnTop,
    // Tools.
    WallpaperCenter, WallpaperTile, WallpaperStretch, Associations, Options,
    // The region selection's menu.
    CopySelection, SaveSelection, SelectionWallpaperCenter, SelectionWallpaperTile,
    // Help.
    HelpText, Hotkeys, About,
    // Keys only: the image box moved by the keyboard, a selection drag cancelled.
    CancelSelection, ScrollLeft, ScrollUp, ScrollRight, ScrollDown, EdgeLeft, EdgeTop, EdgeRight, EdgeBottom, Center,
};
inline constexpr int kCommandCount = static_cast<int>(Command::Center) + 1;

// Where a command is run from. The context menu's items are aliases of the bar's and follow
// the same rules, so both are the menu; accelerators are menu items too.
enum class Surface : uint8_t { Menu, Toolbar, Key };

// Facts about the viewer's state that enabling rules and marks are made of. A rule is the
// set of facts it needs, all of them; the empty set always holds.
using Conditions = uint32_t;
namespace cond {
inline constexpr Conditions
    FileCurrent = 1u << 0,    // a file is current, shown or not
    ImageShown = 1u << 1,     // its picture is shown
    BeforeLast = 1u << 2,     // CurrentIndex < the count of images - 1
    AfterFirst = 1u << 3,     // CurrentIndex > 0
    NotFirst = 1u << 4,       // CurrentIndex != 0
    NotLast = 1u << 5,        // CurrentIndex + 1 != the count of images
    SeveralFiles = 1u << 6,   // more than one image
    NotOneFile = 1u << 7,     // not exactly one image
    MoveMode = 1u << 8,       // an image larger than the area, no drag in progress
    NotScrolling = 1u << 9,   // no arrow-key loop runs
    FullScreen = 1u << 10,
    Slideshow = 1u << 11,
    ZoomActual = 1u << 12,    // zoom type 0
    ZoomFit = 1u << 13,       // any other zoom type
    AutoSize = 1u << 14,
    FreeMove = 1u << 15,
    OnTop = 1u << 16;
}  // namespace cond

constexpr bool Holds(Conditions needed, Conditions held) { return (needed & held) == needed; }

// Commands that work on the image's own pixels: never on a smaller decode of it.
constexpr bool NeedsImagePixels(Command c) {
    switch (c) {
        case Command::SaveAs:
        case Command::CopyPicture:
        case Command::WallpaperCenter:
        case Command::WallpaperTile:
        case Command::WallpaperStretch:
        case Command::CopySelection:
        case Command::SaveSelection:
        case Command::SelectionWallpaperCenter:
        case Command::SelectionWallpaperTile: return true;
        default: return false;
    }
}

// The two zoom types form a radio group: their items show the mark as a bullet.
constexpr bool IsRadio(Command c) { return c == Command::ZoomActual || c == Command::ZoomFit; }

}  // namespace lumvex
