// The long run of scripts/soak, not a test of the suite (disabled; the script runs it): the
// real viewer browses a folder of real and damaged pictures with random zoom, full screen,
// slideshow, selection and copy commands while another process (the script) rewrites,
// renames and deletes files in it. Every minute it prints the viewer's private memory and
// its handle and GDI-object counts; it fails on a crash, a hang (a message unanswered for
// 5 s), handles or GDI objects growing, or private memory growing past a stated bound.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "driver/command_ids.h"
#include "driver/driver.h"

#include <psapi.h>

namespace lumvex::e2e {
namespace {

// Growth allowed from the first minute's figures to any later minute's.
constexpr double kMemoryGrowthMb = 64;
constexpr long kHandleGrowth = 64, kGdiGrowth = 64;

struct Figures {
    double privateMb = 0;
    long handles = 0, gdi = 0, user = 0;
};

Figures Measure(HANDLE process) {
    Figures f;
    PROCESS_MEMORY_COUNTERS_EX mem{};
    mem.cb = sizeof mem;
    if (GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&mem), sizeof mem))
        f.privateMb = double(mem.PrivateUsage) / (1 << 20);
    else std::printf("[soak] memory: error %lu\n", GetLastError());
    DWORD handles = 0;
    if (GetProcessHandleCount(process, &handles)) f.handles = long(handles);
    else std::printf("[soak] handles: error %lu\n", GetLastError());
    f.gdi = long(GetGuiResources(process, GR_GDIOBJECTS));
    f.user = long(GetGuiResources(process, GR_USEROBJECTS));
    return f;
}

// Answers whatever message box or dialog of the viewer stands in the way (a failure told).
void DismissDialogs(DWORD pid) {
    EnumWindows(
        [](HWND h, LPARAM lp) -> BOOL {
            if (PidOf(h) == DWORD(lp) && IsWindowVisible(h) && ClassOf(h) == L"#32770") {
                PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
                PostMessageW(h, WM_COMMAND, IDOK, 0);
            }
            return TRUE;
        },
        LPARAM(pid));
}

void Key(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof in);
}

// A Shift-drag across the image box: a selection frame, when the picture is shown.
void DragSelection(const Viewer& v, std::mt19937& rng) {
    const RECT r = ClientRectOnScreen(v.ImageBox());
    if (r.right - r.left < 20 || r.bottom - r.top < 20) return;
    std::uniform_int_distribution<LONG> x(r.left + 5, r.right - 5), y(r.top + 5, r.bottom - 5);
    if (!Foreground(v.Main(), 1000)) return;
    MoveMouseTo({x(rng), y(rng)}, 1000);
    Key(VK_SHIFT, false);
    SendMouseDown(MOUSEEVENTF_LEFTDOWN);
    MoveMouseTo({x(rng), y(rng)}, 1000);
    SendMouseUp(MOUSEEVENTF_LEFTUP);
    Key(VK_SHIFT, true);
}

TEST(Soak, DISABLED_BrowsesUnderChurnWithoutGrowingOrHanging) {
    const char* folderVar = std::getenv("LUMVEX_SOAK_FOLDER");
    ASSERT_NE(folderVar, nullptr) << "run through scripts/soak";
    const std::wstring folder = W(folderVar);
    const char* minutesVar = std::getenv("LUMVEX_SOAK_MINUTES");
    const double minutes = minutesVar ? std::atof(minutesVar) : 1.0;
    std::mt19937 rng(std::random_device{}());

    Viewer v = StartViewer({.settings = {{"Assoc", "CheckAssoc", "0"}, {"Slide", "PlayInterval", "1"}}, .open = folder});
    ASSERT_TRUE(v.Started());
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, v.Pid());
    ASSERT_NE(process, nullptr);

    const int commands[] = {cmd::Next, cmd::Next, cmd::Next, cmd::Previous, cmd::Reload, cmd::ZoomIn, cmd::ZoomOut,
                            cmd::ZoomActual, cmd::ZoomFit, cmd::FullScreen, cmd::PlaySlide, cmd::CopySelection,
                            301 /* copy file */, 0 /* a selection drag */};
    std::uniform_int_distribution<size_t> pick(0, std::size(commands) - 1);
    const double start = NowMs();
    double nextReport = start + 60000;
    Figures first{};
    bool haveFirst = false;
    long steps = 0;
    std::printf("[soak] minute  private-MB  handles  gdi  user  steps\n");
    for (;;) {
        const int c = commands[pick(rng)];
        if (c == 0) DragSelection(v, rng);
        else v.PostCommand(c);
        ++steps;
        DWORD_PTR r = 0;
        ASSERT_TRUE(v.Running()) << "the viewer ended (a crash) after " << steps << " steps";
        ASSERT_TRUE(SendMessageTimeoutW(v.Main(), WM_NULL, 0, 0, SMTO_NORMAL, 5000, &r))
            << "a message stayed unanswered for 5 s after " << steps << " steps (command " << c << ")";
        DismissDialogs(v.Pid());
        const double now = NowMs();
        if (now < nextReport && now - start < minutes * 60000) continue;
        nextReport += 60000;
        const Figures f = Measure(process);
        std::printf("[soak] %6.1f  %10.1f  %7ld  %3ld  %4ld  %ld\n", (now - start) / 60000, f.privateMb, f.handles, f.gdi,
                    f.user, steps);
        std::fflush(stdout);
        if (!haveFirst) {
            first = f;
            haveFirst = true;
        } else {
            EXPECT_LE(f.privateMb, first.privateMb + kMemoryGrowthMb) << "private memory grew";
            EXPECT_LE(f.handles, first.handles + kHandleGrowth) << "handles grew";
            EXPECT_LE(f.gdi, first.gdi + kGdiGrowth) << "GDI objects grew";
            EXPECT_LE(f.user, first.user + kGdiGrowth) << "USER objects grew";
        }
        if (now - start >= minutes * 60000) break;
    }
    // The slideshow or full screen may be on: the close ends them too.
    DismissDialogs(v.Pid());
    EXPECT_EQ(v.Close(30000), 0u);
    CloseHandle(process);
}

}  // namespace
}  // namespace lumvex::e2e
