#pragma once
// The toolbar as data and its enabling rule.
#include <span>
#include <utility>
#include <vector>

#include "core/app/menu_tree.h"
#include "core/app/viewer_state.h"

namespace lumvex {

inline constexpr int kToolbarButtons = 15;

struct ToolbarButton {
    int left;             // twips in the toolbar strip; every button is 315 x 300 at y 15
    const char* tooltip;
    MenuId command;       // the command a click runs
};
std::span<const ToolbarButton> ToolbarButtons();

// Buttons that depend on the state, in the order they are set: 2, 3, 6, 7, 4, 5 (and 2, 3,
// 4, 5, 6, 7 while no file is current). Every other button is always enabled.
std::vector<std::pair<int, bool>> ToolbarEnabled(const ViewerState& s);

}  // namespace lumvex
