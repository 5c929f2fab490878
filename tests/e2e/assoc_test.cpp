// File associations through the dialog "设置关联", read back from the registry.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <utility>

#include "driver/command_ids.h"
#include "driver/driver.h"

namespace lumvex::e2e {
namespace {

// The dialog's controls: the viewer's public numbers, written out.
constexpr int kIdFirstType = 1100, kIdOpen = 1110, kIdView = 1111, kIdCheck = 1112, kIdCancel = 1002;
// There is one bit per type box in the dialog; the named bits pick single boxes for the tests.
constexpr int kTypeCount = 11, kJpgBit = 1, kWebpBit = 9, kAvifBit = 10;
// The nine original types keep 1100 + bit; WEBP and AVIF follow the options' ids.
constexpr int TypeBox(int bit) { return bit < 9 ? kIdFirstType + bit : 1113 + bit - 9; }
const std::wstring kClasses = L"Software\\Classes\\";
const std::wstring kAppPaths = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Lumvex.exe";
// These are all the extensions whose per-user keys a case may create, so the reset covers each of
// them.
const wchar_t* const kExtensions[] = {L".bmp", L".jpg", L".gif", L".png", L".tif", L".wmf", L".emf",
                                      L".ico", L".cur", L".dib", L".jpeg", L".jpe", L".jfif", L".tiff",
                                      L".webp", L".avif"};

// A per-user string value; nothing when missing or not a string.
std::optional<std::wstring> ReadUser(const std::wstring& key, const std::wstring& name = L"") {
    // Wrapped so the class helper below can default the value name to the key's default value.
    return ReadUserString(key, name);
}
std::optional<std::wstring> ReadClass(const std::wstring& key, const std::wstring& name = L"") {
    return ReadUser(kClasses + key, name);
}
bool SeedUser(const std::wstring& key, const std::wstring& name, const std::wstring& value) {
    // An empty name writes the key's default value, and the size counts the terminating null of
    // the REG_SZ data.
    return RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name.empty() ? nullptr : name.c_str(), REG_SZ, value.c_str(),
                           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}
void DeleteUserTree(const std::wstring& key) {
    // RegDeleteTreeW removes the values and subkeys but leaves the key, which RegDeleteKeyW then
    // removes; failures on absent keys are ignored.
    RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str());
}

// Every per-user key a case touches, back to nothing.
void ResetAssociationKeys() {
    // Both the extension key and the viewer's ProgID for that extension are removed.
    for (const wchar_t* ext : kExtensions) {
        DeleteUserTree(kClasses + ext);
        DeleteUserTree(kClasses + L"Lumvex" + ext);
    }
    // These are the classes the cases seed and the verbs the viewer adds for folders and drives.
    for (const wchar_t* k : {L"OtherViewer.jpg", L"Other.png", L"Directory\\shell\\LumvexView", L"Drive\\shell\\LumvexView"})
        DeleteUserTree(kClasses + k);
    DeleteUserTree(kAppPaths);
    DeleteUserTree(L"Software\\Lumvex");
    // The registration is a single value in a shared key, so only that value is deleted.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\RegisteredApplications", L"Lumvex");
}

// The whole of a per-user tree as text: every key, value name, type and bytes.
void Dump(HKEY parent, const std::wstring& path, std::wstring& out) {
    HKEY h = nullptr;
    // A missing key adds nothing, so a key that appears or disappears changes the dump.
    if (RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return;
    out += L"[" + path + L"]\n";
    for (DWORD i = 0;; ++i) {
        wchar_t name[512];
        BYTE data[4096];
        DWORD nameLen = 512, size = sizeof data, type = 0;
        // Enumeration stops at the first call that does not succeed, normally when no values
        // remain.
        if (RegEnumValueW(h, i, name, &nameLen, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
        // The data is shown as wide characters whatever its type, and the type number beside it
        // marks a change of type.
        out += std::wstring(name, nameLen) + L"=" + std::to_wstring(type) + L":" +
               std::wstring(reinterpret_cast<wchar_t*>(data), size / sizeof(wchar_t)) + L"\n";
    }
    for (DWORD i = 0;; ++i) {
        wchar_t name[512];
        DWORD nameLen = 512;
        if (RegEnumKeyExW(h, i, name, &nameLen, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        // Each subkey is opened again from the same root by its full path, so the printed names
        // stay full paths.
        Dump(parent, path + L"\\" + std::wstring(name, nameLen), out);
    }
    RegCloseKey(h);
}
std::wstring DumpAssociationKeys() {
    std::wstring out;
    // These are the four trees the dialog may write to.
    for (const wchar_t* k : {L"Software\\Classes", L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths",
                             L"Software\\RegisteredApplications", L"Software\\Lumvex"})
        Dump(HKEY_CURRENT_USER, k, out);
    return out;
}

// The sizes of the images in an .ico file, from its directory.
std::vector<int> IconSizes(const std::wstring& path) {
    // The ICO header is two reserved bytes, a type word (1 for icons) and a count word, followed
    // by one 16-byte entry per image.
    const std::string b = ReadFileBytes(path);
    std::vector<int> sizes;
    if (b.size() < 6 || b[2] != 1) return sizes;
    // The count is little-endian, from bytes 4 and 5.
    const int count = static_cast<unsigned char>(b[4]) | static_cast<unsigned char>(b[5]) << 8;
    // Entries that would run past the end of the file are not read.
    for (int i = 0; i < count && 6 + 16 * (i + 1) <= static_cast<int>(b.size()); ++i) {
        const int w = static_cast<unsigned char>(b[6 + 16 * i]);
        // In the ICO format a width byte of 0 means 256.
        sizes.push_back(w == 0 ? 256 : w);
    }
    return sizes;
}

// Holds the handle of the association dialog in the viewer's process and drives it only through
// window messages.
struct AssocDialog {
    HWND dlg = nullptr;
    HWND Box(int id) const { return ChildById(dlg, id); }
    bool Checked(int id) const { return SendMessageW(Box(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    // As a click leaves an automatic check box: the new state, then its notification.
    void Tick(int id, bool on) const {
        // The state is set before the notification is queued, so the BN_CLICKED handler sees it as
        // after a real click. Posting keeps the test thread from blocking while the viewer handles
        // it.
        SendMessageW(Box(id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
        PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Box(id)));
    }
    // A push button has no state to set, so only the notification is posted.
    void Press(int id) const { PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Box(id))); }
};

AssocDialog WaitAssocDialog(const Viewer& v) {
    AssocDialog d;
    // The window is found in the viewer's process by its title and must also be visible; the
    // handle is stored as the wait goes.
    WaitUntil([&] { return (d.dlg = FindTopLevel(v.Pid(), nullptr, L"设置关联")) != nullptr && IsWindowVisible(d.dlg); });
    return d;
}

// The dialog as the Tools menu opens it.
AssocDialog OpenAssocDialog(const Viewer& v) {
    // The command is posted like a menu click, because the dialog runs modally in the viewer and a
    // sent message would not return until it closed.
    v.PostCommand(cmd::Assoc);
    return WaitAssocDialog(v);
}

// Until the viewer's thread takes messages again: whatever it was doing has ended.
bool Settled(const Viewer& v) {
    DWORD_PTR r = 0;
    // WM_NULL does nothing, but SendMessageTimeoutW returns only once the viewer's thread takes it
    // or 20 s pass; zero means it failed or timed out.
    return SendMessageTimeoutW(v.Main(), WM_NULL, 0, 0, SMTO_NORMAL, 20000, &r) != 0;
}

// OK or Cancel closes the dialog; once the dialog is gone and the viewer takes messages
// again, it has done all it does for it.
bool PressAndWaitClosed(const Viewer& v, const AssocDialog& d, int id) {
    d.Press(id);
    // All three must hold: the dialog destroyed, the thread taking messages, and the main window
    // enabled again after the modal dialog.
    return WaitUntil([&] { return !IsWindow(d.dlg); }) && Settled(v) && IsWindowEnabled(v.Main());
}

struct Assoc : ::testing::Test {
    // The keys are cleared before and after each case, so no case sees what another left.
    void SetUp() override { ResetAssociationKeys(); }
    void TearDown() override { ResetAssociationKeys(); }
};

TEST_F(Assoc, DialogSelectsJpgOverAnotherProgramAndDeselectingGivesItBack) {
    // Another program's per-user association of .jpg; .jpeg has none of its own.
    ASSERT_TRUE(SeedUser(kClasses + L".jpg", L"", L"OtherViewer.jpg"));
    ASSERT_TRUE(SeedUser(kClasses + L"OtherViewer.jpg\\shell\\open\\command", L"", L"other.exe \"%1\""));
    Viewer v = StartViewer();
    ASSERT_TRUE(v.Started());
    AssocDialog d = OpenAssocDialog(v);
    ASSERT_NE(d.dlg, nullptr);
    // While the modal dialog is up, the viewer's main window is disabled.
    EXPECT_FALSE(IsWindowEnabled(v.Main())) << "modal";
    const wchar_t* names[] = {L"BMP/DIB", L"JPG/JPEG/JPE/JFIF", L"GIF", L"PNG", L"TIF/TIFF", L"WMF",
                              L"EMF",     L"ICO",               L"CUR", L"WEBP", L"AVIF"};
    // One column, from the top: the types in bit order (WEBP and AVIF after CUR), then the options.
    int lastTop = INT_MIN;
    for (int id : {TypeBox(0), TypeBox(1), TypeBox(2), TypeBox(3), TypeBox(4), TypeBox(5), TypeBox(6), TypeBox(7),
                   TypeBox(8), TypeBox(9), TypeBox(10), kIdOpen, kIdView, kIdCheck}) {
        ASSERT_NE(d.Box(id), nullptr) << id;
        const RECT r = WindowRectOf(d.Box(id));
        EXPECT_GT(r.top, lastTop) << id;
        lastTop = r.top;
    }
    for (int bit = 0; bit < kTypeCount; ++bit) {
        EXPECT_EQ(TextOf(d.Box(TypeBox(bit))), names[bit]);
        EXPECT_FALSE(d.Checked(TypeBox(bit)));
    }
    EXPECT_EQ(TextOf(d.Box(kIdOpen)), L"文件> 用 Lumvex 查看(&V)");
    EXPECT_EQ(TextOf(d.Box(kIdView)), L"目录> 用 Lumvex 浏览(&B)");
    EXPECT_EQ(TextOf(d.Box(kIdCheck)), L"启动时检查关联(&C)");
    EXPECT_EQ(TextOf(d.Box(IDOK)), L"确定");
    EXPECT_EQ(TextOf(d.Box(kIdCancel)), L"取消");
    EXPECT_TRUE(GetWindowLongW(d.Box(IDOK), GWL_STYLE) & BS_DEFPUSHBUTTON);
    // A picture of the dialog is saved for inspection; nothing is checked against it.
    SaveScreenBmp(ArtefactFolder() + L"\\assoc-dialog.bmp", WindowRectOf(d.dlg));

    // Ticking the JPG box covers all four of its extensions, as the .jpeg and .jfif reads below
    // show.
    d.Tick(kIdFirstType + kJpgBit, true);
    d.Tick(kIdView, true);
    ASSERT_TRUE(PressAndWaitClosed(v, d, IDOK));
    const std::wstring command = L"\"" + v.exe + L"\" \"%1\"";
    EXPECT_EQ(ReadClass(L".jpg"), L"Lumvex.jpg");
    // The replaced ProgID is kept in a backup value beside the default value, so deselecting can
    // restore it.
    EXPECT_EQ(ReadClass(L".jpg", L"LumvexBackup"), L"OtherViewer.jpg");
    EXPECT_EQ(ReadClass(L".jpeg"), L"Lumvex.jpeg");
    EXPECT_EQ(ReadClass(L".jpeg", L"LumvexBackup"), std::nullopt) << "there was no value to keep";
    EXPECT_EQ(ReadClass(L"Lumvex.jpg"), L"Lumvex JPEG 图像");
    const std::optional<std::wstring> icon = ReadClass(L"Lumvex.jpg\\DefaultIcon");
    // The icon file is named after the type's bit: JPG is bit 1, so 1.ico.
    EXPECT_EQ(icon, DataFolder() + L"\\FileIcon\\1.ico");
    EXPECT_EQ(IconSizes(icon.value_or(L"")), (std::vector<int>{16, 32, 48}));
    EXPECT_EQ(ReadClass(L"Lumvex.jpg\\shell"), L"Open");
    EXPECT_EQ(ReadClass(L"Lumvex.jpg\\shell\\Open"), L"打开(&O)");
    EXPECT_EQ(ReadClass(L"Lumvex.jpg\\shell\\Open\\command"), command);
    EXPECT_EQ(ReadClass(L"Lumvex.jfif\\shell\\Open\\command"), command);
    // The ProgID is also listed under OpenWithProgids with an empty value.
    EXPECT_EQ(ReadClass(L".jpg\\OpenWithProgids", L"Lumvex.jpg"), L"");
    EXPECT_EQ(ReadUser(L"Software\\RegisteredApplications", L"Lumvex"), L"Software\\Lumvex\\Capabilities");
    EXPECT_EQ(ReadUser(L"Software\\Lumvex\\Capabilities\\FileAssociations", L".jpg"), L"Lumvex.jpg");
    EXPECT_EQ(ReadUser(kAppPaths), v.exe);
    EXPECT_EQ(ReadClass(L"Directory\\shell\\LumvexView"), L"用 Lumvex 浏览");
    EXPECT_EQ(ReadClass(L"Drive\\shell\\LumvexView\\command"), command);
    EXPECT_EQ(ReadClass(L".png"), std::nullopt) << "an unticked type is left alone";

    // Again: the dialog shows the ticks it was closed with; unticked, the old program is back.
    d = OpenAssocDialog(v);
    ASSERT_NE(d.dlg, nullptr);
    // The ticks are read back from what was saved, not from defaults.
    EXPECT_TRUE(d.Checked(kIdFirstType + kJpgBit));
    EXPECT_TRUE(d.Checked(kIdView));
    d.Tick(kIdFirstType + kJpgBit, false);
    d.Tick(kIdView, false);
    ASSERT_TRUE(PressAndWaitClosed(v, d, IDOK));
    // Deselecting writes the backed-up ProgID back and leaves the other program's class untouched.
    EXPECT_EQ(ReadClass(L".jpg"), L"OtherViewer.jpg");
    EXPECT_EQ(ReadClass(L"OtherViewer.jpg\\shell\\open\\command"), L"other.exe \"%1\"");
    EXPECT_EQ(ReadClass(L".jpeg"), std::nullopt) << "no value again";
    EXPECT_EQ(ReadClass(L"Lumvex.jpg"), std::nullopt);
    EXPECT_EQ(ReadClass(L"Directory\\shell\\LumvexView"), std::nullopt);
    // The mask is read after Close returns exit code 0; AssocMask 0 says no type is left ticked.
    EXPECT_EQ(v.Close(), 0u);
    EXPECT_EQ(ReadSetting("Assoc", "AssocMask"), "0");
}

TEST_F(Assoc, CancelLeavesEveryKeyAsItWas) {
    ASSERT_TRUE(SeedUser(kClasses + L".jpg", L"", L"OtherViewer.jpg"));
    Viewer v = StartViewer();
    ASSERT_TRUE(v.Started());
    const std::wstring before = DumpAssociationKeys();
    AssocDialog d = OpenAssocDialog(v);
    ASSERT_NE(d.dlg, nullptr);
    // Every box is ticked before Cancel, so any write at all would change the dump.
    for (int bit = 0; bit < kTypeCount; ++bit) d.Tick(TypeBox(bit), true);
    d.Tick(kIdOpen, true);
    d.Tick(kIdView, true);
    d.Tick(kIdCheck, true);
    ASSERT_TRUE(PressAndWaitClosed(v, d, kIdCancel));
    // Cancel leaves the registry byte for byte as before, and no tick reaches the settings either.
    EXPECT_EQ(DumpAssociationKeys(), before);
    EXPECT_EQ(v.Close(), 0u);
    EXPECT_EQ(ReadSetting("Assoc", "AssocMask"), "0");
    EXPECT_EQ(ReadSetting("Assoc", "CheckAssoc"), "0");
}

// WEBP and AVIF, the boxes after CUR: taken over with the backup and an icon of their own,
// given back when unticked, and kept in Set.ini under their own key beside AssocMask.
TEST_F(Assoc, WebpAndAvifBoxesAssociateWithTheirOwnIconsAndKey) {
    ASSERT_TRUE(SeedUser(kClasses + L".webp", L"", L"Browser.webp"));
    Viewer v = StartViewer();
    ASSERT_TRUE(v.Started());
    AssocDialog d = OpenAssocDialog(v);
    ASSERT_NE(d.dlg, nullptr);
    d.Tick(TypeBox(kWebpBit), true);
    d.Tick(TypeBox(kAvifBit), true);
    ASSERT_TRUE(PressAndWaitClosed(v, d, IDOK));
    EXPECT_EQ(ReadClass(L".webp"), L"Lumvex.webp");
    EXPECT_EQ(ReadClass(L".webp", L"LumvexBackup"), L"Browser.webp");
    EXPECT_EQ(ReadClass(L".avif"), L"Lumvex.avif");
    EXPECT_EQ(ReadClass(L"Lumvex.avif"), L"Lumvex AVIF 图像");
    // Each of the two types gets its own icon file, named by its bit, with the same three sizes.
    for (const auto& [cls, file] : {std::pair{L"Lumvex.webp", L"9.ico"}, std::pair{L"Lumvex.avif", L"10.ico"}}) {
        const std::optional<std::wstring> icon = ReadClass(std::wstring(cls) + L"\\DefaultIcon");
        EXPECT_EQ(icon, DataFolder() + L"\\FileIcon\\" + file);
        EXPECT_EQ(IconSizes(icon.value_or(L"")), (std::vector<int>{16, 32, 48})) << file;
    }
    // The two icon files differ in content, not only in name.
    EXPECT_NE(ReadFileBytes(DataFolder() + L"\\FileIcon\\9.ico"), ReadFileBytes(DataFolder() + L"\\FileIcon\\10.ico"));

    d = OpenAssocDialog(v);
    ASSERT_NE(d.dlg, nullptr);
    EXPECT_TRUE(d.Checked(TypeBox(kWebpBit)));
    EXPECT_TRUE(d.Checked(TypeBox(kAvifBit)));
    // Only AVIF is unticked, and WEBP stays.
    d.Tick(TypeBox(kAvifBit), false);
    ASSERT_TRUE(PressAndWaitClosed(v, d, IDOK));
    EXPECT_EQ(ReadClass(L".avif"), std::nullopt);
    EXPECT_EQ(ReadClass(L"Lumvex.avif"), std::nullopt);
    EXPECT_EQ(ReadClass(L".webp"), L"Lumvex.webp");
    EXPECT_EQ(v.Close(), 0u);
    EXPECT_EQ(ReadSetting("Assoc", "AssocMask"), "0") << "what an older build reads is untouched";
    // The extra mask holds the bits from 9 up, shifted down, so WEBP (bit 9) alone gives 1.
    EXPECT_EQ(ReadSetting("Assoc", "AssocMaskEx"), "1");
}

TEST_F(Assoc, WithTheCheckOnAStartAfterAnotherProgramTookPngOpensTheDialog) {
    ASSERT_TRUE(SeedUser(kClasses + L".png", L"", L"Other.png"));
    // AssocMask 8 is bit 3, the PNG box at 1100 + 3. The .png class now names another program, so
    // with CheckAssoc 1 the dialog opens by itself at start.
    Viewer v = StartViewer({.settings = {{"Assoc", "AssocMask", "8"}, {"Assoc", "CheckAssoc", "1"}}});
    ASSERT_TRUE(v.Started());
    AssocDialog d = WaitAssocDialog(v);
    ASSERT_NE(d.dlg, nullptr);
    EXPECT_TRUE(d.Checked(kIdFirstType + 3));
    EXPECT_TRUE(d.Checked(kIdCheck));
    // The main window is already visible while the dialog is up.
    EXPECT_TRUE(IsWindowVisible(v.Main()));
    ASSERT_TRUE(PressAndWaitClosed(v, d, IDOK));
    EXPECT_EQ(ReadClass(L".png"), L"Lumvex.png");
    EXPECT_EQ(ReadClass(L".png", L"LumvexBackup"), L"Other.png");
    v.Close();

    // The association in place again: the next start opens no dialog.
    Viewer again;
    ASSERT_TRUE(again.Start());
    // Waiting until the viewer takes messages lets any start-up check finish before the test looks
    // for the dialog.
    ASSERT_TRUE(Settled(again));
    EXPECT_EQ(FindTopLevel(again.Pid(), nullptr, L"设置关联"), nullptr);
}

}  // namespace
}  // namespace lumvex::e2e
