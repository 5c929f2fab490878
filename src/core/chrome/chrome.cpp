/*
 * Pushes the command states into the command surface of the viewer context. Each call recomputes
 * the held conditions from the current state and settings. The enabled states are sent in full
 * every time, while ApplyChecks remembers the last mark it sent for each item and sends only the
 * marks that differ from it.
 */
#include "core/chrome/chrome.h"

#include "core/chrome/command_states.h"

namespace lumvex {

Conditions Chrome::Held() const { return HeldConditions(ctx_.state, ctx_.settings); }

void Chrome::SetMainMenuEnabled() {
    for (const auto& [id, on] : MenuEnabledStates(MenuGroup::Bar, Held())) ctx_.ports.commands.setMenuEnabled(id, on);
}

void Chrome::SetContextMenuEnabled() {
    for (const auto& [id, on] : MenuEnabledStates(MenuGroup::Context, Held()))
        ctx_.ports.commands.setMenuEnabled(id, on);
}

void Chrome::SetButtonState() {
    for (const auto& [index, on] : ToolbarEnabledStates(Held())) ctx_.ports.commands.setToolbarButtonEnabled(index, on);
}

void Chrome::ApplyChecks() {
    CommandSurface& c = ctx_.ports.commands;
    const Conditions held = Held();
    for (const auto& [id, on] : MenuCheckedStates(held)) {
        // operator[] inserts false for an id not seen before, matching the surface's starting
        // state. So a first "on" is sent and a first "off" is skipped.
        bool& shown = menuMarks_[id];
        if (shown == on) continue;
        shown = on;
        c.setMenuChecked(id, on);
    }
    for (const auto& [index, on] : ToolbarCheckedStates(held)) {
        // The index comes from the toolbar table; it must stay below kToolbarButtons for the
        // array.
        bool& shown = buttonMarks_[static_cast<size_t>(index)];
        if (shown == on) continue;
        shown = on;
        c.setToolbarButtonChecked(index, on);
    }
    const bool onTop = IsChecked(Command::ToggleOnTop, held);
    if (onTop != onTopMark_) {
        onTopMark_ = onTop;
        c.checkOnTopSystemMenu(onTop);
    }
}

void Chrome::OnMenuPopup(MenuId id) {
    if (id == MenuId::FileMenu || id == MenuId::EditMenu || id == MenuId::ImageMenu || id == MenuId::ToolsMenu)
        SetMainMenuEnabled();
}

}  // namespace lumvex
