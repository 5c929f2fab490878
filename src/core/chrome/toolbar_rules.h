#pragma once
// The toolbar as data: where each button sits, its tooltip, the command a click runs (whose
// rules give the button its enabled and checked states), when its state is set and whether
// a click on it brings the cursor back over it.
#include <array>
#include <cstdint>
#include <span>

#include "core/app/command.h"
#include "platform/ui_types.h"

namespace lumvex {

// Whether a click stores its point, so that the cursor is put back over the button once the
// window has resized itself.
enum class ReturnPoint : uint8_t { Never, Always, WhileAutoSize };

struct ToolbarButton {
    int left;             // twips in the toolbar strip; every button is 315 x 300 at y 15
    const char* tooltip;
    Command command;      // the command a click runs
    // The buttons whose state depends on the viewer's are set in this order (1 first) while
    // a file is current, and in the table's order while none is; 0: never disabled.
    uint8_t enableOrder = 0;
    ReturnPoint returnPoint = ReturnPoint::Never;
};
std::span<const ToolbarButton> ToolbarButtons();

}  // namespace lumvex
