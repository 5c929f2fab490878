#include "core/chrome/command_states.h"

#include "core/app/menu_tree.h"
#include "core/chrome/toolbar_rules.h"

namespace lumvex {

bool RuleHolds(EnableRule rule, const ViewerState& s) {
    if (rule == EnableRule::Always) return true;
    if (s.CurrentFile.empty()) return false;
    const int32_t i = s.CurrentIndex, n = static_cast<int32_t>(s.ImageList.size());
    switch (rule) {
        case EnableRule::Always: case EnableRule::FileCurrent: return true;
        case EnableRule::ImageShown: return s.ImageShown;
        case EnableRule::HasNext: return i < n - 1;
        case EnableRule::HasPrevious: return i > 0;
        case EnableRule::NotFirst: return n > 1 && i != 0;
        case EnableRule::NotLast: return n > 1 && i + 1 != n;
        case EnableRule::SeveralFiles: return n > 1;
        case EnableRule::ButtonPrevious: return n != 1 && i != 0;
        case EnableRule::ButtonNext: return n != 1 && i + 1 != n;
    }
    return true;
}

bool RuleHolds(CheckRule rule, const ViewerState& s, const Settings& settings) {
    switch (rule) {
        case CheckRule::None: return false;
        case CheckRule::ZoomActual: return settings.ZoomType == 0;
        case CheckRule::ZoomFit: return settings.ZoomType != 0;
        case CheckRule::AutoSize: return settings.AutoSize;
        case CheckRule::FreeMove: return settings.FreeMove;
        case CheckRule::FullScreen: return s.FullScreenOn;
        case CheckRule::Slideshow: return s.SlideShowOn;
        case CheckRule::AlwaysOnTop: return settings.AlwaysOnTop;
    }
    return false;
}

MenuStates MenuEnabledStates(MenuGroup group, const ViewerState& s) {
    MenuStates out;
    MenuGroup current = MenuGroup::Bar;
    for (const MenuEntry& e : MainMenuTree()) {
        if (e.depth == 0) {
            current = e.id == MenuId::Context ? MenuGroup::Context
                      : e.id == MenuId::Select ? MenuGroup::Selection
                                               : MenuGroup::Bar;
            continue;
        }
        if (current == group && e.enable != EnableRule::Always) out.emplace_back(e.id, RuleHolds(e.enable, s));
    }
    return out;
}

MenuStates MenuCheckedStates(const ViewerState& s, const Settings& settings) {
    MenuStates out;
    for (const MenuEntry& e : MainMenuTree())
        if (e.check != CheckRule::None) out.emplace_back(e.id, RuleHolds(e.check, s, settings));
    return out;
}

ButtonStates ToolbarEnabledStates(const ViewerState& s) {
    ButtonStates out;
    for (int i : ToolbarEnableOrder(!s.CurrentFile.empty()))
        out.emplace_back(i, RuleHolds(ToolbarButtons()[static_cast<size_t>(i)].enable, s));
    return out;
}

ButtonStates ToolbarCheckedStates(const ViewerState& s, const Settings& settings) {
    ButtonStates out;
    int i = 0;
    for (const ToolbarButton& b : ToolbarButtons()) {
        if (b.check != CheckRule::None) out.emplace_back(i, RuleHolds(b.check, s, settings));
        ++i;
    }
    return out;
}

}  // namespace lumvex
