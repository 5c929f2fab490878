#include "core/app/viewer_app.h"

#include "core/app/paths.h"
#include "core/app/window_record.h"

namespace lumvex {
namespace {
// Every step of the start-up and shutdown sequences runs on its own: one that fails is
// skipped silently and the next one runs.
template <class F>
void Step(F&& f) {
    try {
        f();
    } catch (...) {
    }
}
}  // namespace

ViewerApp::ViewerApp(AppPorts ports, ProgramVersion version) : ports_(ports), version_(version) {}

void ViewerApp::Initialize(TwipsPerPixel tpp) {
    state_.TwipsPerPixelX = tpp.x;
    state_.TwipsPerPixelY = tpp.y;
    Step([&] { LoadSettings(settings_, ports_.fs, ports_.ini); });
}

std::string ViewerApp::WindowTitle() const {
    return std::string(kAppTitle) + " v" + std::to_string(version_.major) + "." + std::to_string(version_.minor);
}

void ViewerApp::Load(const std::string& rawCommandLine) {
    Step([&] { InitBase(); });
    // Dropped files are accepted by the window itself from its creation on.
    Step([&] { state_.CommandLine = CleanCommandLine(rawCommandLine); });
    Step([&] { ResizeControl(); });
    Step([&] { ports_.view.show(); });
    // Opening the command-line path and the association prompt join here once those exist.
}

void ViewerApp::InitBase() {
    MainView& v = ports_.view;
    const TwipsPerPixel tpp{state_.TwipsPerPixelX, state_.TwipsPerPixelY};
    Step([&] { v.setTitle(WindowTitle()); });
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
    Step([&] { SetZoomType(settings_.ZoomType); });
    Step([&] {
        if (settings_.AutoSize) ToggleAutoSize();
    });
    Step([&] { v.setViewBackground(BackColorRgb(settings_.BackColor)); });
    Step([&] {
        if (settings_.FreeMove) ToggleFreeMove();
    });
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
    Step([&] {
        settings_.Wnd = SaveWinSize(settings_.Wnd, state_.FullScreenOn, settings_.AutoSize,
                                    ports_.view.windowState(), ports_.view.windowRect());
    });
    Step([&] { SaveSettings(settings_, ports_.ini); });
}

void ViewerApp::ResizeControl() {
    ports_.view.placeStrips(ComputeMainLayout(ports_.view.clientSize(), {state_.TwipsPerPixelX, state_.TwipsPerPixelY}));
}

void ViewerApp::OnResize() {
    Step([&] { ResizeControl(); });
    // Re-fitting or re-centring the picture joins here with the painting code.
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

void ViewerApp::SetZoomType(int32_t zoomType) {
    settings_.ZoomType = zoomType == 0 ? 0 : 1;
    ports_.view.setMenuChecked(MenuId::ZoomActual, settings_.ZoomType == 0);
    ports_.view.setMenuChecked(MenuId::ZoomFit, settings_.ZoomType == 1);
}

void ViewerApp::ToggleAutoSize() {
    autoSizeChecked_ = !autoSizeChecked_;
    settings_.AutoSize = autoSizeChecked_;
    ports_.view.setMenuChecked(MenuId::AutoSize, autoSizeChecked_);
}

void ViewerApp::ToggleFreeMove() {
    freeMoveChecked_ = !freeMoveChecked_;
    settings_.FreeMove = freeMoveChecked_;
    ports_.view.setMenuChecked(MenuId::FreeMove, freeMoveChecked_);
}

bool ViewerApp::OnCommand(MenuId id) {
    switch (id) {
        case MenuId::Exit: ports_.view.close(); return true;
        case MenuId::ZoomActual: SetZoomType(0); return true;
        case MenuId::ZoomFit: SetZoomType(1); return true;
        case MenuId::AutoSize: ToggleAutoSize(); return true;
        case MenuId::FreeMove: ToggleFreeMove(); return true;
        default: return false;
    }
}

}  // namespace lumvex
