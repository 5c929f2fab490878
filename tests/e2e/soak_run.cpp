// The long run of scripts/soak, not a test of the suite (disabled; the script runs it): the
// real viewer browses a folder of real and damaged pictures with random zoom, full screen,
// slideshow, selection and copy commands while another process (the script) rewrites,
// renames and deletes files in it. Every minute it prints the viewer's private memory and
// its handle and GDI-object counts; it fails on a crash, a hang (a message unanswered for
// 5 s), handles or GDI objects growing, or private memory growing past a stated bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "driver/command_ids.h"
#include "driver/driver.h"

namespace lumvex::e2e {
namespace {

// Growth allowed from the first minute's figures to any later minute's.
constexpr double kMemoryGrowthMb = 64;
constexpr long kHandleGrowth = 64, kGdiGrowth = 64;

struct Figures {
    double privateMb = 0;
    long handles = -1, gdi = -1;  // -1: not to be had here
};

// Committed private memory, region by region: what Windows calls private bytes, and what
// Wine gives no counter of for another process.
double PrivateMb(HANDLE process) {
    MEMORY_BASIC_INFORMATION mbi{};
    uint64_t bytes = 0;
    for (auto* at = static_cast<char*>(nullptr); VirtualQueryEx(process, at, &mbi, sizeof mbi) == sizeof mbi;
         at = static_cast<char*>(mbi.BaseAddress) + mbi.RegionSize) {
        if (mbi.State == MEM_COMMIT && mbi.Type == MEM_PRIVATE) bytes += mbi.RegionSize;
        if (mbi.RegionSize == 0) break;
    }
    return double(bytes) / (1 << 20);
}

// The process's kernel handles, counted in the system's handle list.
long HandleCount(DWORD pid) {
    struct Entry {
        PVOID object;
        ULONG_PTR pid, handle;
        ULONG access;
        USHORT backTrace, type;
        ULONG attributes, reserved;
    };
    struct List {
        ULONG_PTR count, reserved;
        Entry entries[1];
    };
    using Query = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    if (!query) return -1;
    std::vector<char> buf(1 << 20);
    ULONG needed = 0;
    constexpr ULONG kExtendedHandleInformation = 64;
    for (int i = 0; i < 6; ++i) {
        const LONG status = query(kExtendedHandleInformation, buf.data(), ULONG(buf.size()), &needed);
        if (status == 0) break;
        if (status != LONG(0xC0000004)) return -1;  // other than "too small"
        buf.resize(std::max<size_t>(buf.size() * 2, needed + 4096));
    }
    const auto* list = reinterpret_cast<const List*>(buf.data());
    long n = 0;
    for (ULONG_PTR i = 0; i < list->count; ++i) n += list->entries[i].pid == pid;
    return n;
}

// The GDI objects in use, counted in the process's GDI handle table (its PEB points to it).
long GdiCount(HANDLE process) {
    struct BasicInfo {
        LONG exitStatus;
        PVOID peb;
        ULONG_PTR affinity;
        LONG basePriority;
        ULONG_PTR pid, parent;
    } info{};
    using Query = LONG(WINAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    if (!query || query(process, 0, &info, sizeof info, nullptr) != 0 || !info.peb) return -1;
    constexpr size_t kTableAt = 0xF8;  // PEB.GdiSharedHandleTable, 64-bit
    PVOID table = nullptr;
    if (!ReadProcessMemory(process, static_cast<char*>(info.peb) + kTableAt, &table, sizeof table, nullptr) || !table)
        return -1;
    struct Entry {
        uint64_t object;
        uint32_t owner;
        uint16_t unique;
        uint8_t type, flags;
        uint64_t user;
    };
    static_assert(sizeof(Entry) == 24);
    std::vector<Entry> entries(0x10000);
    SIZE_T got = 0;
    if (!ReadProcessMemory(process, table, entries.data(), entries.size() * sizeof(Entry), &got) || got == 0) return -1;
    long n = 0;
    for (size_t i = 0; i < got / sizeof(Entry); ++i) n += entries[i].type != 0;
    return n;
}

Figures Measure(HANDLE process, DWORD pid) { return {PrivateMb(process), HandleCount(pid), GdiCount(process)}; }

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

// What every thread of every process was doing, printed for a close that never ended.
void PrintBacktraces() {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    wchar_t command[] = L"winedbg.exe --command \"backtrace all\"";
    if (!CreateProcessW(nullptr, command, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) return;
    if (WaitForSingleObject(pi.hProcess, 60000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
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
    std::printf("[soak] minute  private-MB  handles  gdi  steps   (-1: no such count here)\n");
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
        const Figures f = Measure(process, v.Pid());
        std::printf("[soak] %6.1f  %10.1f  %7ld  %3ld  %ld\n", (now - start) / 60000, f.privateMb, f.handles, f.gdi, steps);
        std::fflush(stdout);
        if (!haveFirst) {
            first = f;
            haveFirst = true;
        } else {
            EXPECT_LE(f.privateMb, first.privateMb + kMemoryGrowthMb) << "private memory grew";
            EXPECT_LE(f.handles, first.handles + kHandleGrowth) << "handles grew";
            EXPECT_LE(f.gdi, first.gdi + kGdiGrowth) << "GDI objects grew";
        }
        if (now - start >= minutes * 60000) break;
    }
    // The slideshow or full screen may be on: the close ends them too. A message box that
    // the last command opened after the last dismissal is dismissed while the close waits.
    // A teardown still running after 5 s is worth seeing, even when the viewer's own
    // watchdog ends it later.
    PostMessageW(v.Main(), WM_CLOSE, 0, 0);
    const auto ends = [&](int ms) {
        return WaitUntil(
            [&] {
                DismissDialogs(v.Pid());
                return !v.Running();
            },
            ms, 100);
    };
    if (!ends(5000)) {
        std::printf("[soak] the viewer was still ending 5 s after its close; what it was doing:\n");
        std::fflush(stdout);
        PrintBacktraces();
    }
    EXPECT_TRUE(ends(30000)) << "the viewer did not end within 30 s of its close";
    EXPECT_EQ(v.Close(1000), 0u);
    CloseHandle(process);
}

}  // namespace
}  // namespace lumvex::e2e
