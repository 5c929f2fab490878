#pragma once
// The application object: owns the one Settings and the one ViewerState, builds the
// feature modules, runs the start-up and shutdown sequences and routes window events to
// the modules. Commands are dispatched here, in one place; behaviour lives in the modules.
#include <cstdint>
#include <string>

#include "core/app/command.h"
#include "core/app/frame.h"
#include "core/app/viewer_events.h"
#include "core/app/ports.h"
#include "core/app/viewer_state.h"
#include "core/browse/browsing.h"
#include "core/chrome/chrome.h"
#include "core/chrome/help.h"
#include "core/commands/associations.h"
#include "core/commands/file_commands.h"
#include "core/commands/wallpaper.h"
#include "core/config/options.h"
#include "core/config/recent_lists.h"
#include "core/config/settings.h"
#include "core/view/auto_size.h"
#include "core/view/full_screen.h"
#include "core/view/image_view.h"
#include "core/view/input.h"
#include "core/view/selection.h"
#include "core/view/slideshow.h"
#include "core/app/version.h"

namespace lumvex {

namespace test {
struct ViewerWorld;
}

class ViewerApp final : public ViewerEvents {
public:
    explicit ViewerApp(Ports ports, ProgramVersion version = {});

    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    ViewerState& state() { return state_; }
    const ViewerState& state() const { return state_; }
    const ProgramVersion& version() const { return version_; }
    // The path the program was started with, cleaned and made absolute.
    const std::string& commandLine() const { return commandLine_; }

    // Screen metrics and settings, before the window is built.
    void Initialize(TwipsPerPixel tpp);
    // The start-up sequence; `rawCommandLine` is the program's arguments as typed.
    void Load(const std::string& rawCommandLine);
    // The shutdown sequence; never cancels the close.
    void QueryUnload() override;

    // The one dispatch of commands.
    void Run(Command command, int index = 0);
    // The window's events (see ViewerEvents).
    bool OnCommand(MenuId id) override;
    void OnToolbarClick(int index, PixelPoint at = {}) override;
    void OnSystemCommand(unsigned id) override;
    void OnKeyDown(int key, int modifiers) override;
    void OnKeyUp() override;
    void OnHookMessage(const HookEvent& e) override;
    void OnImageMouseDown(int button, int modifiers, int x, int y) override;
    void OnImageMouseMove(int buttons, int modifiers, int x, int y) override;
    void OnImageMouseUp(int button, int modifiers, int x, int y) override;
    void OnImageCaptureLost() override;
    void OnViewAreaMouseUp(int button) override;
    void OnDoubleClick() override;
    void OnPlayTick() override;
    void OnHideMouseTick() override;
    void OnWaitTick() override;
    void OnResize() override;
    void OnMoved() override;
    void OnDeactivate() override;
    void OnMenuPopup(MenuId id) override;
    void OnDropFiles(const std::string& firstPath) override;
    void OnBackgroundWork() override;
    OpenStatistics Statistics() const override;

private:
    // The core tests' world reaches the modules; nothing of the program does.
    friend struct test::ViewerWorld;

    void InitBase();

    Ports ports_;
    ProgramVersion version_;
    Settings settings_;
    ViewerState state_;
    std::string commandLine_;
    ViewerContext ctx_;
    // Each module after those it is built with.
    Chrome chrome_;
    MainFrame frame_;
    ImageView view_;
    AutoSize autoSize_;
    Wallpaper wallpaper_;
    Selection selection_;
    RecentLists recentLists_;
    Browsing browsing_;
    FullScreen fullScreen_;
    Slideshow slideshow_;
    Input input_;
    FileCommands fileCommands_;
    Options options_;
    Associations associations_;
    Help help_;
};

}  // namespace lumvex
