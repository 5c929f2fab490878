#pragma once
// The Help menu: the help text beside the program, the shortcut list and the about box.
#include "core/app/context.h"
#include "core/app/version.h"

namespace lumvex {

class Help {
public:
    Help(ViewerContext& ctx, ProgramVersion version) : ctx_(ctx), version_(version) {}

    void ShowHelpText();
    void ShowHotkeys();
    void ShowAbout();

private:
    ViewerContext& ctx_;
    ProgramVersion version_;
};

}  // namespace lumvex
