#pragma once
// The one place where command states are decided: whether an item or button is enabled and
// whether it shows its mark, from the viewer's state and settings, by the rules that the
// menu tree and the toolbar table carry.
#include <utility>
#include <vector>

#include "core/app/command.h"
#include "core/app/viewer_state.h"
#include "core/config/settings.h"
#include "platform/ui_types.h"

namespace lumvex {

bool RuleHolds(EnableRule rule, const ViewerState& s);
bool RuleHolds(CheckRule rule, const ViewerState& s, const Settings& settings);

// The menus whose items' states are set together.
enum class MenuGroup { Bar, Context, Selection };

using MenuStates = std::vector<std::pair<MenuId, bool>>;
using ButtonStates = std::vector<std::pair<int, bool>>;

// Enabled states of the group's items that have a rule; the others are never disabled.
MenuStates MenuEnabledStates(MenuGroup group, const ViewerState& s);
// Marks of every menu item that has a check rule.
MenuStates MenuCheckedStates(const ViewerState& s, const Settings& settings);
// Enabled states of the buttons that depend on the state, in the order they are set.
ButtonStates ToolbarEnabledStates(const ViewerState& s);
// Marks of the checkable buttons.
ButtonStates ToolbarCheckedStates(const ViewerState& s, const Settings& settings);

}  // namespace lumvex
