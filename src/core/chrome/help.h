#pragma once
// The Help menu: the help text beside the program, the shortcut list and the about box.
#include "core/app/context.h"

namespace lumvex {

class Help {
public:
    explicit Help(ViewerContext& ctx) : ctx_(ctx) {}

    void ShowHelpText();
    void ShowHotkeys();
    void ShowAbout();

private:
    ViewerContext& ctx_;
};

}  // namespace lumvex
