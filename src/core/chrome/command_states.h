#pragma once
// The one place where command states are decided. One table says, per command, what each
// surface needs of the viewer's state to enable it and which fact its mark shows; the menus
// and the toolbar get the states of the commands their rows name.
#include <utility>
#include <vector>

#include "core/app/command.h"
#include "core/app/viewer_state.h"
#include "core/config/settings.h"
#include "platform/ui_types.h"

namespace lumvex {

// The facts that hold now. Move mode is the image box's, known to the key handler only.
Conditions HeldConditions(const ViewerState& s, const Settings& settings, bool moveMode = false);

// What `surface` needs to enable `command`; nothing for a command it never disables.
Conditions EnableNeeds(Command command, Surface surface);
bool IsEnabled(Command command, Surface surface, Conditions held);
// The fact the command's mark shows; nothing when it has no mark.
Conditions MarkOf(Command command);
bool IsChecked(Command command, Conditions held);

// The menus whose items' states are set together.
enum class MenuGroup { Bar, Context, Selection };

using MenuStates = std::vector<std::pair<MenuId, bool>>;
using ButtonStates = std::vector<std::pair<int, bool>>;

// Enabled states of the group's items that have a rule; the others are never disabled.
MenuStates MenuEnabledStates(MenuGroup group, Conditions held);
// Marks of every menu item whose command has one.
MenuStates MenuCheckedStates(Conditions held);
// Enabled states of the buttons that depend on the state, in the order they are set.
ButtonStates ToolbarEnabledStates(Conditions held);
// Marks of the checkable buttons.
ButtonStates ToolbarCheckedStates(Conditions held);

}  // namespace lumvex
