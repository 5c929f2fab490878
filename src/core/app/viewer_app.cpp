#include "core/app/viewer_app.h"

#include "core/app/paths.h"
#include "core/app/window_record.h"
#include "core/browse/status_text.h"
#include "core/chrome/help_texts.h"
#include "core/util/step.h"

namespace lumvex {

ViewerApp::ViewerApp(AppPorts ports, ProgramVersion version) : ports_(ports), version_(version) {}

void ViewerApp::Initialize(TwipsPerPixel tpp) {
    state_.TwipsPerPixelX = tpp.x;
    state_.TwipsPerPixelY = tpp.y;
    Step([&] { LoadSettings(settings_, ports_.fs, ports_.ini); });
}

std::string ViewerApp::WindowTitle() const {
    return lumvex::WindowTitle(state_.CurrentFile, version_.major, version_.minor);
}

void ViewerApp::SetWinTitle() { ports_.view.setTitle(WindowTitle()); }

void ViewerApp::Load(const std::string& rawCommandLine) {
    Step([&] { InitBase(); });
    Step([&] { ports_.view.acceptDroppedFiles(true); });
    Step([&] { state_.HookInstalled = ports_.view.installMessageHook(true); });
    Step([&] {
        state_.CommandLine = CleanCommandLine(rawCommandLine);
        // A path typed relative to a console's folder has no folder part of its own; the
        // browse list would be built from the wrong folder.
        if (!state_.CommandLine.empty() && !IsAbsolutePath(state_.CommandLine))
            state_.CommandLine = ports_.fs.absolutePath(state_.CommandLine);
    });
    Step([&] { ResizeControl(); });
    Step([&] { ports_.view.show(); });
    Step([&] {
        if (state_.CommandLine.empty()) return;
        ShellOpenImage(state_.CommandLine, false, false, false);
        ports_.view.processPendingEvents();
    });
    // The association prompt joins here with the association dialog.
}

void ViewerApp::InitBase() {
    MainView& v = ports_.view;
    const TwipsPerPixel tpp{state_.TwipsPerPixelX, state_.TwipsPerPixelY};
    Step([&] { SetWinTitle(); });
    Step([&] { v.addOnTopSystemMenu(); });
    Step([&] {
        InitialPlacement p = PlanInitialPlacement(settings_);
        switch (p.kind) {
            case InitialPlacement::Kind::Maximize: v.maximize(); break;
            case InitialPlacement::Kind::SavedRect: v.moveWindow(p.rect); break;
            case InitialPlacement::Kind::DefaultCentered:
                v.moveWindow(CenterOnScreen(p.rect, v.screenSize()));
                break;
            case InitialPlacement::Kind::DesignedCentered:
                v.setClientSize(DesignedClientSize(tpp));
                v.moveWindow(CenterOnScreen(v.windowRect(), v.screenSize()));
                break;
        }
    });
    Step([&] { UpdateCenterPos(); });
    Step([&] { SelectZoomType(settings_.ZoomType); });
    Step([&] {
        if (settings_.AutoSize) ToggleAutoSize();
    });
    Step([&] { v.setViewBackground(BackColorRgb(settings_.BackColor)); });
    Step([&] {
        if (settings_.FreeMove) ToggleFreeMove();
    });
    Step([&] { SetMainMenuEnabled(); });
    Step([&] { SetContextMenuEnabled(); });
    Step([&] { SetButtonState(); });
    Step([&] {
        if (settings_.AlwaysOnTop) SetWinOnTop(true);
    });
}

void ViewerApp::QueryUnload() {
    Step([&] { state_.CurrentPicture.reset(); });
    Step([&] {
        state_.FolderScratch.clear();
        state_.ImageList.clear();
        state_.ImageCount = 0;
    });
    Step([&] { state_.ButtonPictures.clear(); });
    Step([&] { ports_.view.acceptDroppedFiles(false); });
    Step([&] { state_.HookInstalled = ports_.view.installMessageHook(false); });
    state_.KeyScrolling = false;
    Step([&] {
        settings_.Wnd = SaveWinSize(settings_.Wnd, state_.FullScreenOn, settings_.AutoSize,
                                    ports_.view.windowState(), ports_.view.windowRect());
    });
    Step([&] { SaveSettings(settings_, ports_.ini); });
}

void ViewerApp::ResizeControl() {
    layout_ = ComputeMainLayout(ports_.view.clientSize(), Tpp());
    ports_.view.placeStrips(layout_);
}

void ViewerApp::OnResize() {
    Step([&] { ResizeControl(); });
    Step([&] {
        if (state_.AutoSizing) return;
        if (settings_.ZoomType == 1) PaintImage(state_.CurrentPicture, settings_.ZoomType, false, false);
        else ImageCenter();
    });
    Step([&] { SetMousePointer(); });
    Step([&] {
        if (!state_.AutoSizing) UpdateCenterPos();
    });
}

void ViewerApp::OnMoved() {
    if (!state_.AutoSizing) Step([&] { UpdateCenterPos(); });
}

void ViewerApp::UpdateCenterPos() {
    if (state_.FullScreenOn || ports_.view.windowState() != WindowState::Normal) return;
    CenterPoint c = WindowCenter(ports_.view.windowRect());
    state_.WindowCenterX = c.x;
    state_.WindowCenterY = c.y;
}

void ViewerApp::OnSystemCommand(unsigned id) {
    if (id == kOnTopSystemCommand) SetWinOnTop(!settings_.AlwaysOnTop);
}

void ViewerApp::SetWinOnTop(bool on) {
    settings_.AlwaysOnTop = on;
    Step([&] { ports_.view.setTopMost(on); });
    Step([&] { ports_.view.checkOnTopSystemMenu(on); });
}

void ViewerApp::CheckZoomMenuItem(int32_t index) {
    ports_.view.setMenuRadio(MenuId::ZoomActual, MenuId::ZoomFit, index == 0 ? MenuId::ZoomActual : MenuId::ZoomFit);
}

void ViewerApp::SelectZoomType(int32_t index) {
    index = index == 0 ? 0 : 1;
    Step([&] { CheckZoomMenuItem(index); });
    Step([&] {
        ports_.view.setToolbarButtonChecked(8, index == 0);
        ports_.view.setToolbarButtonChecked(9, index == 1);
    });
    settings_.ZoomType = index;
    if (state_.ImageShown) Step([&] { PaintImage(state_.CurrentPicture, settings_.ZoomType, settings_.AutoSize, false); });
}

void ViewerApp::ToggleAutoSize() {
    autoSizeChecked_ = !autoSizeChecked_;
    settings_.AutoSize = autoSizeChecked_;
    ports_.view.setMenuChecked(MenuId::AutoSize, autoSizeChecked_);
    ports_.view.setMenuChecked(MenuId::AutoSizeCon, autoSizeChecked_);
    Step([&] { ports_.view.setToolbarButtonChecked(10, autoSizeChecked_); });
}

void ViewerApp::ToggleFreeMove() {
    freeMoveChecked_ = !freeMoveChecked_;
    settings_.FreeMove = freeMoveChecked_;
    ports_.view.setMenuChecked(MenuId::FreeMove, freeMoveChecked_);
}

bool ViewerApp::OnCommand(MenuId id) {
    switch (id) {
        case MenuId::Exit: ports_.view.close(); return true;
        case MenuId::ZoomActual: case MenuId::ZoomConActual: SelectZoomType(0); return true;
        case MenuId::ZoomFit: case MenuId::ZoomConFit: SelectZoomType(1); return true;
        case MenuId::ZoomIn: case MenuId::SizeConIn: ResizeImage(true); return true;
        case MenuId::ZoomOut: case MenuId::SizeConOut: ResizeImage(false); return true;
        case MenuId::ResOpen: ShellOpenImage(state_.CurrentFile, true, false, false); return true;
        case MenuId::Open: case MenuId::OpenCon: OpenFileCommand(); return true;
        case MenuId::OpenDir: OpenFolderCommand(); return true;
        case MenuId::Next: ChangeImage(true); return true;
        case MenuId::Previous: ChangeImage(false); return true;
        case MenuId::First: GoToImage(0); return true;
        case MenuId::Last: GoToImage(state_.ImageCount - 1); return true;
        case MenuId::GoToImage: GoToCommand(); return true;
        case MenuId::AutoSizeCon: ToggleAutoSize(); return true;
        case MenuId::Hotkey: ports_.view.showHotkeyDialog(settings_.AlwaysOnTop, HotkeyLines()); return true;
        case MenuId::About:
            ports_.view.showAboutDialog(settings_.AlwaysOnTop, VersionText(version_.major, version_.minor, version_.revision));
            return true;
        case MenuId::HelpText: {
            const std::string help = ports_.fs.programFolder() + "\\" + kHelpFileName;
            if (ports_.fs.isFile(help)) ports_.view.openWithShell(help);
            else ports_.view.showMessage(kHelpFileMissing, MessageIcon::Information);
            return true;
        }
        case MenuId::AutoSize: ToggleAutoSize(); return true;
        case MenuId::FreeMove: ToggleFreeMove(); return true;
        default: return false;
    }
}

}  // namespace lumvex
