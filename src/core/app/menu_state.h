#pragma once
// Which menu items are enabled, from the viewer's state. The states live in the menus and
// are recomputed only when these rules run (a menu opens, an open ends, the context menu
// pops up).
#include <utility>
#include <vector>

#include "core/app/menu_tree.h"
#include "core/app/viewer_state.h"

namespace lumvex {

using MenuStates = std::vector<std::pair<MenuId, bool>>;

// The menu bar's File, Edit, Image and Tools items that depend on the state; every other
// item of the bar is never disabled.
MenuStates MainMenuEnabled(const ViewerState& s);
// The context menu's items that depend on the state.
MenuStates ContextMenuEnabled(const ViewerState& s);

}  // namespace lumvex
