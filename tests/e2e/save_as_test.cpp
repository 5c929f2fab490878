// Save As through the real save dialog: every type written and read by another program,
// the extension rule, the replace question and Cancel leaving an existing file alone, a
// full or read-only drive, and the picture on screen outliving its file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "driver/command_ids.h"
#include "driver/driver.h"
#include "driver/fault_drive.h"

namespace lumvex::e2e {
namespace {

// Commands of the product's menus (its public numbers).
namespace ids {
constexpr int CopyFile = 301, CopyPicture = 302, Stretch = 506;
}

// The common dialog's controls under Wine (and Windows): the type list, the name box.
constexpr int kTypeCombo = 0x470;
constexpr int kNameCombo = 0x47C;
constexpr int kNameEdit = 0x480;

HWND WaitSaveDialog(DWORD pid) {
    HWND h = nullptr;
    WaitUntil([&] { return (h = FindTopLevel(pid, L"#32770", L"图片另存为")) != nullptr; }, 15000);
    return h;
}

// A top-level window of the process owned by `owner` (a message box over a dialog).
HWND WaitOwnedBox(DWORD pid, HWND owner) {
    HWND found = nullptr;
    WaitUntil([&] {
        struct Ctx {
            DWORD pid;
            HWND owner, found;
        } c{pid, owner, nullptr};
        EnumWindows(
            [](HWND h, LPARAM lp) -> BOOL {
                auto* ctx = reinterpret_cast<Ctx*>(lp);
                if (PidOf(h) != ctx->pid || !IsWindowVisible(h) || GetWindow(h, GW_OWNER) != ctx->owner) return TRUE;
                ctx->found = h;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&c));
        return (found = c.found) != nullptr;
    });
    return found;
}

// The text of a message box's message (its static control that is not the icon).
std::wstring MessageText(HWND box) {
    for (HWND c : Descendants(box))
        if (ClassOf(c) == L"Static" && !TextOf(c).empty()) return TextOf(c);
    return L"";
}

// Opens Save As from the File menu; the dialog, or null.
HWND OpenSaveAs(const Viewer& v) {
    v.PostCommand(cmd::SaveAs);
    return WaitSaveDialog(v.Pid());
}

// Chooses the type at `index` (0-based) as a click in the list would: the selection, then
// the notifications a click sends (Wine's dialog acts on the second).
bool ChooseType(HWND dlg, int index) {
    HWND combo = ChildById(dlg, kTypeCombo);
    if (!combo) return false;
    SendMessageW(combo, CB_SETCURSEL, index, 0);
    for (WORD note : {CBN_SELCHANGE, CBN_SELENDOK})
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(kTypeCombo, note), reinterpret_cast<LPARAM>(combo));
    return SendMessageW(combo, CB_GETCURSEL, 0, 0) == index;
}

bool TypeName(HWND dlg, const std::wstring& name) {
    HWND box = ChildById(dlg, kNameCombo);
    if (!box) box = ChildById(dlg, kNameEdit);
    if (!box) return false;
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    return TextOf(box) == name;
}

// Save, posted: the dialog may answer with a modal question before it closes.
void ClickSave(HWND dlg) {
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ChildById(dlg, IDOK)));
}

// Drives the dialog through one save of `name` as type `index`; true once it has closed.
bool SaveAs(const Viewer& v, int index, const std::wstring& name) {
    HWND dlg = OpenSaveAs(v);
    if (!dlg || !ChooseType(dlg, index) || !TypeName(dlg, name)) return false;
    ClickSave(dlg);
    return WaitUntil([&] { return !IsWindow(dlg); }, 15000);
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

struct Identified {
    std::string format;
    int width = 0, height = 0;
};

// What ImageMagick's `identify` makes of a file: its format and size. Wine starts a Unix
// program named by its path like any other, with the standard handles it is given.
Identified Identify(const std::wstring& path) {
    Identified id;
    const std::wstring file = UnixPath(path);
    if (file.empty()) return id;
    const std::wstring answer = path + L".identify.txt";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE out = CreateFileW(answer.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) return id;
    const wchar_t* program = L"Z:\\usr\\bin\\identify";
    std::wstring line = L"identify -format \"%m %w %h\" \"" + file + L"[0]\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = si.hStdError = out;
    PROCESS_INFORMATION pi{};
    const bool started = CreateProcessW(program, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    CloseHandle(out);
    if (!started) return id;
    if (pi.hThread) CloseHandle(pi.hThread);
    if (pi.hProcess) CloseHandle(pi.hProcess);
    // A Unix program is no Windows process to wait for: its answer shows when it is done.
    WaitUntil([&] {
        const std::string text = ReadFileBytes(answer);
        char format[32] = "";
        if (sscanf(text.c_str(), "%31s %d %d", format, &id.width, &id.height) != 3) return false;
        id.format = format;
        return true;
    }, 30000, 50);
    DeleteFileW(answer.c_str());
    return id;
}

TEST(SaveAs, EveryTypeIsWrittenWithItsExtensionAndReadByAnotherProgram) {
    TempFolder dir;
    ASSERT_TRUE(WriteBmp(dir / L"pic.bmp", 64, 48));
    Viewer v = StartViewer({.open = dir / L"pic.bmp"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(v.WaitPanel(0, L"1/1"));
    struct Case {
        const wchar_t* file;  // what the dialog makes of the name "out<i>"
        const char* format;   // as ImageMagick names it (BMP3: with the 40-byte header)
    } cases[] = {{L"out0.bmp", "BMP3"}, {L"out1.jpg", "JPEG"}, {L"out2.gif", "GIF"}, {L"out3.png", "PNG"}, {L"out4.tif", "TIFF"}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(U8(cases[i].file));
        ASSERT_TRUE(SaveAs(v, i, dir / (L"out" + std::to_wstring(i))));
        ASSERT_TRUE(WaitUntil([&] { return Exists(dir / cases[i].file); }))
            << Listing(dir.path) << "| message: " << U8(MessageText(FindTopLevel(v.Pid(), nullptr, L"Lumvex")));
        ASSERT_TRUE(v.WaitIdle());
        const Identified id = Identify(dir / cases[i].file);
        EXPECT_EQ(id.format, cases[i].format);
        EXPECT_EQ(id.width, 64);
        EXPECT_EQ(id.height, 48);
    }
    EXPECT_EQ(FindTopLevel(v.Pid(), nullptr, L"Lumvex"), nullptr) << "no failure message";
    // A name with an extension keeps it; the data are the chosen type's.
    ASSERT_TRUE(SaveAs(v, 3, dir / L"kept.jpg"));
    ASSERT_TRUE(WaitUntil([&] { return Exists(dir / L"kept.jpg"); }));
    ASSERT_TRUE(v.WaitIdle());
    EXPECT_EQ(Identify(dir / L"kept.jpg").format, "PNG");
    EXPECT_FALSE(Exists(dir / L"kept.jpg.png"));
}

TEST(SaveAs, NoAtTheReplaceQuestionAndCancelLeaveTheTargetAsItWas) {
    TempFolder dir;
    ASSERT_TRUE(WriteBmp(dir / L"pic.bmp", 40, 30));
    const std::string old = "not a picture, and it must stay so";
    const std::wstring out = dir / L"out";  // beside, not in, the browsed folder
    ASSERT_TRUE(CreateDirectoryW(out.c_str(), nullptr));
    const std::wstring target = out + L"\\target.png";
    ASSERT_TRUE(WriteBytes(target, old));
    Viewer v = StartViewer({.open = dir / L"pic.bmp"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(v.WaitPanel(0, L"1/1"));

    // No at the question: back in the dialog, then cancelled.
    HWND dlg = OpenSaveAs(v);
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(ChooseType(dlg, 3));
    ASSERT_TRUE(TypeName(dlg, target));
    ClickSave(dlg);
    HWND question = WaitOwnedBox(v.Pid(), dlg);
    ASSERT_NE(question, nullptr) << "an existing file is not replaced without asking";
    PostMessageW(question, WM_COMMAND, IDNO, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(question); }));
    EXPECT_TRUE(IsWindow(dlg));
    PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dlg); }));

    // Cancel with the name typed. The viewer has one thread: once the next dialog is up,
    // the command before it has ended, and its file can be looked at.
    dlg = OpenSaveAs(v);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(ReadFileBytes(target), old) << "after No";
    EXPECT_EQ(FindTopLevel(v.Pid(), nullptr, L"Lumvex"), nullptr) << "No and Cancel say nothing";
    ASSERT_TRUE(TypeName(dlg, target));
    PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dlg); }));

    // Yes: replaced by the picture.
    dlg = OpenSaveAs(v);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(ReadFileBytes(target), old) << "after Cancel";
    EXPECT_EQ(FindTopLevel(v.Pid(), nullptr, L"Lumvex"), nullptr);
    ASSERT_TRUE(ChooseType(dlg, 3));
    ASSERT_TRUE(TypeName(dlg, target));
    ClickSave(dlg);
    question = WaitOwnedBox(v.Pid(), dlg);
    ASSERT_NE(question, nullptr);
    PostMessageW(question, WM_COMMAND, IDYES, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dlg); }));
    // Not read while it may be replaced (an open file is not replaced: that would be a
    // failure of its own); the next dialog says the save has ended.
    dlg = OpenSaveAs(v);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(ReadFileBytes(target).substr(0, 4), "\x89PNG")
        << Listing(out) << "| message: " << U8(MessageText(FindTopLevel(v.Pid(), nullptr, L"Lumvex")));
    PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dlg); }));
}

TEST(SaveAs, AFileThatFailedToLoadSaysSaveFailedAndWritesNothing) {
    TempFolder dir;
    ASSERT_TRUE(WriteBytes(dir / L"broken.png", "\x89PNG\r\n\x1a\n but nothing more"));
    Viewer v = StartViewer({.open = dir / L"broken.png"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(v.WaitPanel(5, L"文件无效"));
    ASSERT_TRUE(SaveAs(v, 3, dir / L"out"));
    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (box = FindTopLevel(v.Pid(), nullptr, L"Lumvex")) != nullptr; }));
    EXPECT_EQ(MessageText(box), L"保存失败");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    EXPECT_FALSE(Exists(dir / L"out.png"));
}

// Save As onto a drive that is full and then read-only, over an existing file (after Yes)
// and under a new name: the failure is told, the old file is as it was to the byte, and
// nothing else is left in its folder.
TEST(SaveAs, AFullOrReadOnlyDriveIsToldAndLeavesTheOldFileAsItWas) {
    FaultDrive drive;
    LUMVEX_NEED_FAULT_DRIVE(drive);
    TempFolder dir;
    ASSERT_TRUE(WriteBmp(dir / L"pic.bmp", 64, 48));
    const std::wstring out = drive / L"out", target = out + L"\\target.png";
    ASSERT_TRUE(CreateDirectoryW(out.c_str(), nullptr));
    const std::string old = "the user's old file, not to be touched";
    ASSERT_TRUE(WriteBytes(target, old));
    Viewer v = StartViewer({.open = dir / L"pic.bmp"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(v.WaitPanel(0, L"1/1"));
    for (const bool full : {true, false}) {
        ASSERT_TRUE(full ? drive.Fill() : drive.ReadOnly(true));
        for (const std::wstring& name : {target, out + L"\\new.png"}) {
            SCOPED_TRACE((full ? "full, " : "read-only, ") + U8(name));
            HWND dlg = OpenSaveAs(v);
            ASSERT_NE(dlg, nullptr);
            ASSERT_TRUE(ChooseType(dlg, 3));
            ASSERT_TRUE(TypeName(dlg, name));
            ClickSave(dlg);
            if (name == target) {
                HWND question = WaitOwnedBox(v.Pid(), dlg);
                ASSERT_NE(question, nullptr);
                PostMessageW(question, WM_COMMAND, IDYES, 0);
            }
            ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dlg); }, 15000));
            HWND box = nullptr;
            ASSERT_TRUE(WaitUntil([&] { return (box = FindTopLevel(v.Pid(), nullptr, L"Lumvex")) != nullptr; }));
            const std::wstring said = MessageText(box);
            EXPECT_TRUE(said == L"保存失败" || said == L"无法创建文件") << U8(said);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
            ASSERT_TRUE(v.WaitIdle());
            EXPECT_EQ(ReadFileBytes(target), old);
            EXPECT_EQ(Listing(out), "target.png ") << "nothing half-written, no temporary";
        }
        ASSERT_TRUE(full ? drive.Unfill() : drive.ReadOnly(false));
    }
    EXPECT_EQ(v.PanelText(0), L"1/1") << "the viewer goes on";
}

// The size of the bitmap on the clipboard; zeros when it holds none.
std::pair<int, int> ClipboardBitmapSize() {
    std::pair<int, int> size{0, 0};
    if (!OpenClipboard(nullptr)) return size;
    if (HANDLE h = GetClipboardData(CF_DIB)) {
        if (const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(h))) {
            size = {header->biWidth, std::abs(header->biHeight)};
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return size;
}

// The desktop's wallpaper and its style values, put back as they were when the case ends.
struct KeptWallpaper {
    static constexpr const wchar_t* kKey = L"Control Panel\\Desktop";
    static constexpr const wchar_t* kNames[3] = {L"Wallpaper", L"TileWallpaper", L"WallpaperStyle"};
    std::optional<std::wstring> values[3];

    static std::optional<std::wstring> Read(const wchar_t* name) {
        wchar_t text[MAX_PATH * 2] = L"";
        DWORD size = sizeof text;
        if (RegGetValueW(HKEY_CURRENT_USER, kKey, name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
            return std::nullopt;
        return std::wstring(text);
    }
    KeptWallpaper() {
        for (int i = 0; i < 3; ++i) values[i] = Read(kNames[i]);
    }
    ~KeptWallpaper() {
        // Through another value first: this process's copy of the setting may still hold the
        // old one, and setting a value equal to it could be skipped.
        std::wstring path = values[0].value_or(L""), other = path + L"-";
        SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, other.data(), SPIF_UPDATEINIFILE);
        SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, path.data(), SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
            return;
        for (int i = 0; i < 3; ++i) {
            if (values[i])
                RegSetValueExW(key, kNames[i], 0, REG_SZ, reinterpret_cast<const BYTE*>(values[i]->c_str()),
                               DWORD((values[i]->size() + 1) * sizeof(wchar_t)));
            else RegDeleteValueW(key, kNames[i]);
        }
        RegCloseKey(key);
    }
};

// The shown file removed by another program while its picture is on screen: Save As, copy
// picture and the wallpaper work from the picture shown and succeed; copy file, which
// would put a name no folder can paste on the clipboard, says it failed and keeps what
// the clipboard held.
TEST(SaveAs, TheShownPictureOfAFileRemovedFromOutsideIsSavedCopiedAndMadeTheWallpaper) {
    KeptWallpaper kept;
    TempFolder dir;
    const std::wstring shown = dir / L"shown.bmp";
    ASSERT_TRUE(WriteBmp(shown, 64, 48));
    Viewer v = StartViewer({.settings = {{"Assoc", "CheckAssoc", "0"}}, .open = shown});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(v.WaitPanel(2, L"64x48 BMP"));
    ASSERT_TRUE(v.WaitIdle());
    ASSERT_TRUE(FaultDrive::RemoveFromOutside(shown));
    ASSERT_FALSE(Exists(shown));

    ASSERT_TRUE(SaveAs(v, 3, dir / L"out"));
    ASSERT_TRUE(WaitUntil([&] { return Exists(dir / L"out.png"); }))
        << Listing(dir.path) << "| message: " << U8(MessageText(FindTopLevel(v.Pid(), nullptr, L"Lumvex")));
    ASSERT_TRUE(v.WaitIdle());
    const Identified id = Identify(dir / L"out.png");
    EXPECT_EQ(id.format, "PNG");
    EXPECT_EQ(id.width, 64);
    EXPECT_EQ(id.height, 48);

    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    v.PostCommand(ids::CopyPicture);
    EXPECT_TRUE(WaitUntil([] { return IsClipboardFormatAvailable(CF_DIB) != FALSE; }));
    EXPECT_EQ(ClipboardBitmapSize(), std::make_pair(64, 48));

    const std::wstring bitmap = DataFolder() + L"\\WallPaper.bmp";
    DeleteFileW(bitmap.c_str());
    // An earlier case may have left the desktop naming this very bitmap: the wait below must
    // see this command's doing.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, KeptWallpaper::kKey, L"Wallpaper");
    v.PostCommand(ids::Stretch);
    std::string bytes;
    ASSERT_TRUE(WaitUntil([&] {
        return KeptWallpaper::Read(L"Wallpaper") == bitmap && ReadFileBytes(bitmap).size() >= 54;
    }))
        << U8(KeptWallpaper::Read(L"Wallpaper").value_or(L"<none>"))
        << "| message: " << U8(MessageText(FindTopLevel(v.Pid(), nullptr, L"Lumvex")));
    bytes = ReadFileBytes(bitmap);
    ASSERT_GE(bytes.size(), 54u);
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes.data() + sizeof(BITMAPFILEHEADER), sizeof header);
    EXPECT_EQ(header.biWidth, 64);
    EXPECT_EQ(std::abs(header.biHeight), 48);

    v.PostCommand(ids::CopyFile);
    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (box = FindTopLevel(v.Pid(), nullptr, L"Lumvex")) != nullptr; }));
    EXPECT_EQ(MessageText(box), L"复制失败");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    ASSERT_TRUE(v.WaitIdle());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_HDROP)) << "no name of a file that is gone";
    EXPECT_EQ(ClipboardBitmapSize(), std::make_pair(64, 48)) << "the clipboard as it was";
    EXPECT_EQ(v.Title(), L"Lumvex - shown.bmp") << "the viewer goes on";
}

}  // namespace
}  // namespace lumvex::e2e
