#pragma once
// The toolbar as data: where each button sits, its tooltip, the command a click runs and
// the rules of its enabled and checked states.
#include <array>
#include <span>

#include "core/app/command.h"
#include "platform/ui_types.h"

namespace lumvex {

struct ToolbarButton {
    int left;             // twips in the toolbar strip; every button is 315 x 300 at y 15
    const char* tooltip;
    Command command;      // the command a click runs
    EnableRule enable = EnableRule::Always;
    CheckRule check = CheckRule::None;
};
std::span<const ToolbarButton> ToolbarButtons();

// The order in which the state-dependent buttons are set: 2, 3, 6, 7, 4, 5, and while no
// file is current 2, 3, 4, 5, 6, 7.
std::span<const int> ToolbarEnableOrder(bool fileCurrent);

}  // namespace lumvex
