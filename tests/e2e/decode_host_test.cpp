// The decode helper seen from outside: a file that takes the helper down, or a helper killed
// in the middle of a large decode, costs that one open and nothing else.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "driver/command_ids.h"
#include "driver/driver.h"

namespace lumvex::e2e {
namespace {

using win::StatsQuery;

std::wstring FromBuild(std::wstring p) {
    if (p.starts_with(L"/")) p = L"Z:" + p;
    std::replace(p.begin(), p.end(), L'/', L'\\');
    return p;
}

// The viewer's helper honours marker files in this test's viewers only.
struct Markers {
    Markers() { SetEnvironmentVariableW(L"LUMVEX_DECODE_HOST_MARKERS", L"1"); }
    ~Markers() { SetEnvironmentVariableW(L"LUMVEX_DECODE_HOST_MARKERS", nullptr); }
};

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
    const std::wstring samples = FromBuild(W(LUMVEX_SAMPLES_DIR));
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
    const std::wstring photo = FromBuild(LUMVEX_HELPER_PHOTO);
    ASSERT_TRUE(CopyFileW(photo.c_str(), (dir / L"a.jpg").c_str(), FALSE));
    ASSERT_TRUE(WriteBmp(dir / L"b.bmp", 64, 32));
    Viewer v = StartViewer({.open = dir / L"a.jpg"});
    ASSERT_TRUE(v.Started());
    // Asked while the open waits for the helper: the viewer answers, and says who decodes.
    LRESULT pid = 0;
    ASSERT_TRUE(WaitUntil([&] { return (pid = AskStats(v.Main(), StatsQuery::HelperProcessId)) > 0; }, 30000));
    HANDLE helper = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, DWORD(pid));
    ASSERT_TRUE(helper);
    TerminateProcess(helper, 9);
    EXPECT_EQ(WaitForSingleObject(helper, 10000), WAIT_OBJECT_0);
    CloseHandle(helper);
    // The open ends (the failure display, or the picture if it had come back before the
    // kill), and the window answers throughout.
    ASSERT_TRUE(WaitUntil([&] { return !v.PanelText(5).empty(); }, 30000));
    wchar_t title[128] = {};
    DWORD_PTR got = 0;
    ASSERT_TRUE(SendMessageTimeoutW(v.Main(), WM_GETTEXT, 128, LPARAM(title), SMTO_NORMAL, 5000, &got));
    EXPECT_EQ(std::wstring(title), L"Lumvex - a.jpg");
    const bool failed = ShowsFailure(v);
    const bool shown = ShowsPicture(v, L"6000x4000 JPEG");
    EXPECT_TRUE(failed || shown) << U8(v.PanelText(5)) << " / " << U8(v.PanelText(2));
    std::printf("[ info ] the killed decode ended in %s\n", failed ? "the failure display" : "its picture");
    // The next picture comes from a fresh helper.
    ASSERT_TRUE(Step(v, cmd::Next, L"2/2"));
    ASSERT_TRUE(WaitUntil([&] { return ShowsPicture(v, L"64x32 BMP"); }, 30000))
        << U8(v.PanelText(5)) << " / " << U8(v.PanelText(2));
    const LRESULT now = AskStats(v.Main(), StatsQuery::HelperProcessId);
    EXPECT_GT(now, 0);
    EXPECT_NE(now, pid);
    ASSERT_TRUE(v.Running());
    EXPECT_EQ(v.Close(), 0u);
}

}  // namespace
}  // namespace lumvex::e2e
