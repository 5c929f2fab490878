// The world failing under the viewer, made for real on drive T: (driver/fault_drive.h): the
// data folder turning read-only or full before the exit's save. Nothing of the user's may be
// lost: every file is compared byte for byte before and after.
#include <gtest/gtest.h>

#include <set>

#include "driver/command_ids.h"
#include "driver/driver.h"
#include "driver/fault_drive.h"

namespace lumvex::e2e {
namespace {

std::set<std::wstring> Names(const std::wstring& folder) {
    std::set<std::wstring> out;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return out;
    do {
        if (fd.cFileName[0] != L'.') out.insert(fd.cFileName);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    return out;
}

bool OnTop(HWND w) { return (GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// Set.ini's folder turns read-only or fills up while the viewer runs: the exit is normal
// and quiet, Set.ini is as it was to the byte with nothing left beside it, and the next
// start reads the old values.
TEST(Faults, SettingsFolderReadOnlyOrFullAtExitKeepsTheOldSetIni) {
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full" : "read-only");
        FaultDrive drive;
        LUMVEX_NEED_FAULT_DRIVE(drive);
        ASSERT_TRUE(drive.HoldDataFolder());
        TempFolder dir;
        ASSERT_TRUE(WriteBmp(dir / L"a.bmp", 40, 30));
        const std::vector<IniValue> values = {{"Assoc", "CheckAssoc", "0"},
                                              {"Set", "AlwaysOnTop", "0"},
                                              {"Recent", "File1", U8(dir / L"old.bmp")}};
        Viewer v = StartViewer({.settings = values, .open = dir / L"a.bmp"});
        ASSERT_TRUE(v.Started());
        const std::string before = ReadFileBytes(SettingsPath());
        ASSERT_NE(before.find('A'), std::string::npos) << "Set.ini was laid out on T:";
        const auto names = Names(DataFolder());
        // Changed in this run: the window on top, a new recent file.
        v.PostSysCommand(cmd::OnTopSystem);
        ASSERT_TRUE(WaitUntil([&] { return OnTop(v.Main()); }));
        ASSERT_TRUE(v.WaitIdle());
        ASSERT_TRUE(full ? drive.Fill() : drive.ReadOnly(true));
        EXPECT_EQ(v.Close(), 0u) << "a normal exit, with no message in its way";
        EXPECT_EQ(ReadFileBytes(SettingsPath()), before);
        EXPECT_EQ(Names(DataFolder()), names) << "no temporary left beside Set.ini";
        ASSERT_TRUE(full ? drive.Unfill() : drive.ReadOnly(false));

        Viewer again = StartViewer({.keepSettings = true});
        ASSERT_TRUE(again.Started());
        EXPECT_FALSE(OnTop(again.Main())) << "the old value is read";
        EXPECT_EQ(again.Close(), 0u);
    }
}

// Whether the viewer shows the failure display: the status says the file is invalid.
bool ShowsFailure(const Viewer& v) { return v.WaitPanel(5, L"文件无效", 5000); }

// Whether it shows a picture freshly loaded under `name`.
bool ShowsPicture(const Viewer& v, const std::wstring& name) {
    return WaitUntil([&] { return v.Title() == L"Lumvex - " + name && v.PanelText(5).rfind(L"载入于", 0) == 0; }, 5000);
}

// The shown file removed or replaced by another program: a reload, and coming back to it by
// next and previous, show the failure display or the new picture, never the old picture
// under its name.
TEST(Faults, TheShownFileRemovedOrReplacedFromOutsideIsNeverShownStale) {
    TempFolder dir;
    ASSERT_TRUE(WriteBmp(dir / L"a.bmp", 40, 30, RGB(200, 0, 0), RGB(200, 0, 0)));
    ASSERT_TRUE(WriteBmp(dir / L"b.bmp", 40, 30, RGB(0, 200, 0), RGB(0, 200, 0)));
    Viewer v = StartViewer({.settings = {{"Assoc", "CheckAssoc", "0"}}, .open = dir / L"a.bmp"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(ShowsPicture(v, L"a.bmp"));
    ASSERT_TRUE(v.WaitPanel(0, L"1/2"));

    ASSERT_TRUE(FaultDrive::RemoveFromOutside(dir / L"a.bmp"));
    v.PostCommand(cmd::Reload);
    EXPECT_TRUE(ShowsFailure(v)) << "reload: " << U8(v.PanelText(5));
    v.PostCommand(cmd::Next);
    ASSERT_TRUE(ShowsPicture(v, L"b.bmp"));
    v.PostCommand(cmd::Previous);
    EXPECT_TRUE(ShowsFailure(v)) << "back by previous: " << U8(v.PanelText(5));

    // Replaced by a picture of another size: shown as it now is.
    ASSERT_TRUE(WriteBmp(dir / L"a.bmp", 64, 16));
    v.PostCommand(cmd::Next);
    ASSERT_TRUE(ShowsPicture(v, L"b.bmp"));
    v.PostCommand(cmd::Previous);
    ASSERT_TRUE(ShowsPicture(v, L"a.bmp"));
    EXPECT_TRUE(v.WaitPanel(2, L"64x16 BMP", 3000)) << "the new picture: " << U8(v.PanelText(2));
}

// The browsed folder removed by another program while one of its pictures is shown: the
// next picture and a reload give the failure display, and the viewer goes on to open a
// picture elsewhere.
TEST(Faults, TheBrowsedFolderRemovedFromOutsideIsToldAndTheViewerGoesOn) {
    TempFolder dir, other;
    const std::wstring folder = dir / L"pictures";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    for (const wchar_t* name : {L"a.bmp", L"b.bmp", L"c.bmp"}) ASSERT_TRUE(WriteBmp(folder + L"\\" + name, 40, 30));
    ASSERT_TRUE(WriteBmp(other / L"d.bmp", 50, 20));
    Viewer v = StartViewer({.settings = {{"Assoc", "CheckAssoc", "0"}}, .open = folder + L"\\a.bmp"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(ShowsPicture(v, L"a.bmp"));
    ASSERT_TRUE(v.WaitPanel(0, L"1/3"));

    ASSERT_TRUE(FaultDrive::RemoveFromOutside(folder));
    v.PostCommand(cmd::Next);
    EXPECT_TRUE(WaitUntil([&] { return v.Title() == L"Lumvex - b.bmp"; }, 5000)) << U8(v.Title());
    EXPECT_TRUE(ShowsFailure(v)) << "next: " << U8(v.PanelText(5));
    v.PostCommand(cmd::Reload);
    EXPECT_TRUE(ShowsFailure(v)) << "reload: " << U8(v.PanelText(5));
    ASSERT_TRUE(v.WaitIdle());

    ASSERT_TRUE(DropFiles(v.Main(), {other / L"d.bmp"}, {100, 100}));
    EXPECT_TRUE(ShowsPicture(v, L"d.bmp"));
    EXPECT_TRUE(v.WaitPanel(2, L"50x20 BMP", 3000)) << U8(v.PanelText(2));
}

}  // namespace
}  // namespace lumvex::e2e
