#pragma once
// The application object: owns the one Settings and the one ViewerState, builds the
// feature modules, runs the start-up and shutdown sequences and routes window events to
// the modules. Commands are dispatched here, in one place; behaviour lives in the modules.
#include <cstdint>
#include <string>

#include "core/app/command.h"
#include "core/app/frame.h"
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
#include "lumvex_version.h"

namespace lumvex {

struct ProgramVersion {
    int major = kVersionMajor, minor = kVersionMinor, revision = kVersionRevision;
};

class ViewerApp {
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
    void QueryUnload();

    // The one dispatch of commands.
    void Run(Command command, int index = 0);
    // A menu or accelerator command; false when the id names no command.
    bool OnCommand(MenuId id);
    // A left click released on toolbar button `index` (the release inside the button).
    // `at`: the release point in the button's own pixels.
    void OnToolbarClick(int index, PixelPoint at = {});
    void OnSystemCommand(unsigned id);

    // Window events.
    void OnResize();
    void OnMoved();
    void OnDeactivate();
    // A menu is about to open: `id` names it when it is one of the tree's menus.
    void OnMenuPopup(MenuId id);
    void OnDropFiles(const std::string& firstPath);
    // A background thread has finished work (a neighbour decode) for this thread to collect.
    void OnBackgroundWork();

    // The modules.
    MainFrame& frame() { return frame_; }
    Chrome& chrome() { return chrome_; }
    ImageView& view() { return view_; }
    Input& input() { return input_; }
    Browsing& browsing() { return browsing_; }
    AutoSize& autoSize() { return autoSize_; }
    FullScreen& fullScreen() { return fullScreen_; }
    Slideshow& slideshow() { return slideshow_; }
    Selection& selection() { return selection_; }
    FileCommands& fileCommands() { return fileCommands_; }
    Wallpaper& wallpaper() { return wallpaper_; }
    RecentLists& recentLists() { return recentLists_; }
    Options& options() { return options_; }
    Associations& associations() { return associations_; }
    Help& help() { return help_; }

private:
    void InitBase();

    Ports ports_;
    ProgramVersion version_;
    Settings settings_;
    ViewerState state_;
    std::string commandLine_;
    ViewerContext ctx_;
    MainFrame frame_;
    Chrome chrome_;
    ImageView view_;
    Input input_;
    Browsing browsing_;
    AutoSize autoSize_;
    FullScreen fullScreen_;
    Slideshow slideshow_;
    Selection selection_;
    FileCommands fileCommands_;
    Wallpaper wallpaper_;
    RecentLists recentLists_;
    Options options_;
    Associations associations_;
    Help help_;
};

}  // namespace lumvex
