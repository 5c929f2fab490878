/*
 * Carries out the main window's frame duties through the window port. It builds the title from the
 * current file and the program version, and it picks the start placement from the settings, the
 * work areas and the DPI. It also keeps the centre of a normal window, lays out the strips for the
 * client size and writes the window record back into the settings. Only SetWinOnTop,
 * UpdateCenterPos and SaveWindowRecord write into the shared settings or state. layout_ holds
 * whatever the last ResizeControl computed, so layout() is only current after ResizeControl has
 * run for the present client size.
 */
#include "core/app/frame.h"

#include "core/app/window_record.h"
#include "core/browse/status_text.h"

namespace lumvex {

std::string MainFrame::WindowTitle() const {
    return lumvex::WindowTitle(ctx_.state.CurrentFile, version_.major, version_.minor);
}

void MainFrame::SetWinTitle() { ctx_.ports.window.setTitle(WindowTitle()); }

void MainFrame::SetWinOnTop(bool on) {
    ctx_.settings.AlwaysOnTop = on;
    // Full screen stays topmost; leaving it applies the setting.
    if (!ctx_.state.FullScreenOn) ctx_.ports.window.setTopMost(on);
    // The marks are refreshed after AlwaysOnTop is stored, so the check follows the setting even
    // in full screen, where the window itself is left as it is.
    chrome_.ApplyChecks();
}

void MainFrame::PlaceAtStart() {
    WindowPort& w = ctx_.ports.window;
    const InitialPlacement p = PlanInitialPlacement(ctx_.settings, w.workAreas(), w.dpi());
    switch (p.kind) {
        case InitialPlacement::Kind::Maximize: w.maximize(); break;
        case InitialPlacement::Kind::SavedRect: w.moveWindow(p.rect); break;
        // DefaultCentered keeps the planned rectangle's size and only moves it to the middle of
        // the whole screen.
        case InitialPlacement::Kind::DefaultCentered: w.moveWindow(CenterOnScreen(p.rect, w.screenSize())); break;
        case InitialPlacement::Kind::DesignedCentered:
            // The client size is set first so that windowRect() then reports the outer size with
            // its borders, which is what gets centred.
            w.setClientSize(DesignedClientSize(w.dpi()));
            w.moveWindow(CenterOnScreen(w.windowRect(), w.screenSize()));
            break;
    }
}

void MainFrame::UpdateCenterPos() {
    WindowPort& w = ctx_.ports.window;
    // Full-screen, maximised and minimised rectangles are skipped, so the kept centre stays that
    // of the last normal window.
    if (ctx_.state.FullScreenOn || w.windowState() != WindowState::Normal) return;
    const CenterPoint c = WindowCenter(w.windowRect());
    ctx_.state.WindowCenterX = c.x;
    ctx_.state.WindowCenterY = c.y;
}

void MainFrame::ResizeControl() {
    layout_ = ComputeMainLayout(ctx_.ports.window.clientSize(), ctx_.ports.window.dpi());
    if (ctx_.state.FullScreenOn) {
        // Exactly the screen, whatever the rounding of the strips' twips gives.
        const PixelSize screen = ctx_.ports.window.screenSize();
        layout_.viewArea.width = screen.width;
        layout_.viewArea.height = screen.height;
    }
    ctx_.ports.window.placeStrips(layout_);
}

void MainFrame::SaveWindowRecord() {
    WindowPort& w = ctx_.ports.window;
    ctx_.settings.Wnd =
        SaveWinSize(ctx_.settings.Wnd, ctx_.state.FullScreenOn, ctx_.settings.AutoSize, w.windowState(), w.windowRect());
}

}  // namespace lumvex
