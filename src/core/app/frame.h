#pragma once
// The main window's frame: its title, its place on the screen and the centre it keeps,
// always-on-top, and the strips laid out for its client size.
#include <string>

#include "core/app/context.h"
#include "core/app/layout.h"
#include "core/app/version.h"
#include "core/chrome/chrome.h"

namespace lumvex {

class MainFrame {
public:
    MainFrame(ViewerContext& ctx, Chrome& chrome, ProgramVersion version)
        : ctx_(ctx), chrome_(chrome), version_(version) {}

    // "Lumvex - name" while a file is current, otherwise the program with its version.
    std::string WindowTitle() const;
    void SetWinTitle();
    void SetWinOnTop(bool on);
    // Where the window goes at start: maximised, its saved rectangle, or centred.
    void PlaceAtStart();
    // The centre of a normal window, kept for auto-size to come back to.
    void UpdateCenterPos();
    // The strips laid out for the current client size.
    void ResizeControl();
    const MainLayoutPx& layout() const { return layout_; }
    // The window record that goes into the settings at exit.
    void SaveWindowRecord();

private:
    ViewerContext& ctx_;
    Chrome& chrome_;  // the marks of always-on-top
    ProgramVersion version_;
    MainLayoutPx layout_;
};

}  // namespace lumvex
