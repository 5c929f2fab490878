#pragma once
// The main window's menu tree as data, the one table from menu ids to commands: the Win32
// side builds its menus and accelerators from it; each item names the command it runs, whose
// rules give the item its enabled and checked states.
#include <cstdint>
#include <span>

#include "core/app/command.h"
#include "platform/ui_types.h"

namespace lumvex {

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
    Command command = Command::None;
    // A submenu's item runs no command: what it needs to be enabled, as a rule does.
    Conditions needs = 0;
};

// Depth-first, in display order.
std::span<const MenuEntry> MainMenuTree();

const MenuEntry* FindMenuEntry(MenuId id);

// The command a menu id runs (recent-list items included, their position in `index`).
struct MenuCommand {
    Command command = Command::None;
    int index = 0;
};
MenuCommand CommandForMenu(MenuId id);

// The command of a system-menu id; None for the system's own items.
Command CommandForSystemMenu(unsigned id);

}  // namespace lumvex
