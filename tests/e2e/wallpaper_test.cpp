// The shown picture as the desktop wallpaper: the style values in the registry, the file
// the system gets, and WallPaper.bmp in the data folder. Every case puts the desktop's
// values back as it found them.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "driver/fault_drive.h"

namespace lumvex::e2e {
namespace {

// The Tools menu's wallpaper styles (the product's public numbers).
namespace ids {
constexpr int Center = 504, Tile = 505, Stretch = 506;
}

struct RawValue {
    DWORD type = 0;
    std::vector<BYTE> bytes;
    std::wstring text() const {
        std::wstring s(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
        while (!s.empty() && s.back() == L'\0') s.pop_back();
        return s;
    }
};

constexpr const wchar_t* kDesktop = L"Control Panel\\Desktop";

std::optional<RawValue> ReadDesktopValue(const wchar_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kDesktop, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return std::nullopt;
    RawValue v;
    DWORD size = 0;
    LONG rc = RegQueryValueExW(key, name, nullptr, &v.type, nullptr, &size);
    if (rc == ERROR_SUCCESS) {
        v.bytes.resize(size);
        rc = RegQueryValueExW(key, name, nullptr, &v.type, v.bytes.data(), &size);
    }
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return std::nullopt;
    return v;
}

void WriteDesktopValue(const wchar_t* name, const std::optional<RawValue>& v) {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, kDesktop, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (v) RegSetValueExW(key, name, 0, v->type, v->bytes.data(), DWORD(v->bytes.size()));
    else RegDeleteValueW(key, name);
    RegCloseKey(key);
}

// A value's type and bytes as text, or "<none>".
std::string Described(const std::optional<RawValue>& v) {
    if (!v) return "<none>";
    return std::to_string(v->type) + ":" + std::string(v->bytes.begin(), v->bytes.end());
}

// The wallpaper file as the user's profile keeps it. (Asking SystemParametersInfo here
// would answer from this process's own copy of the setting, taken before the viewer set it.)
std::wstring CurrentWallpaper() {
    const std::optional<RawValue> v = ReadDesktopValue(L"Wallpaper");
    return v ? v->text() : std::wstring();
}

// The desktop's wallpaper and its values as they were before the case, put back after it.
struct WallpaperTest : ::testing::Test {
    static constexpr const wchar_t* kNames[3] = {L"TileWallpaper", L"WallpaperStyle", L"Wallpaper"};
    std::optional<RawValue> saved[3];
    std::wstring wallpaper;
    TempFolder dir;

    void SetUp() override {
        wallpaper = CurrentWallpaper();
        for (int i = 0; i < 3; ++i) saved[i] = ReadDesktopValue(kNames[i]);
    }
    void TearDown() override {
        // Through another value first: this process's copy of the setting may still hold the
        // old one, and setting a value equal to it could be skipped.
        std::wstring other = wallpaper + L"-";
        SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, other.data(), SPIF_UPDATEINIFILE);
        SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, wallpaper.data(), SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
        for (int i = 0; i < 3; ++i) WriteDesktopValue(kNames[i], saved[i]);
    }
    // A string value of one digit, written whole: REG_SZ, the digit and its NUL.
    static void ExpectDigit(const wchar_t* name, wchar_t digit) {
        const std::optional<RawValue> v = ReadDesktopValue(name);
        ASSERT_TRUE(v) << U8(name);
        EXPECT_EQ(v->type, DWORD{REG_SZ}) << U8(name);
        EXPECT_EQ(v->bytes.size(), 2 * sizeof(wchar_t)) << U8(name);
        EXPECT_EQ(v->text(), std::wstring(1, digit)) << U8(name);
    }
};

Viewer ShowFile(const std::wstring& file) {
    // An installed viewer that does not check its associations: no dialog of its own at start.
    Viewer v = StartViewer({.settings = {{"Assoc", "CheckAssoc", "0"}}, .open = file});
    if (v.Started()) WaitUntil([&] { return v.PanelText(5).rfind(L"载入于", 0) == 0; });
    return v;
}

// Waits for the viewer's message box saying `text` and closes it with OK.
bool Dismissed(const Viewer& v, const std::wstring& text) {
    HWND told = nullptr;
    WaitUntil([&] {
        for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
            if (PidOf(h) == v.Pid() && ClassOf(h) == L"#32770" && IsWindowVisible(h))
                for (HWND c : Descendants(h))
                    if (TextOf(c) == text) told = h;
        return told != nullptr;
    });
    if (!told) return false;
    PostMessageW(told, WM_COMMAND, IDOK, 0);
    return WaitUntil([&] { return !IsWindow(told); });
}

TEST_F(WallpaperTest, ABitmapIsUsedWhereItLiesInEachStyle) {
    const std::wstring bmp = dir / L"墙纸 a.bmp";
    ASSERT_TRUE(WriteBmp(bmp, 64, 48));
    Viewer v = ShowFile(bmp);
    ASSERT_TRUE(v.Started());
    struct Case {
        int command;
        wchar_t tile, style;
    };
    for (const Case& c : {Case{ids::Tile, L'1', L'0'}, Case{ids::Stretch, L'0', L'2'}, Case{ids::Center, L'0', L'0'}}) {
        WriteDesktopValue(L"Wallpaper", std::nullopt);
        WriteDesktopValue(L"TileWallpaper", std::nullopt);
        v.PostCommand(c.command);
        ASSERT_TRUE(WaitUntil([&] { return CurrentWallpaper() == bmp; })) << U8(CurrentWallpaper());
        ExpectDigit(L"TileWallpaper", c.tile);
        ExpectDigit(L"WallpaperStyle", c.style);
    }
    EXPECT_EQ(GetFileAttributesW((DataFolder() + L"\\WallPaper.bmp").c_str()), INVALID_FILE_ATTRIBUTES)
        << "a bitmap is not copied";
}

// A picture that is not a bitmap file goes through its pixels into the data folder.
TEST_F(WallpaperTest, OtherKindsAreConvertedToWallPaperBmpInTheDataFolder) {
    const std::wstring jpg = dir / L"corners.jpg";
    ASSERT_TRUE(CopyFileW(W(LUMVEX_CORNERS_JPEG).c_str(), jpg.c_str(), FALSE));
    Viewer v = ShowFile(jpg);
    ASSERT_TRUE(v.Started());
    const std::wstring converted = DataFolder() + L"\\WallPaper.bmp";
    // An earlier case may have left this very file as the wallpaper: start from none, so the
    // wait below sees this command's own result.
    WriteDesktopValue(L"Wallpaper", std::nullopt);
    DeleteFileW(converted.c_str());
    v.PostCommand(ids::Stretch);
    ASSERT_TRUE(WaitUntil([&] { return CurrentWallpaper() == converted; })) << U8(CurrentWallpaper());
    ExpectDigit(L"TileWallpaper", L'0');
    ExpectDigit(L"WallpaperStyle", L'2');
    const std::string bytes = ReadFileBytes(converted);
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    BITMAPINFOHEADER bih;
    memcpy(&bih, bytes.data() + sizeof(BITMAPFILEHEADER), sizeof bih);
    EXPECT_EQ(bih.biWidth, 40);
    EXPECT_EQ(bih.biHeight, 20);
    EXPECT_EQ(bih.biBitCount, 24);
    EXPECT_EQ(ReadFileBytes(jpg), ReadFileBytes(W(LUMVEX_CORNERS_JPEG))) << "the shown file is left alone";
}

TEST_F(WallpaperTest, ABitmapThatCannotBeWrittenIsToldAndNothingIsSet) {
    const std::wstring jpg = dir / L"corners.jpg";
    ASSERT_TRUE(CopyFileW(W(LUMVEX_CORNERS_JPEG).c_str(), jpg.c_str(), FALSE));
    Viewer v = ShowFile(jpg);
    ASSERT_TRUE(v.Started());
    // A folder where WallPaper.bmp would go: no file can replace it.
    ASSERT_TRUE(CreateDirectoryW((DataFolder() + L"\\WallPaper.bmp").c_str(), nullptr));
    const std::wstring before = CurrentWallpaper();
    const std::optional<RawValue> tile = ReadDesktopValue(L"TileWallpaper"), style = ReadDesktopValue(L"WallpaperStyle");
    v.PostCommand(ids::Tile);
    EXPECT_TRUE(Dismissed(v, L"无法创建文件"));
    EXPECT_EQ(CurrentWallpaper(), before);
    EXPECT_EQ(Described(ReadDesktopValue(L"TileWallpaper")), Described(tile));
    EXPECT_EQ(Described(ReadDesktopValue(L"WallpaperStyle")), Described(style));
    RemoveDirectoryW((DataFolder() + L"\\WallPaper.bmp").c_str());
}

// The data folder full, then read-only, when a picture is made the wallpaper: told, the
// desktop's values as they were, the old WallPaper.bmp as it was to the byte and nothing
// beside it.
TEST_F(WallpaperTest, AFullOrReadOnlyDataFolderIsToldAndKeepsTheOldBitmap) {
    FaultDrive drive;
    LUMVEX_NEED_FAULT_DRIVE(drive);
    ASSERT_TRUE(drive.HoldDataFolder());
    const std::wstring jpg = dir / L"corners.jpg";
    ASSERT_TRUE(CopyFileW(W(LUMVEX_CORNERS_JPEG).c_str(), jpg.c_str(), FALSE));
    Viewer v = ShowFile(jpg);
    ASSERT_TRUE(v.Started());
    const std::wstring bitmap = DataFolder() + L"\\WallPaper.bmp";
    ASSERT_TRUE(WriteBmp(bitmap, 8, 8));
    const std::string old = ReadFileBytes(bitmap), settings = ReadFileBytes(SettingsPath());
    const std::wstring before = CurrentWallpaper();
    const std::optional<RawValue> tile = ReadDesktopValue(L"TileWallpaper"), style = ReadDesktopValue(L"WallpaperStyle");
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full" : "read-only");
        ASSERT_TRUE(full ? drive.Fill() : drive.ReadOnly(true));
        v.PostCommand(ids::Stretch);
        EXPECT_TRUE(Dismissed(v, L"无法创建文件"));
        EXPECT_EQ(ReadFileBytes(bitmap), old);
        EXPECT_EQ(ReadFileBytes(SettingsPath()), settings);
        WIN32_FIND_DATAW fd;
        int files = 0;
        if (HANDLE h = FindFirstFileW((DataFolder() + L"\\*").c_str(), &fd); h != INVALID_HANDLE_VALUE) {
            do files += fd.cFileName[0] != L'.';
            while (FindNextFileW(h, &fd));
            FindClose(h);
        }
        EXPECT_EQ(files, 2) << "Set.ini and WallPaper.bmp, no temporary";
        EXPECT_EQ(CurrentWallpaper(), before);
        EXPECT_EQ(Described(ReadDesktopValue(L"TileWallpaper")), Described(tile));
        EXPECT_EQ(Described(ReadDesktopValue(L"WallpaperStyle")), Described(style));
        ASSERT_TRUE(full ? drive.Unfill() : drive.ReadOnly(false));
    }
}

}  // namespace
}  // namespace lumvex::e2e
