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

// When an item or button is enabled (items without a rule are never disabled).
enum class EnableRule : uint8_t {
    Always,
    FileCurrent,     // a file is current, shown or not
    ImageShown,      // a file is current and its picture is shown
    HasNext,         // a file after the current one
    HasPrevious,     // a file before the current one
    NotFirst,        // several files, the current one not the first
    NotLast,         // several files, the current one not the last
    SeveralFiles,    // more than one file in the list
    ButtonPrevious,  // the toolbar's form: not the only file and not the first
    ButtonNext,      // the toolbar's form: not the only file and not the last
};

// When an item or button shows its mark.
enum class CheckRule : uint8_t { None, ZoomActual, ZoomFit, AutoSize, FreeMove, FullScreen, Slideshow, AlwaysOnTop };

// The two zoom types form a radio group: their items show the mark as a bullet.
constexpr bool IsRadio(CheckRule r) { return r == CheckRule::ZoomActual || r == CheckRule::ZoomFit; }

}  // namespace lumvex
