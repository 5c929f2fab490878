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

}  // namespace
}  // namespace lumvex::e2e
