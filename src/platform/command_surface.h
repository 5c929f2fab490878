#pragma once
// Where commands show their states: the menus (bar, context and selection menus, the
// system menu's "always on top" item) and the toolbar's buttons.
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/ui_types.h"

namespace lumvex {

struct CommandSurface {
    virtual ~CommandSurface() = default;

    // By id in every menu that holds the item; a submenu's own item included.
    virtual void setMenuEnabled(MenuId id, bool enabled) = 0;
    // The item's mark; radio items of the menu tree show it as a bullet.
    virtual void setMenuChecked(MenuId id, bool checked) = 0;

    // The toolbar's buttons by index (0..14).
    virtual void setToolbarButtonEnabled(int index, bool enabled) = 0;
    virtual void setToolbarButtonChecked(int index, bool checked) = 0;

    // The "always on top" item of the system menu.
    virtual void addOnTopSystemMenu() = 0;
    virtual void checkOnTopSystemMenu(bool on) = 0;

    // Puts the mouse cursor over toolbar button `index`, at `at` in the button's pixels.
    virtual void putCursorOnButton(int index, PixelPoint at) = 0;

    // The image's pop-up menu at the cursor, "全屏(&F)" its default item; returns when it closed.
    virtual void popupContextMenu() = 0;

    // The recent files (`folders` false) or folders of the File menu, newest first, at most
    // five: item n gets id RecentFile0 + n (RecentDir0 + n) and captions[n - 1]; the separator
    // before them shows while the list holds any. An empty list takes them all away.
    virtual void setRecentMenu(bool folders, const std::vector<std::string>& captions) = 0;

    // The selection menu "选择(&L)" at the cursor; returns when it closed.
    virtual void popupSelectionMenu() = 0;
};

}  // namespace lumvex
