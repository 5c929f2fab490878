// The decode helper seen from outside: a file that takes the helper down, or a helper killed
// in the middle of a large decode, costs that one open and nothing else.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>

#include "driver/command_ids.h"
#include "driver/driver.h"
#include "driver/fault_drive.h"
#include "win32/handles.h"
#include "win32/sandbox_win32.h"

namespace lumvex::e2e {
namespace {

using win::StatsQuery;

// The viewer's helper honours marker files in this test's viewers only, and a hanging one
// is given up after 5 s rather than the viewer's usual deadline.
struct Markers {
    Markers() {
        SetEnvironmentVariableW(L"LUMVEX_DECODE_HOST_MARKERS", L"1");
        SetEnvironmentVariableW(L"LUMVEX_DECODE_HOST_DEADLINE_MS", L"5000");
    }
    ~Markers() {
        SetEnvironmentVariableW(L"LUMVEX_DECODE_HOST_MARKERS", nullptr);
        SetEnvironmentVariableW(L"LUMVEX_DECODE_HOST_DEADLINE_MS", nullptr);
    }
};

// The process the viewer started, 0 for none.
DWORD HelperOf(DWORD viewer) {
    DWORD found = 0;
    WaitUntil(
        [&] {
            const HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
            PROCESSENTRY32W e{};
            e.dwSize = sizeof e;
            for (BOOL more = Process32FirstW(snap, &e); more; more = Process32NextW(snap, &e))
                if (e.th32ParentProcessID == viewer) found = e.th32ProcessID;
            CloseHandle(snap);
            return found != 0;
        },
        30000);
    return found;
}

bool ShowsFailure(const Viewer& v) { return v.PanelText(5) == L"文件无效" && !IsWindowVisible(v.ImageBox()); }
bool ShowsPicture(const Viewer& v, const std::wstring& size) {
    return v.PanelText(5).rfind(L"载入于", 0) == 0 && v.PanelText(2) == size && IsWindowVisible(v.ImageBox());
}

// A posted command is not lost, but a step is waited for before the next, and repeated
// once should it not have been taken.
bool Step(const Viewer& v, int command, const std::wstring& position) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        v.PostCommand(command);
        if (v.WaitPanel(0, position, 15000)) return true;
    }
    return false;
}

TEST(DecodeHost, AFileThatCrashesTheHelperShowsTheFailureDisplayAndTheNextPictureShows) {
    Markers markers;
    TempFolder dir;
    const std::wstring samples = ThroughZ(LUMVEX_SAMPLES_DIR);
    ASSERT_TRUE(CopyFileW((samples + L"\\rings.png").c_str(), (dir / L"a-crash-helper.png").c_str(), FALSE));
    ASSERT_TRUE(CopyFileW((samples + L"\\rings.png").c_str(), (dir / L"b-good.png").c_str(), FALSE));
    Viewer v = StartViewer({.open = dir / L"a-crash-helper.png"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(WaitUntil([&] { return ShowsFailure(v); }, 30000)) << U8(v.PanelText(5));
    EXPECT_EQ(v.Title(), L"Lumvex - a-crash-helper.png");
    EXPECT_GE(AskStats(v.Main(), StatsQuery::HelperRestarts), 1);
    ASSERT_TRUE(Step(v, cmd::Next, L"2/2"));
    ASSERT_TRUE(WaitUntil([&] { return v.PanelText(5).rfind(L"载入于", 0) == 0; }, 30000)) << U8(v.PanelText(5));
    EXPECT_NE(v.PanelText(2), L"");
    EXPECT_TRUE(IsWindowVisible(v.ImageBox()));
    EXPECT_NE(AskStats(v.Main(), StatsQuery::HelperProcessId), 0) << "a helper serves again";
    // And back: the file that crashed it is not handed to the new helper; the failure again.
    ASSERT_TRUE(Step(v, cmd::Previous, L"1/2"));
    ASSERT_TRUE(WaitUntil([&] { return ShowsFailure(v); }, 30000)) << U8(v.PanelText(5));
    ASSERT_TRUE(v.Running());
    EXPECT_EQ(v.Close(), 0u);
}

TEST(DecodeHost, KillingTheHelperDuringALargeDecodeLeavesTheViewerAnswering) {
    TempFolder dir;
    ASSERT_TRUE(WriteBmp(dir / L"a.bmp", 64, 32));
    ASSERT_TRUE(CopyFileW(ThroughZ(U8(LUMVEX_HELPER_PHOTO)).c_str(), (dir / L"b.jpg").c_str(), FALSE));
    Viewer v = StartViewer({.open = dir / L"a.bmp"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(WaitUntil([&] { return ShowsPicture(v, L"64x32 BMP"); }, 30000)) << U8(v.PanelText(5));
    // The viewer's one child is its helper, found from outside; the photo next to the shown
    // picture is being decoded in it.
    const DWORD pid = HelperOf(v.Pid());
    ASSERT_NE(pid, 0u);
    ASSERT_TRUE(WaitUntil([&] { return AskStats(v.Main(), StatsQuery::DecodesInFlight) > 0; }, 30000));
    HANDLE helper = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
    ASSERT_TRUE(helper);
    TerminateProcess(helper, 9);
    EXPECT_EQ(WaitForSingleObject(helper, 10000), WAIT_OBJECT_0);
    CloseHandle(helper);
    // The window answers at once, and the decode that was cut short ends.
    wchar_t title[128] = {};
    DWORD_PTR got = 0;
    ASSERT_TRUE(SendMessageTimeoutW(v.Main(), WM_GETTEXT, 128, LPARAM(title), SMTO_NORMAL, 5000, &got));
    EXPECT_EQ(std::wstring(title), L"Lumvex - a.bmp");
    ASSERT_TRUE(WaitUntil([&] { return AskStats(v.Main(), StatsQuery::DecodesInFlight) == 0; }, 30000));
    // Next takes the decode that was cut short (the failure display, like any decode that
    // gave nothing); a reload decodes the photo afresh in a new helper: the kill is not held
    // against the file.
    ASSERT_TRUE(Step(v, cmd::Next, L"2/2"));
    ASSERT_TRUE(WaitUntil([&] { return !v.PanelText(5).empty(); }, 60000));
    v.PostCommand(cmd::Reload);
    ASSERT_TRUE(WaitUntil([&] { return ShowsPicture(v, L"6000x4000 JPEG"); }, 60000))
        << U8(v.PanelText(5)) << " / " << U8(v.PanelText(2));
    const LRESULT now = AskStats(v.Main(), StatsQuery::HelperProcessId);
    EXPECT_GT(now, 0);
    EXPECT_NE(DWORD(now), pid);
    EXPECT_GE(AskStats(v.Main(), StatsQuery::HelperRestarts), 1);
    ASSERT_TRUE(v.Running());
    EXPECT_EQ(v.Close(), 0u);
}

TEST(DecodeHost, TheWindowAnswersWhileAnOpenWaitsForAHangingHelperUntilItsDeadline) {
    Markers markers;
    TempFolder dir, other;
    ASSERT_TRUE(WriteBmp(dir / L"a.bmp", 64, 32));
    const std::wstring samples = ThroughZ(LUMVEX_SAMPLES_DIR);
    ASSERT_TRUE(CopyFileW((samples + L"\\rings.png").c_str(), (other / L"x-hang-helper.png").c_str(), FALSE));
    Viewer v = StartViewer({.open = dir / L"a.bmp"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(WaitUntil([&] { return ShowsPicture(v, L"64x32 BMP"); }, 30000)) << U8(v.PanelText(5));
    // A file of another folder, not prefetched: its open waits for the helper, which hangs.
    ASSERT_TRUE(DropFiles(v.Main(), {other / L"x-hang-helper.png"}, POINT{50, 50}));
    ASSERT_TRUE(WaitUntil([&] { return v.OpenWaits(); }, 10000));
    // Meanwhile the window answers, each time within a second, and once the wait lasts it
    // says which file comes.
    ASSERT_TRUE(WaitUntil([&] { return v.Title() == L"Lumvex - x-hang-helper.png"; }, 10000)) << U8(v.Title());
    const double start = NowMs();
    while (v.OpenWaits() && NowMs() - start < 1500) {
        wchar_t title[128] = {};
        DWORD_PTR got = 0;
        ASSERT_TRUE(SendMessageTimeoutW(v.Main(), WM_GETTEXT, 128, LPARAM(title), SMTO_NORMAL, 1000, &got));
        ASSERT_EQ(std::wstring(title), L"Lumvex - x-hang-helper.png");
    }
    EXPECT_GE(NowMs() - start, 1500) << "the open ended before the deadline";
    // The deadline ends the helper and the open shows the failure display; the next file
    // shows normally.
    ASSERT_TRUE(WaitUntil([&] { return ShowsFailure(v); }, 60000)) << U8(v.PanelText(5));
    EXPECT_GE(AskStats(v.Main(), StatsQuery::HelperRestarts), 1);
    ASSERT_TRUE(DropFiles(v.Main(), {dir / L"a.bmp"}, POINT{50, 50}));
    ASSERT_TRUE(WaitUntil([&] { return ShowsPicture(v, L"64x32 BMP"); }, 30000)) << U8(v.PanelText(5));
    ASSERT_TRUE(v.Running());
    EXPECT_EQ(v.Close(), 0u);
}

// The viewer's own helper, asked from outside through its token: at low integrity where the
// platform lowers a token. Wine 8 takes the lowered token and keeps the viewer's level in it,
// so there the helper is held to the viewer's level, and to showing the picture.
TEST(DecodeHost, TheViewersHelperRunsAtLowIntegrityWhereThePlatformLowersTokens) {
    TempFolder dir;
    ASSERT_TRUE(CopyFileW((ThroughZ(LUMVEX_SAMPLES_DIR) + L"\\rings.png").c_str(), (dir / L"rings.png").c_str(), FALSE));
    Viewer v = StartViewer({.open = dir / L"rings.png"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(WaitUntil([&] { return v.PanelText(5).rfind(L"载入于", 0) == 0; }, 30000)) << U8(v.PanelText(5));
    const DWORD pid = DWORD(AskStats(v.Main(), StatsQuery::HelperProcessId));
    ASSERT_NE(pid, 0u);
    const win::unique_kernel helper(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    const win::unique_kernel viewer(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, v.Pid()));
    ASSERT_TRUE(helper && viewer);
    const bool lowers = win::TokenIntegrity(win::LoweredToken().get()) == win::kLowIntegrity;
    const long expected = lowers ? win::kLowIntegrity : win::ProcessIntegrity(viewer.get());
    EXPECT_NE(expected, -1);
    EXPECT_EQ(win::ProcessIntegrity(helper.get()), expected);
    ASSERT_TRUE(v.Running());
    EXPECT_EQ(v.Close(), 0u);
}

}  // namespace
}  // namespace lumvex::e2e
