#pragma once
// A whole viewer over in-memory ports: the application object and every fake it talks to.
#include "core/app/viewer_app.h"
#include "fakes/fake_association_dialog.h"
#include "fakes/fake_clipboard.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_desktop_wallpaper.h"
#include "fakes/fake_file_operations.h"
#include "fakes/fake_gif_view.h"
#include "fakes/fake_options_dialog.h"
#include "fakes/fake_image_encoder.h"
#include "fakes/fake_picture_loader.h"
#include "fakes/fake_questions.h"
#include "fakes/fake_registry.h"
#include "fakes/fake_save_dialog.h"
#include "fakes/fake_shell_registration.h"
#include "fakes/fake_selection_surface.h"
#include "fakes/fake_shell_verbs.h"
#include "fakes/fake_timer.h"
#include "fakes/fake_wakeup.h"
#include "fakes/memory_debug_log.h"
#include "fakes/memory_file_system.h"
#include "fakes/memory_profile_store.h"
#include "fakes/recording_main_view.h"

namespace lumvex::test {

struct ViewerWorld {
    MemoryFileSystem fs;
    MemoryProfileStore ini;
    RecordingMainView view;
    FakePictureLoader loader;
    FakeClock clock;
    FakeGifView gif;
    FakeTimer playTimer, hideMouseTimer, waitTimer;
    FakeRandom random;
    FakeClipboard clipboard;
    FakeSaveDialog saveDialog;
    FakeRegistry registry;
    FakeAssociationDialog assocDialog;
    FakeShellRegistration shellRegistration;
    FakeOptionsDialog optionsDialog;
    FakeImageEncoder encoder;
    FakeSelectionSurface selectionSurface;
    FakeFileOperations fileOps{fs};
    FakeQuestions questions;
    FakeShellVerbs shellVerbs;
    FakeDesktopWallpaper desktop;
    FakeWakeup wakeup;
    MemoryDebugLog debugLog;
    ViewerApp app{{view, view, view, view, view, fs, ini, loader, clock, gif, playTimer, hideMouseTimer, waitTimer, random,
                   clipboard, saveDialog, registry, assocDialog, shellRegistration, optionsDialog, encoder,
                   selectionSurface, fileOps, questions, shellVerbs, desktop, wakeup, debugLog}};
    ViewerState& st = app.state();

    // The modules, for tests that drive one directly or read what it keeps.
    MainFrame& frame() { return app.frame_; }
    ImageView& imageView() { return app.view_; }
    Input& input() { return app.input_; }
    Browsing& browsing() { return app.browsing_; }
    FullScreen& fullScreen() { return app.fullScreen_; }
    Slideshow& slideshow() { return app.slideshow_; }
    Selection& selection() { return app.selection_; }
    Wallpaper& wallpaper() { return app.wallpaper_; }

    // Until the neighbour decodes have ended, then their pictures collected as the
    // user-interface thread does when woken.
    void settle() {
        browsing().neighbours().WaitIdle();
        app.OnBackgroundWork();
    }
    // For tests about something else than the wait: an open that waits for its file's
    // decode under way is ended, as that decode's wake-up ends it. `opened` is what the
    // open answered; the result is what it finally showed.
    bool endWait(bool opened = true) {
        if (!browsing().Waiting()) return opened;
        settle();
        return st.ImageShown;
    }
};

// A started viewer whose window is `rect` (800 x 550 at 96 dpi) and whose client follows
// every move and frame change, as a real window's does.
struct PlacedViewerWorld : ViewerWorld {
    // `dpi`: the window's; the screen's whole twips per pixel follow from it.
    explicit PlacedViewerWorld(PixelRect rect, int32_t dpi = 96) {
        view.clientFollowsMoves = true;
        view.windowDpi = dpi;
        view.client = {rect.width - view.frame.width, rect.height - view.frame.height};
        app.Initialize({TwipsPerPixelFromDpi(dpi), TwipsPerPixelFromDpi(dpi)});
        app.Load("");
        view.rect = rect;
        app.OnResize();
    }
};

}  // namespace lumvex::test
