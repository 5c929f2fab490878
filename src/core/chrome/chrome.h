#pragma once
// Puts the command states onto the menus, the toolbar and the system menu. Enabled states
// are set at the moments the viewer chooses (a menu opens, an open ends, the context menu
// pops up); marks follow every change of the settings or modes they show.
#include <array>
#include <map>

#include "core/app/command.h"
#include "core/app/context.h"
#include "platform/ui_types.h"

namespace lumvex {

class Chrome {
public:
    explicit Chrome(ViewerContext& ctx) : ctx_(ctx) {}

    void SetMainMenuEnabled();
    void SetContextMenuEnabled();
    void SetButtonState();
    // Marks of menu items, toolbar buttons and the system menu's item, where they changed.
    void ApplyChecks();
    // A menu of the tree is about to open.
    void OnMenuPopup(MenuId id);

private:
    Conditions Held() const;

    ViewerContext& ctx_;
    // What the surfaces show now: every mark starts off.
    std::map<MenuId, bool> menuMarks_;
    std::array<bool, kToolbarButtons> buttonMarks_{};
    bool onTopMark_ = false;
};

}  // namespace lumvex
