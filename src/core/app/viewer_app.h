#pragma once
// The application object: owns the one Settings and the one ViewerState and runs the
// start-up and shutdown sequences and the window-level events against the ports.
#include <string>

#include "core/app/layout.h"
#include "core/app/menu_tree.h"
#include "core/app/viewer_state.h"
#include "core/config/settings.h"
#include "platform/file_system.h"
#include "platform/main_view.h"
#include "platform/profile_store.h"

namespace lumvex {

struct ProgramVersion {
    int major = 1, minor = 0, revision = 1;
};

struct AppPorts {
    MainView& view;
    FileSystem& fs;
    ProfileStore& ini;
};

class ViewerApp {
public:
    explicit ViewerApp(AppPorts ports, ProgramVersion version = {});

    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    ViewerState& state() { return state_; }
    const ViewerState& state() const { return state_; }

    // Screen metrics and settings, before the window is built.
    void Initialize(TwipsPerPixel tpp);
    // The start-up sequence; `rawCommandLine` is the program's arguments as typed.
    void Load(const std::string& rawCommandLine);
    // The shutdown sequence; never cancels the close.
    void QueryUnload();

    void OnResize();
    void OnMoved();
    void OnSystemCommand(unsigned id);
    // A menu or accelerator command; false when it is not (yet) a command of the viewer.
    bool OnCommand(MenuId id);

    std::string WindowTitle() const;
    void SetWinOnTop(bool on);

private:
    void InitBase();
    void ResizeControl();
    void UpdateCenterPos();
    void SetZoomType(int32_t zoomType);
    void ToggleAutoSize();
    void ToggleFreeMove();

    AppPorts ports_;
    ProgramVersion version_;
    Settings settings_;
    ViewerState state_;
    bool autoSizeChecked_ = false;
    bool freeMoveChecked_ = false;
};

}  // namespace lumvex
