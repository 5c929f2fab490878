#include "core/chrome/chrome.h"

#include "core/chrome/command_states.h"

namespace lumvex {

void Chrome::SetMainMenuEnabled() {
    for (const auto& [id, on] : MenuEnabledStates(MenuGroup::Bar, ctx_.state)) ctx_.ports.commands.setMenuEnabled(id, on);
}

void Chrome::SetContextMenuEnabled() {
    for (const auto& [id, on] : MenuEnabledStates(MenuGroup::Context, ctx_.state))
        ctx_.ports.commands.setMenuEnabled(id, on);
}

void Chrome::SetButtonState() {
    for (const auto& [index, on] : ToolbarEnabledStates(ctx_.state)) ctx_.ports.commands.setToolbarButtonEnabled(index, on);
}

void Chrome::ApplyChecks() {
    CommandSurface& c = ctx_.ports.commands;
    for (const auto& [id, on] : MenuCheckedStates(ctx_.state, ctx_.settings)) {
        bool& shown = menuMarks_[id];
        if (shown == on) continue;
        shown = on;
        c.setMenuChecked(id, on);
    }
    for (const auto& [index, on] : ToolbarCheckedStates(ctx_.state, ctx_.settings)) {
        bool& shown = buttonMarks_[static_cast<size_t>(index)];
        if (shown == on) continue;
        shown = on;
        c.setToolbarButtonChecked(index, on);
    }
    const bool onTop = RuleHolds(CheckRule::AlwaysOnTop, ctx_.state, ctx_.settings);
    if (onTop != onTopMark_) {
        onTopMark_ = onTop;
        c.checkOnTopSystemMenu(onTop);
    }
}

void Chrome::OnMenuPopup(MenuId id) {
    if (id == MenuId::File || id == MenuId::Edit || id == MenuId::Image || id == MenuId::Tools) SetMainMenuEnabled();
}

}  // namespace lumvex
