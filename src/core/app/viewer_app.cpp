/*
 * Builds the feature modules in a fixed order over one shared context of settings, state and
 * ports. Start-up and shutdown run as guarded steps. Menu, toolbar, system-menu and key events
 * become Commands that Run dispatches, each to a single module. Load's InitBase applies the
 * settings that Initialize loads, so Initialize comes first. Events that carry no command pass
 * straight to Input, Slideshow, Browsing, Chrome or MainFrame.
 */
#include "core/app/viewer_app.h"

#include "core/app/menu_tree.h"
#include "core/app/paths.h"
#include "core/chrome/toolbar_looks.h"
#include "core/chrome/toolbar_rules.h"
#include "core/util/step.h"

namespace lumvex {

// Members are built in their declaration order, so a module can only be given modules declared
// above it. The lambdas reach selection_, autoSize_ and browsing_, which are built later, so they
// must not run before construction ends. ctx_ binds the members, not the parameter.
ViewerApp::ViewerApp(Ports ports, ProgramVersion version)
    : ports_(ports),
      version_(version),
      ctx_{settings_, state_, ports_},
      chrome_(ctx_),
      frame_(ctx_, chrome_, version_),
      // The view's paints hide the selection and fit the window, both built on the view.
      view_(ctx_, frame_, chrome_,
            {[this] { selection_.Hide(); }, [this](bool stretchZoom) { autoSize_.FitWindowToImage(stretchZoom); },
             [this] { browsing_.KeepSharp(); }}),
      autoSize_(ctx_, frame_, view_, chrome_),
      wallpaper_(ctx_),
      selection_(ctx_, view_, wallpaper_),
      // The open adds to the recent lists; their items open through it.
      recentLists_(ctx_, [this](OpenRequest request) { return browsing_.ShellOpenImage(std::move(request)); }),
      browsing_(ctx_, view_, frame_, chrome_, selection_, recentLists_),
      fullScreen_(ctx_, frame_, view_, chrome_),
      slideshow_(ctx_, chrome_, fullScreen_, view_, browsing_),
      input_(ctx_, view_, selection_, fullScreen_, slideshow_, browsing_, chrome_),
      fileCommands_(ctx_),
      options_(ctx_, frame_, slideshow_, recentLists_),
      associations_(ctx_),
      help_(ctx_, version_) {}

// ---- start-up and shutdown: every step runs even when one before it failed; a failed
// step leaves its line in the debug log ----

void ViewerApp::Initialize(TwipsPerPixel tpp) {
    // Without this call both values keep the state's default of 15.
    state_.TwipsPerPixelX = tpp.x;
    state_.TwipsPerPixelY = tpp.y;
    Step(ports_.log, "start-up: load settings", [&] { LoadSettings(settings_, ports_.fs, ports_.ini); });
}

void ViewerApp::Load(const std::string& rawCommandLine) {
    Step(ports_.log, "start-up: InitBase", [&] { InitBase(); });
    Step(ports_.log, "start-up: accept dropped files", [&] { ports_.window.acceptDroppedFiles(true); });
    Step(ports_.log, "start-up: install message hook",
         [&] { ports_.window.installMessageHook(true); });
    Step(ports_.log, "start-up: read command line", [&] {
        // Outer blanks and every quote go, so a quoted "C:\a b.jpg" becomes C:\a b.jpg. A relative
        // result is resolved through the file system port.
        commandLine_ = CleanCommandLine(rawCommandLine);
        // A path typed relative to a console's folder has no folder part of its own; the
        // browse list would be built from the wrong folder.
        if (!commandLine_.empty() && !IsAbsolutePath(commandLine_))
            commandLine_ = ports_.fs.absolutePath(commandLine_);
    });
    Step(ports_.log, "start-up: ResizeControl", [&] { frame_.ResizeControl(); });
    Step(ports_.log, "start-up: show window", [&] { ports_.window.show(); });
    Step(ports_.log, "start-up: open command line", [&] {
        // An empty command line opens nothing. After an open, pending events are handled before
        // the association check, which runs either way.
        if (commandLine_.empty()) return;
        browsing_.ShellOpenImage({.path = commandLine_});
        ports_.window.processPendingEvents();
    });
    Step(ports_.log, "start-up: check associations", [&] { associations_.CheckAtStart(); });
}

// PlaceAtStart comes before UpdateCenterPos, so the stored centre is that of the placed window.
// The menu checks, enabled states and buttons come last.
void ViewerApp::InitBase() {
    Step(ports_.log, "InitBase: SetWinTitle", [&] { frame_.SetWinTitle(); });
    Step(ports_.log, "InitBase: AddOnTopSystemMenu", [&] { ports_.commands.addOnTopSystemMenu(); });
    Step(ports_.log, "InitBase: place window", [&] { frame_.PlaceAtStart(); });
    Step(ports_.log, "InitBase: UpdateCenterPos", [&] { frame_.UpdateCenterPos(); });
    Step(ports_.log, "InitBase: zoom type", [&] { view_.SelectZoomType(settings_.ZoomType); });
    Step(ports_.log, "InitBase: ApplyBackColor",
         [&] { ports_.window.setViewBackground(BackColorRgb(settings_.BackColor)); });
    Step(ports_.log, "InitBase: recent menus", [&] { recentLists_.Load(); });
    Step(ports_.log, "InitBase: check marks", [&] { chrome_.ApplyChecks(); });
    Step(ports_.log, "InitBase: SetMainMenuEnabled", [&] { chrome_.SetMainMenuEnabled(); });
    Step(ports_.log, "InitBase: SetContextMenuEnabled", [&] { chrome_.SetContextMenuEnabled(); });
    Step(ports_.log, "InitBase: SetButtonState", [&] { chrome_.SetButtonState(); });
    Step(ports_.log, "InitBase: SetWinOnTop", [&] {
        // Only a true setting is applied; a false one leaves the window as it was built.
        if (settings_.AlwaysOnTop) frame_.SetWinOnTop(true);
    });
}

void ViewerApp::QueryUnload() {
    Step(ports_.log, "shutdown: release pictures", [&] { browsing_.ReleaseAll(); });
    Step(ports_.log, "shutdown: refuse dropped files", [&] { ports_.window.acceptDroppedFiles(false); });
    Step(ports_.log, "shutdown: remove message hook",
         [&] { ports_.window.installMessageHook(false); });
    // A plain flag write needs no Step. It clears key scrolling before anything is saved.
    state_.KeyScrolling = false;
    Step(ports_.log, "shutdown: SaveRecentFileArray", [&] { recentLists_.Save(); });
    Step(ports_.log, "shutdown: SaveWinSize", [&] { frame_.SaveWindowRecord(); });
    Step(ports_.log, "shutdown: SaveSettings", [&] { SaveSettings(settings_, ports_.ini); });
}

// ---- the one dispatch ----

void ViewerApp::Run(Command command, int index) {
    using C = Command;
    // Commands that need the picture's pixels first wait for the full-resolution decode. When the
    // wait returns false, the command is dropped with no message.
    if (NeedsImagePixels(command) && !browsing_.WaitForFullResolution()) return;
    switch (command) {
        case C::None: return;
        case C::Open: browsing_.OpenFileCommand(); break;
        case C::OpenFolder: browsing_.OpenFolderCommand(); break;
        case C::Reload: browsing_.Reload(); break;
        case C::Exit: ports_.window.close(); break;
        // Only the two recent-list commands read index; every other command ignores it.
        case C::OpenRecentFile: recentLists_.Open(false, index); break;
        case C::OpenRecentFolder: recentLists_.Open(true, index); break;
        case C::SaveAs: fileCommands_.SaveAs(); break;
        case C::CopyFile: fileCommands_.CopyFile(); break;
        case C::CopyPicture: fileCommands_.CopyPicture(); break;
        case C::CopyTo: fileCommands_.CopyTo(false); break;
        case C::MoveTo: fileCommands_.CopyTo(true); break;
        case C::EditExternal: fileCommands_.EditExternal(); break;
        case C::Delete: fileCommands_.Delete(); break;
        case C::ShowInFolder: fileCommands_.ShowInFolder(); break;
        case C::Next: browsing_.ChangeImage(true); break;
        case C::Previous: browsing_.ChangeImage(false); break;
        case C::First: browsing_.GoToImage(0); break;
        // With an empty list this is -1, and it is passed on as is.
        case C::Last: browsing_.GoToImage(static_cast<int32_t>(state_.ImageList.size()) - 1); break;
        case C::GoTo: browsing_.GoToCommand(); break;
        case C::ZoomIn: view_.ResizeImage(true); break;
        case C::ZoomOut: view_.ResizeImage(false); break;
        // SelectZoomType takes 0 for actual size and 1 for fit.
        case C::ZoomActual: view_.SelectZoomType(0); break;
        case C::ZoomFit: view_.SelectZoomType(1); break;
        case C::AutoSize: autoSize_.Toggle(); break;
        case C::FreeMove: view_.ToggleFreeMove(); break;
        case C::FullScreen: fullScreen_.Toggle(); break;
        case C::Slideshow: slideshow_.Toggle(); break;
        // The new state is the negation of the stored AlwaysOnTop setting.
        case C::ToggleOnTop: frame_.SetWinOnTop(!settings_.AlwaysOnTop); break;
        case C::WallpaperCenter: wallpaper_.Set(WallpaperStyle::Center); break;
        case C::WallpaperTile: wallpaper_.Set(WallpaperStyle::Tile); break;
        case C::WallpaperStretch: wallpaper_.Set(WallpaperStyle::Stretch); break;
        case C::Associations: associations_.ShowDialog(); break;
        case C::Options: options_.ShowDialog(); break;
        case C::CopySelection: selection_.CopyToClipboard(); break;
        case C::SaveSelection: selection_.SaveAsBitmap(); break;
        case C::SelectionWallpaperCenter: selection_.SetAsWallpaper(WallpaperStyle::Center); break;
        case C::SelectionWallpaperTile: selection_.SetAsWallpaper(WallpaperStyle::Tile); break;
        case C::HelpText: help_.ShowHelpText(); break;
        case C::Hotkeys: help_.ShowHotkeys(); break;
        case C::About: help_.ShowAbout(); break;
        case C::CancelSelection: input_.CancelSelection(); break;
        // Each group of four shares one handler, which tells the direction from the command it is
        // given.
        case C::ScrollLeft: case C::ScrollUp: case C::ScrollRight: case C::ScrollDown: view_.ScrollLoop(command); break;
        case C::EdgeLeft: case C::EdgeTop: case C::EdgeRight: case C::EdgeBottom: view_.PutEdge(command); break;
        case C::Center: view_.ImageCenter(); break;
    }
}

bool ViewerApp::OnCommand(MenuId id) {
    // The index carries a position in a recent list. An id mapped to None returns false and runs
    // nothing.
    const MenuCommand mc = CommandForMenu(id);
    if (mc.command == Command::None) return false;
    Run(mc.command, mc.index);
    return true;
}

void ViewerApp::OnToolbarClick(int index, PixelPoint at) {
    if (index < 0 || index >= kToolbarButtons) return;
    // An index outside the toolbar is ignored. When the button keeps a return point under the
    // current AutoSize setting, the release point is held only for the length of Run. For example,
    // button 3 released at (5,7) stores 3, 5 and 7, and they are reset afterwards.
    if (StoresReturnPoint(index, settings_.AutoSize)) {
        state_.ReturnButton = index;
        state_.ReturnPointX = at.x;
        state_.ReturnPointY = at.y;
    }
    Run(ToolbarButtons()[static_cast<size_t>(index)].command);
    // Only this click's own auto-size may use it: no jump later.
    state_.ReturnButton = kNoToolbarButton;
}

// An id that maps to None makes Run return at once.
void ViewerApp::OnSystemCommand(unsigned id) { Run(CommandForSystemMenu(id)); }

// ---- window events ----

void ViewerApp::OnResize() {
    // Layout always follows the new size and the pointer is always refreshed. While AutoSizing is
    // set, neither the view's area handling nor the stored centre follows the resize.
    frame_.ResizeControl();
    if (!state_.AutoSizing) view_.OnAreaResized();
    view_.SetMousePointer();
    if (!state_.AutoSizing) frame_.UpdateCenterPos();
}

void ViewerApp::OnMoved() {
    // The same rule as OnResize: a move during an auto-size keeps the stored centre.
    if (!state_.AutoSizing) frame_.UpdateCenterPos();
}

void ViewerApp::OnDeactivate() { input_.OnDeactivate(); }

void ViewerApp::OnKeyDown(int key, int modifiers) {
    // One key may yield several commands, run in order. Each passes through Run's pixel wait
    // separately, so a refused one does not stop the rest.
    for (Command c : input_.CommandsForKey(key, modifiers)) Run(c);
}
void ViewerApp::OnKeyUp() { input_.OnKeyUp(); }
void ViewerApp::OnHookMessage(const HookEvent& e) { input_.OnHookMessage(e); }
void ViewerApp::OnImageMouseDown(int button, int modifiers, int x, int y) { input_.OnImageMouseDown(button, modifiers, x, y); }
void ViewerApp::OnImageMouseMove(int buttons, int modifiers, int x, int y) { input_.OnImageMouseMove(buttons, modifiers, x, y); }
void ViewerApp::OnImageMouseUp(int button, int modifiers, int x, int y) { input_.OnImageMouseUp(button, modifiers, x, y); }
void ViewerApp::OnImageCaptureLost() { input_.OnCaptureLost(); }
void ViewerApp::OnViewAreaMouseUp(int button) { input_.OnViewAreaMouseUp(button); }
void ViewerApp::OnDoubleClick() { input_.OnDoubleClick(); }
void ViewerApp::OnPlayTick() { slideshow_.OnTick(); }
void ViewerApp::OnHideMouseTick() { slideshow_.OnHideMouseTick(); }

void ViewerApp::OnWaitTick() { browsing_.ShowWaiting(); }

void ViewerApp::OnMenuPopup(MenuId id) { chrome_.OnMenuPopup(id); }

// Only the first dropped path reaches the viewer.
void ViewerApp::OnDropFiles(const std::string& firstPath) { browsing_.OpenDroppedFile(firstPath); }

// Runs on the interface thread after the wakeup port signals, and collects the neighbour decodes
// finished in the background.
void ViewerApp::OnBackgroundWork() { browsing_.AdoptDecodedNeighbours(); }

OpenStatistics ViewerApp::Statistics() const {
    OpenStatistics s;
    // A snapshot of the state and the neighbour decoder; opens is OpenGeneration, the count of
    // opens begun.
    s.loadStartTick = state_.LoadStartTick;
    s.opens = state_.OpenGeneration;
    s.decodesInFlight = browsing_.neighbours().InFlight();
    s.decodesCompleted = browsing_.neighbours().Completed();
    s.openWaiting = browsing_.Waiting();
    return s;
}

}  // namespace lumvex
