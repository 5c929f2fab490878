// The downloads of scripts/package: the setup installed, used, installed over and removed
// silently, and the portable zip run where it was unpacked. Without a package both skip.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <optional>

#include "driver/command_ids.h"
#include "driver/driver.h"
#include "driver/fault_drive.h"
#include "lumvex_version.h"

namespace lumvex::e2e {
namespace {

// Control ids in the association dialog: the .jpg check box ticked in the setup test and the
// cancel button pressed in the portable test.
constexpr int kIdJpegBox = 1101, kIdAssocCancel = 1002;
const std::wstring kClasses = L"Software\\Classes";
const std::wstring kUninstallKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Lumvex";
const std::wstring kAppPaths = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Lumvex.exe";


// The buffer starts empty and the return value of SHGetSpecialFolderPathW is ignored, so a failed
// lookup yields an empty string and every path built on it becomes relative.
std::wstring KnownFolder(int csidl) {
    wchar_t p[MAX_PATH] = L"";
    SHGetSpecialFolderPathW(nullptr, p, csidl, FALSE);
    return p;
}

// True for folders as well as files; any failure to read attributes, not only a missing path,
// counts as absent.
bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool UserKeyExists(const std::wstring& key) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
}
void SetUserText(const std::wstring& key, const std::wstring& name, const std::wstring& value) {
    // An empty name writes the key's default value. RegSetKeyValueW creates the key when missing.
    // The size counts the terminating null: "x.exe" is 5 characters, so 6 * 2 = 12 bytes. Failures
    // are ignored.
    RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name.empty() ? nullptr : name.c_str(), REG_SZ, value.c_str(),
                    static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}
// RegDeleteTreeW empties the key of sub-keys and values, and RegDeleteKeyW then removes the key
// itself. Both results are ignored, so a key that is already gone is no error.
void DeleteUserTree(const std::wstring& key) {
    RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str());
}

// The names of the sub-keys of a per-user key that start with `prefix` (case ignored).
std::vector<std::wstring> SubKeysStartingWith(const std::wstring& key, const std::wstring& prefix) {
    std::vector<std::wstring> found;
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return found;
    // Ends at the first failure, which is normally ERROR_NO_MORE_ITEMS. A sub-key name of 512 or
    // more characters also ends the list early. `len` is reset on each pass because RegEnumKeyExW
    // overwrites it with the name's length.
    for (DWORD i = 0;; ++i) {
        wchar_t name[512];
        DWORD len = 512;
        if (RegEnumKeyExW(h, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        // Only the first prefix.size() characters are compared, so "Lumvex" matches "Lumvex.jpg"
        // as well as "lumvexanything".
        if (_wcsnicmp(name, prefix.c_str(), prefix.size()) == 0) found.emplace_back(name, len);
    }
    RegCloseKey(h);
    return found;
}

// Runs a program to its end; its exit code, or -1 when it did not start or end in time.
long RunToEnd(const std::wstring& commandLine, int timeoutMs = 120000) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::wstring line = commandLine;
    // With no application name, the first token of the command line names the program, which is
    // why callers quote the path. The line is copied because CreateProcessW may write into its
    // buffer.
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
    DWORD code = static_cast<DWORD>(-1);
    // On a timeout or failed wait, `code` stays 0xFFFFFFFF and is returned as -1. The process is
    // left running, and only the handles are closed.
    if (WaitForSingleObject(pi.hProcess, timeoutMs) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return static_cast<long>(code);
}

// The viewer shows the left colour of a two-colour picture in the left half of its box.
bool ShowsRedLeftHalf(const Viewer& v) {
    return WaitUntil([&] {
        const RECT r = WindowRectOf(v.ImageBox());
        // The pixel is read from the screen, so the box must be uncovered. It is sampled at a
        // quarter of the width and mid-height: for a box spanning x 0..400 the sample is at x =
        // 100.
        const COLORREF c = ScreenPixel({r.left + (r.right - r.left) / 4, (r.top + r.bottom) / 2});
        return IsWindowVisible(v.ImageBox()) && GetRValue(c) > 150 && GetGValue(c) < 90 && GetBValue(c) < 90;
    });
}

// Set.ini as text, in either of the encodings a profile file may have.
std::wstring IniText(const std::wstring& path) {
    const std::string b = ReadFileBytes(path);
    // A leading FF FE pair marks UTF-16 little-endian. The rest is read as wide characters, and an
    // odd trailing byte is dropped: 11 bytes give 4 characters. Anything else goes through W.
    if (b.size() >= 2 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xFE)
        return std::wstring(reinterpret_cast<const wchar_t*>(b.data() + 2), (b.size() - 2) / 2);
    return W(b);
}

// The per-user install folder under the local application data folder.
std::wstring ProgramsFolder() { return KnownFolder(CSIDL_LOCAL_APPDATA) + L"\\Programs\\Lumvex"; }
std::wstring ShortcutPath() { return KnownFolder(CSIDL_PROGRAMS) + L"\\Lumvex.lnk"; }

// Nothing of an earlier run: no install, no association, no settings.
void ForgetLumvex() {
    // Any earlier install is first uninstalled silently, so that its own cleanup runs. The wait
    // allows for the uninstaller handing itself to a copy and exiting early. Whatever remains is
    // then removed by force, whether or not the uninstaller succeeded.
    if (Exists(ProgramsFolder() + L"\\uninstall.exe")) RunToEnd(Quoted(ProgramsFolder() + L"\\uninstall.exe") + L" /S");
    WaitUntil([] { return !UserKeyExists(kUninstallKey); }, 30000);
    RemoveTree(ProgramsFolder());
    DeleteFileW(ShortcutPath().c_str());
    DeleteUserTree(kUninstallKey);
    // The .jpg association keys written by the setup test.
    for (const wchar_t* k : {L"\\.jpg", L"\\OtherViewer.jpg"}) DeleteUserTree(kClasses + k);
    ResetDataFolder();
}

struct Package : ::testing::Test {
    void SetUp() override {
        // The path is joined at compile time from the build's macros. The test skips before any
        // cleanup, so a run without a package leaves the machine untouched.
        setup = ThroughZ(LUMVEX_DIST_DIR "/lumvex-" LUMVEX_VERSION_TEXT "-win64-setup.exe");
        if (!Exists(setup)) GTEST_SKIP() << "no package: scripts/package makes " << U8(setup);
        ForgetLumvex();
    }
    void TearDown() override { ForgetLumvex(); }
    std::wstring setup;
};

TEST_F(Package, SilentSetupInstallsOverItselfAndTheSilentUninstallGivesJpgBack) {
    // /S runs the setup silently, and only exit code 0 passes.
    ASSERT_EQ(RunToEnd(Quoted(setup) + L" /S"), 0);
    const std::wstring dir = ProgramsFolder(), exe = dir + L"\\lumvex.exe";
    for (const wchar_t* f : {L"lumvex.exe", L"Help.txt", L"uninstall.exe", L"licenses\\mingw-w64-runtime.txt",
                             L"licenses\\gcc-runtime.txt"})
        EXPECT_TRUE(Exists(dir + L"\\" + f)) << U8(f);
    // The marker file is what the portable zip carries, as the next test checks.
    EXPECT_FALSE(Exists(dir + L"\\portable")) << "an installed viewer keeps its settings in the profile";
    EXPECT_TRUE(Exists(ShortcutPath()));
    EXPECT_EQ(ReadUserString(kUninstallKey, L"DisplayName"), L"Lumvex");
    EXPECT_EQ(ReadUserString(kUninstallKey, L"DisplayVersion"), W(LUMVEX_VERSION_TEXT));
    EXPECT_EQ(ReadUserString(kUninstallKey, L"Publisher"), L"Lumvex");
    // ",0" points at the first icon in the exe.
    EXPECT_EQ(ReadUserString(kUninstallKey, L"DisplayIcon"), exe + L",0");
    EXPECT_EQ(ReadUserString(kUninstallKey, L"InstallLocation"), dir);
    EXPECT_EQ(ReadUserString(kUninstallKey, L"UninstallString"), Quoted(dir + L"\\uninstall.exe"));
    EXPECT_EQ(ReadUserString(kUninstallKey, L"QuietUninstallString"), Quoted(dir + L"\\uninstall.exe") + L" /S");
    // `bytes` is the buffer size going in and the size written coming out. The value is read as
    // kilobytes, so the check requires more than 100 KB.
    DWORD size = 0, bytes = sizeof size;
    EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, kUninstallKey.c_str(), L"EstimatedSize", RRF_RT_REG_DWORD, nullptr, &size,
                           &bytes),
              ERROR_SUCCESS);
    EXPECT_GT(size, 100u) << "KB";

    // The installed viewer shows a picture, and takes .jpg from another program in its dialog.
    SetUserText(kClasses + L"\\.jpg", L"", L"OtherViewer.jpg");
    // .jpg is pointed at a made-up other program first, so the later uninstall has an earlier
    // owner to give .jpg back to.
    SetUserText(kClasses + L"\\OtherViewer.jpg\\shell\\open\\command", L"", L"other.exe \"%1\"");
    TempFolder pics;
    ASSERT_TRUE(WriteBmp(pics / L"a.bmp", 200, 100));
    {
        Viewer v = StartViewer({.open = pics / L"a.bmp", .exe = exe});
        ASSERT_TRUE(v.Started());
        EXPECT_TRUE(ShowsRedLeftHalf(v));
        v.PostCommand(cmd::Assoc);
        HWND dlg = nullptr;
        // `dlg` is assigned inside the lambda so the handle can be used after the wait. The dialog
        // is matched by its caption within the viewer's process.
        ASSERT_TRUE(WaitUntil([&] { return (dlg = FindTopLevel(v.Pid(), nullptr, L"设置关联")) && IsWindowVisible(dlg); }));
        // BM_SETCHECK only sets the box's state and sends no click. OK is then posted as a real
        // click would arrive, carrying the button's handle in lParam.
        SendMessageW(ChildById(dlg, kIdJpegBox), BM_SETCHECK, BST_CHECKED, 0);
        PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ChildById(dlg, IDOK)));
        // Until the dialog is destroyed and the main window enabled again, its modal loop has not
        // ended.
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dlg) && IsWindowEnabled(v.Main()); }));
        EXPECT_EQ(v.Close(), 0u);
    }
    // The viewer's own ProgID has replaced the other program's, and its open command quotes both
    // the exe and the file.
    ASSERT_EQ(ReadUserString(kClasses + L"\\.jpg"), L"Lumvex.jpg");
    EXPECT_EQ(ReadUserString(kClasses + L"\\Lumvex.jpg\\shell\\Open\\command"), Quoted(exe) + L" \"%1\"");
    // The settings are captured as raw bytes, so the comparison after reinstalling catches any
    // change, even of encoding.
    const std::string settings = ReadFileBytes(SettingsPath());
    ASSERT_NE(IniText(SettingsPath()).find(L"AssocMask=2"), std::wstring::npos) << "the closed viewer wrote its settings";

    // Installed over: the settings and the association stay as the user left them.
    ASSERT_EQ(RunToEnd(Quoted(setup) + L" /S"), 0);
    EXPECT_EQ(ReadFileBytes(SettingsPath()), settings);
    EXPECT_EQ(ReadUserString(kClasses + L"\\.jpg"), L"Lumvex.jpg");
    EXPECT_TRUE(Exists(exe));

    // A viewer still running is closed first. The uninstaller hands itself to a copy and
    // ends at once: its work is waited for.
    Viewer running = StartViewer({.keepSettings = true, .exe = exe});
    // This viewer is still running when the uninstaller starts.
    ASSERT_TRUE(running.Started());
    // Exit code 0 only shows the first uninstaller stage ended; its copy does the removal, which
    // is polled below for up to 60 s. The failure message prints whether the entry and the folder
    // each still exist.
    ASSERT_EQ(RunToEnd(Quoted(dir + L"\\uninstall.exe") + L" /S"), 0);
    ASSERT_TRUE(WaitUntil([&] { return !UserKeyExists(kUninstallKey) && !Exists(dir); }, 60000))
        << "entry " << UserKeyExists(kUninstallKey) << ", folder " << Exists(dir);
    // By the time the folder is gone the viewer must already have ended, so only 1 s is allowed.
    EXPECT_TRUE(running.WaitExit(1000));
    EXPECT_EQ(ReadUserString(kClasses + L"\\.jpg"), L"OtherViewer.jpg");
    EXPECT_EQ(ReadUserString(kClasses + L"\\.jpg", L"LumvexBackup"), std::nullopt);
    // No key starting with "Lumvex", case ignored, may remain under the per-user classes.
    EXPECT_EQ(SubKeysStartingWith(kClasses, L"Lumvex"), std::vector<std::wstring>{});
    EXPECT_EQ(UserKeyExists(kClasses + L"\\OtherViewer.jpg\\shell\\LumvexView"), false);
    EXPECT_EQ(UserKeyExists(kAppPaths), false);
    EXPECT_EQ(ReadUserString(L"Software\\RegisteredApplications", L"Lumvex"), std::nullopt);
    EXPECT_EQ(UserKeyExists(L"Software\\Lumvex"), false);
    EXPECT_FALSE(Exists(ShortcutPath()));
    EXPECT_NE(IniText(SettingsPath()).find(L"AssocMask=2"), std::wstring::npos) << "a silent uninstall keeps the settings";
}

TEST_F(Package, ThePortableZipKeepsItsSettingsBesideTheExe) {
    // The portable package is run in place where it was unpacked.
    const std::wstring dir = ThroughZ(LUMVEX_PORTABLE_DIR "/Lumvex");
    ASSERT_TRUE(Exists(dir + L"\\portable")) << "the zip carries the marker";
    // Removing Set.ini makes this a first start. DeleteFileW simply fails when the file is absent.
    DeleteFileW((dir + L"\\Set.ini").c_str());
    TempFolder pics;
    ASSERT_TRUE(WriteBmp(pics / L"a.bmp", 200, 100));
    {
        Viewer v;
        v.exe = dir + L"\\lumvex.exe";
        ASSERT_TRUE(v.Start(Quoted(pics / L"a.bmp")));
        // Its first start, as anywhere: the association dialog, cancelled.
        HWND dlg = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (dlg = FindTopLevel(v.Pid(), nullptr, L"设置关联")) && IsWindowVisible(dlg); }));
        // Cancel is posted as a click, with the button's handle, like OK in the setup test.
        PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(kIdAssocCancel, BN_CLICKED),
                     reinterpret_cast<LPARAM>(ChildById(dlg, kIdAssocCancel)));
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dlg) && IsWindowEnabled(v.Main()); }));
        EXPECT_TRUE(ShowsRedLeftHalf(v));
        EXPECT_EQ(v.Close(), 0u);
    }
    EXPECT_NE(IniText(dir + L"\\Set.ini").find(L"Installed=1"), std::wstring::npos);
    // The profile's data folder must not have been created.
    EXPECT_FALSE(Exists(DataFolder())) << "nothing in the user's profile";
    // Set.ini is removed again so the unpacked folder is as it was for the next run.
    DeleteFileW((dir + L"\\Set.ini").c_str());
}

// What Explorer's properties and the "Apps & features" list read from the exe itself.
TEST(ProgramFile, CarriesItsVersionAndItsIconAtEveryShellSize) {
    const std::wstring exe = ViewerExePath();
    // The size is 0 when the exe has no version resource, giving the empty vector asserted next.
    std::vector<char> info(GetFileVersionInfoSizeW(exe.c_str(), nullptr));
    ASSERT_FALSE(info.empty());
    ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, static_cast<DWORD>(info.size()), info.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &len));
    // The high word holds the major version and the low word the minor: version 1.2 gives
    // 0x00010002.
    EXPECT_EQ(fixed->dwFileVersionMS, DWORD(LUMVEX_VERSION_MAJOR << 16 | LUMVEX_VERSION_MINOR));
    // The revision sits in the high word of the low half, and the low word must be 0.
    EXPECT_EQ(fixed->dwProductVersionLS, DWORD(LUMVEX_VERSION_REVISION << 16));
    const auto field = [&](const wchar_t* name) {
        wchar_t* text = nullptr;
        UINT n = 0;
        // `n` counts characters including the null. A missing or zero-length value yields an empty
        // string.
        const std::wstring path = std::wstring(L"\\StringFileInfo\\080404b0\\") + name;
        return VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&text), &n) && n ? std::wstring(text)
                                                                                                  : std::wstring();
    };
    EXPECT_EQ(field(L"FileVersion"), W(LUMVEX_VERSION_TEXT));
    EXPECT_EQ(field(L"ProductVersion"), W(LUMVEX_VERSION_TEXT));
    EXPECT_EQ(field(L"ProductName"), L"Lumvex");
    EXPECT_EQ(field(L"CompanyName"), L"Lumvex");
    EXPECT_EQ(field(L"OriginalFilename"), L"lumvex.exe");
    EXPECT_FALSE(field(L"FileDescription").empty());
    EXPECT_EQ(field(L"LegalCopyright").rfind(L"Copyright", 0), 0u);

    // The icon group's directory: one image per size, the 256 one written as 0.
    HMODULE m = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    // Loaded as a data file and image resource, so none of the exe's code runs.
    ASSERT_NE(m, nullptr);
    HRSRC group = FindResourceW(m, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    ASSERT_NE(group, nullptr);
    // In the group-icon layout, the entry count is at bytes 4–5 (little-endian) and 14-byte
    // entries start at byte 6, each beginning with its width. A width byte of 0 means 256, so with
    // 6 entries the widths are read at bytes 6, 20, 34 and so on.
    const auto* dir = static_cast<const BYTE*>(LockResource(LoadResource(m, group)));
    std::vector<int> sizes;
    for (int i = 0; i < (dir[4] | dir[5] << 8); ++i) sizes.push_back(dir[6 + 14 * i] ? dir[6 + 14 * i] : 256);
    // The module is freed only after all sizes are read, because `dir` points into it.
    FreeLibrary(m);
    // Sorting makes the check independent of the entries' order in the resource.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 256}));
}

// The uninstaller's switch on the build's own exe: it ends by itself (a window would wait for
// input), reads and writes no settings, and leaves .jpg to the program it had.
TEST(Unassociate, GivesJpgBackWithNoWindowAndNoSettings) {
    // The data folder is cleared first, so its absence at the end shows the switch wrote no
    // settings.
    ResetDataFolder();
    const std::wstring jpg = kClasses + L"\\.jpg";
    // The keys here mimic what an associated install leaves: the viewer owning .jpg with the
    // earlier owner in the backup value, plus its shell verb, app path and registered
    // capabilities.
    SetUserText(jpg, L"", L"Lumvex.jpg");
    SetUserText(jpg, L"LumvexBackup", L"OtherViewer.jpg");
    SetUserText(kClasses + L"\\Lumvex.jpg\\shell\\Open\\command", L"", L"x.exe \"%1\"");
    SetUserText(kClasses + L"\\OtherViewer.jpg\\shell\\LumvexView\\command", L"", L"x.exe \"%1\"");
    SetUserText(kAppPaths, L"", L"x.exe");
    SetUserText(L"Software\\Lumvex\\Capabilities\\FileAssociations", L".jpg", L"Lumvex.jpg");
    SetUserText(L"Software\\RegisteredApplications", L"Lumvex", L"Software\\Lumvex\\Capabilities");

    // A window waiting for input would exceed the 30 s limit, and RunToEnd would then return -1.
    EXPECT_EQ(RunToEnd(Quoted(ViewerExePath()) + L" /unassociate", 30000), 0);
    EXPECT_EQ(ReadUserString(jpg), L"OtherViewer.jpg");
    EXPECT_EQ(ReadUserString(jpg, L"LumvexBackup"), std::nullopt);
    EXPECT_FALSE(UserKeyExists(kClasses + L"\\Lumvex.jpg"));
    EXPECT_FALSE(UserKeyExists(kClasses + L"\\OtherViewer.jpg\\shell\\LumvexView"));
    EXPECT_FALSE(UserKeyExists(kAppPaths));
    EXPECT_FALSE(UserKeyExists(L"Software\\Lumvex"));
    EXPECT_EQ(ReadUserString(L"Software\\RegisteredApplications", L"Lumvex"), std::nullopt);
    EXPECT_FALSE(Exists(DataFolder())) << "no settings read or written";
    // The keys the test set up that the switch does not remove are cleaned away.
    DeleteUserTree(jpg);
    DeleteUserTree(kClasses + L"\\OtherViewer.jpg");
}

}  // namespace
}  // namespace lumvex::e2e
