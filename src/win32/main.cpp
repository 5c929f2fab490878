// Process entry: builds the platform adapters, the application object and the main
// window, then runs the message loop on this one user-interface thread. Lifetimes follow
// the order of declaration: whatever something uses is declared before it, so it is
// destroyed after it.
#include <windows.h>
#include <commctrl.h>

#include <random>

#include "core/app/viewer_app.h"
#include "core/commands/assoc_registry.h"
#include "core/commands/associations.h"
#include "core/config/settings.h"
#include "win32/association_dialog_win32.h"
#include "win32/clipboard_win32.h"
#include "win32/debug_log_win32.h"
#include "win32/decode_host_win32.h"
#include "win32/decoding_engine.h"
#include "win32/desktop_wallpaper_win32.h"
#include "win32/file_operations_win32.h"
#include "win32/file_system_win32.h"
#include "win32/gdi_util.h"
#include "win32/gdiplus_session.h"
#include "win32/image_encoder_win32.h"
#include "win32/main_window.h"
#include "win32/ole_session.h"
#include "win32/options_dialog_win32.h"
#include "win32/picture_loader_win32.h"
#include "win32/profile_store_win32.h"
#include "win32/questions_win32.h"
#include "win32/registry_win32.h"
#include "win32/selection_surface_win32.h"
#include "win32/save_dialog_win32.h"
#include "win32/shell_registration_win32.h"
#include "win32/shell_verbs_win32.h"
#include "win32/text_conv.h"
#include "win32/ui_wakeup_win32.h"

namespace {

using namespace lumvex;

// The slideshow's random order, seeded once from the clock.
struct StdRandom : RandomSource {
    std::mt19937 engine{static_cast<unsigned>(GetTickCount())};
    double next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine); }
};

// The arguments after the program name, as the command line carries them.
std::wstring ArgumentsText() {
    const wchar_t* p = GetCommandLineW();
    if (!p) return {};
    if (*p == L'"') {
        ++p;
        while (*p && *p != L'"') ++p;
        if (*p) ++p;
    } else {
        while (*p && *p != L' ' && *p != L'\t') ++p;
    }
    return p;
}

// The uninstaller's step: the registry given back, no window, no settings read or written.
// The exit code tells whether everything went.
int Unassociate() {
    win::Win32Registry registry;
    win::Win32FileSystem fs;
    win::Win32ShellRegistration shell;
    return AssocRegistry(registry, fs, shell, {}).Unassociate().empty() ? 0 : 1;
}

// The close has saved the settings by now; what is left is letting go of pictures, the
// decode worker and the decoders. A decoder that never returns (a hostile file can do that
// to code we did not write) must not keep a closed viewer alive, so after a bound the
// process ends itself.
constexpr DWORD kTeardownBoundMs = 10000;

void EndWithinTeardownBound(int code) {
    HANDLE t = CreateThread(
        nullptr, 0,
        [](void* c) -> DWORD {
            Sleep(kTeardownBoundMs);
            TerminateProcess(GetCurrentProcess(), static_cast<UINT>(reinterpret_cast<INT_PTR>(c)));
            return 0;
        },
        reinterpret_cast<void*>(static_cast<INT_PTR>(code)), 0, nullptr);
    if (t) CloseHandle(t);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    if (IsUnassociateSwitch(win::Utf8(ArgumentsText()))) return Unassociate();
    // The decode helper: the same program, no window, no settings.
    if (win::IsDecodeHostSwitch(ArgumentsText())) return win::RunDecodeHost(ArgumentsText());
    // First, so that they end last: every picture object, window and decode is gone by then.
    win::OleSession ole;
    win::GdiPlusSession gdiplus;
    win::DecodingEngineSession engine;
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);

    win::Win32FileSystem fs;
    win::Win32DebugLog debugLog([&fs] { return GetSettingsFolder(fs); });
    win::Win32ProfileStore ini;
    win::Win32PictureLoader inProcess;
    // Decodes run in the helper; it starts while the window is being built.
    win::HostedPictureLoader hosted(inProcess, win::HelperOptionsForViewer(inProcess.processMemoryBytes()));
    PictureLoader& loader = win::DecodeHostDisabled() ? static_cast<PictureLoader&>(inProcess) : hosted;
    if (&loader == &hosted) hosted.warmUp();
    win::Win32Clock clock;
    // Before the application object, which owns the decode worker that wakes through it.
    win::Win32UiWakeup wakeup;
    win::MainWindow window;
    if (!window.CreateMain()) return 1;
    StdRandom random;
    win::Win32Clipboard clipboard(window.hwnd());
    win::Win32SaveDialog saveDialog(window.hwnd());
    win::Win32Registry registry;
    win::Win32AssociationDialog assocDialog(window.hwnd());
    win::Win32ShellRegistration shellRegistration;
    win::Win32OptionsDialog optionsDialog(window.hwnd());
    win::Win32ImageEncoder encoder;
    win::Win32SelectionSurface selectionSurface(window.imageBoxWindow(), window.gifWindow());
    win::Win32FileOperations fileOps;
    win::Win32Questions questions(window.hwnd());
    win::Win32ShellVerbs shellVerbs(window.hwnd());
    win::Win32DesktopWallpaper desktop;
    ViewerApp app({window, window, window, window, window, fs, ini, loader, clock, window.gifView(),
                   window.playTimer(), window.hideMouseTimer(), window.waitTimer(), random, clipboard, saveDialog, registry, assocDialog,
                   shellRegistration, optionsDialog, encoder, selectionSurface, fileOps, questions, shellVerbs,
                   desktop, wakeup, debugLog});
    const auto woken = wakeup.Connect([&app] { app.OnBackgroundWork(); });
    app.Initialize(win::ScreenTwipsPerPixel());
    window.Attach(app);
    window.AnswerMoreStats([&](win::StatsQuery q) -> LRESULT {
        if (q == win::StatsQuery::HelperRestarts) return LRESULT(hosted.restarts());
        if (q == win::StatsQuery::HelperProcessId) return LRESULT(&loader == &hosted ? hosted.helperProcessId() : 0);
        return -1;
    });
    app.Load(win::Utf8(ArgumentsText()));

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (window.PreTranslate(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    const int code = static_cast<int>(msg.wParam);
    EndWithinTeardownBound(code);
    return code;
}
