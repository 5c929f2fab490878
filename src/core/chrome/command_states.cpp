/*
 * Decides, from one table, which commands each surface enables and which marks show.
 * HeldConditions turns the viewer state and settings into a bit set of facts. A command's row
 * gives, for each surface, the facts it needs, and the mark it shows; these are tested against the
 * held set through Holds. The menu and toolbar state lists walk the menu tree and the toolbar
 * table and ask the same rows, so editing a row changes every surface that offers that command.
 */
#include "core/chrome/command_states.h"

#include <algorithm>

#include "core/app/menu_tree.h"
#include "core/chrome/toolbar_rules.h"

namespace lumvex {
namespace {

using C = Command;
namespace f = cond;

struct CommandRules {
    Command command;
    // A zero for a surface means the command needs no fact there; rows list their fields in this
    // order.
    Conditions menu = 0, toolbar = 0, key = 0;  // what each surface needs to enable it
    Conditions mark = 0;                         // the fact its mark shows
};

constexpr Conditions kShown = f::FileCurrent | f::ImageShown;
constexpr Conditions kMove = f::ImageShown | f::MoveMode;
// Key scrolling also needs no key scroll under way, on top of what the edge and centre keys need.
constexpr Conditions kScroll = kMove | f::NotScrolling;

// Commands not listed are enabled everywhere and have no mark.
constexpr CommandRules kRules[] = {
    {C::Reload, f::FileCurrent},
    // The button needs a shown picture, the menu item a current file only.
    {C::SaveAs, f::FileCurrent, kShown},
    {C::CopyFile, f::FileCurrent},
    {C::CopyPicture, kShown, kShown},
    {C::CopyTo, f::FileCurrent},
    {C::MoveTo, f::FileCurrent},
    {C::EditExternal, kShown},
    {C::Delete, f::FileCurrent},
    {C::ShowInFolder, f::FileCurrent},
    // The menu offers only a step that leads somewhere; the buttons have their own form of
    // it; the keys need a current file only.
    {C::Next, f::FileCurrent | f::BeforeLast, f::FileCurrent | f::NotOneFile | f::NotLast, f::FileCurrent},
    {C::Previous, f::FileCurrent | f::AfterFirst, f::FileCurrent | f::NotOneFile | f::NotFirst, f::FileCurrent},
    {C::First, f::FileCurrent | f::SeveralFiles | f::NotFirst, 0, f::FileCurrent},
    {C::Last, f::FileCurrent | f::SeveralFiles | f::NotLast, 0, f::FileCurrent},
    {C::GoTo, f::FileCurrent | f::SeveralFiles, 0, f::FileCurrent},
    {C::ZoomIn, kShown, kShown, kShown},
    {C::ZoomOut, kShown, kShown, kShown},
    {C::ZoomActual, 0, 0, f::FileCurrent, f::ZoomActual},
    {C::ZoomFit, 0, 0, f::FileCurrent, f::ZoomFit},
    {C::AutoSize, 0, 0, 0, f::AutoSize},
    {C::FreeMove, 0, 0, 0, f::FreeMove},
    // Esc only leaves full screen.
    {C::FullScreen, 0, 0, f::FullScreen, f::FullScreen},
    {C::Slideshow, 0, 0, 0, f::Slideshow},
    {C::ToggleOnTop, 0, 0, 0, f::OnTop},
    // Esc ends a selection over any shown image, in every mode.
    {C::CancelSelection, 0, 0, f::ImageShown},
    {C::ScrollLeft, 0, 0, kScroll},
    {C::ScrollUp, 0, 0, kScroll},
    {C::ScrollRight, 0, 0, kScroll},
    {C::ScrollDown, 0, 0, kScroll},
    {C::EdgeLeft, 0, 0, kMove},
    {C::EdgeTop, 0, 0, kMove},
    {C::EdgeRight, 0, 0, kMove},
    {C::EdgeBottom, 0, 0, kMove},
    {C::Center, 0, 0, kMove},
};

// Runs at compile time. RulesOf returns the first matching row, so a second row for the same
// command would be silently ignored.
constexpr bool OneRowPerCommand() {
    for (size_t i = 0; i < std::size(kRules); ++i)
        for (size_t j = i + 1; j < std::size(kRules); ++j)
            if (kRules[i].command == kRules[j].command) return false;
    return true;
}
static_assert(OneRowPerCommand());

const CommandRules& RulesOf(Command c) {
    // Unlisted commands get a row of zeros: no needs and no mark.
    static constexpr CommandRules kNone{C::None};
    for (const CommandRules& r : kRules)
        if (r.command == c) return r;
    return kNone;
}

// A submenu runs no command: its own row says what it needs.
Conditions MenuRowNeeds(const MenuEntry& e) {
    return e.command == C::None ? e.needs : EnableNeeds(e.command, Surface::Menu);
}

}  // namespace

Conditions HeldConditions(const ViewerState& s, const Settings& settings, bool moveMode) {
    // The pairs differ only outside the list. For i = -1 and n = 3, AfterFirst is off but NotFirst
    // is on. For i = 0 and n = 1, all six position facts are off.
    const int32_t i = s.CurrentIndex, n = static_cast<int32_t>(s.ImageList.size());
    Conditions held = 0;
    const auto set = [&](Conditions fact, bool on) {
        if (on) held |= fact;
    };
    set(f::FileCurrent, !s.CurrentFile.empty());
    set(f::ImageShown, s.ImageShown);
    set(f::BeforeLast, i < n - 1);
    set(f::AfterFirst, i > 0);
    set(f::NotFirst, i != 0);
    set(f::NotLast, i + 1 != n);
    set(f::SeveralFiles, n > 1);
    set(f::NotOneFile, n != 1);
    set(f::MoveMode, moveMode);
    set(f::NotScrolling, !s.KeyScrolling);
    set(f::FullScreen, s.FullScreenOn);
    set(f::Slideshow, s.SlideShowOn);
    set(f::ZoomActual, settings.ZoomType == 0);
    set(f::ZoomFit, settings.ZoomType != 0);
    set(f::AutoSize, settings.AutoSize);
    set(f::FreeMove, settings.FreeMove);
    set(f::OnTop, settings.AlwaysOnTop);
    return held;
}

// A Surface value outside the three cases falls through to 0.
Conditions EnableNeeds(Command command, Surface surface) {
    const CommandRules& r = RulesOf(command);
    switch (surface) {
        case Surface::Menu: return r.menu;
        case Surface::Toolbar: return r.toolbar;
        case Surface::Key: return r.key;
    }
    return 0;
}

bool IsEnabled(Command command, Surface surface, Conditions held) {
    return Holds(EnableNeeds(command, surface), held);
}

Conditions MarkOf(Command command) { return RulesOf(command).mark; }

bool IsChecked(Command command, Conditions held) {
    const Conditions mark = MarkOf(command);
    // The mark != 0 test keeps a command without a mark from ever reading as checked.
    return mark != 0 && Holds(mark, held);
}

MenuStates MenuEnabledStates(MenuGroup group, Conditions held) {
    MenuStates out;
    MenuGroup current = MenuGroup::Bar;
    for (const MenuEntry& e : MainMenuTree()) {
        // Depth-0 entries open a top-level group, and the rows below belong to the last group
        // seen. Rows before any top entry count as Bar.
        if (e.depth == 0) {
            current = e.id == MenuId::ContextMenu     ? MenuGroup::Context
                      : e.id == MenuId::SelectionMenu ? MenuGroup::Selection
                                                      : MenuGroup::Bar;
            continue;
        }
        const Conditions needs = MenuRowNeeds(e);
        // Rows that need nothing are left out, so their enabled state is never sent.
        if (current == group && needs != 0) out.emplace_back(e.id, Holds(needs, held));
    }
    return out;
}

MenuStates MenuCheckedStates(Conditions held) {
    MenuStates out;
    // Marks are collected from every group of the tree, not from one group only.
    for (const MenuEntry& e : MainMenuTree())
        if (MarkOf(e.command) != 0) out.emplace_back(e.id, IsChecked(e.command, held));
    return out;
}

ButtonStates ToolbarEnabledStates(Conditions held) {
    std::vector<int> order;
    const auto buttons = ToolbarButtons();
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
        if (buttons[static_cast<size_t>(i)].enableOrder != 0) order.push_back(i);
    // Without a current file every one is disabled, in the table's order.
    if (held & f::FileCurrent)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return buttons[static_cast<size_t>(a)].enableOrder < buttons[static_cast<size_t>(b)].enableOrder;
        });
    ButtonStates out;
    for (int i : order) out.emplace_back(i, IsEnabled(buttons[static_cast<size_t>(i)].command, Surface::Toolbar, held));
    return out;
}

ButtonStates ToolbarCheckedStates(Conditions held) {
    ButtonStates out;
    int i = 0;
    for (const ToolbarButton& b : ToolbarButtons()) {
        // The index i advances for every button, so it matches the table position even where a
        // button is skipped.
        if (MarkOf(b.command) != 0) out.emplace_back(i, IsChecked(b.command, held));
        ++i;
    }
    return out;
}

}  // namespace lumvex
