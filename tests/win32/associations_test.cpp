// The associations written to, and given back from, the real per-user registry. Under Wine
// the per-user classes are not merged into the classes view, so they are read directly.
#include <gtest/gtest.h>

#include <windows.h>
#include <sddl.h>

#include "core/commands/assoc_registry.h"
#include "temp_dir.h"
#include "win32/file_system_win32.h"
#include "win32/registry_win32.h"
#include "win32/shell_registration_win32.h"
#include "win32/text_conv.h"

namespace lumvex::win {
namespace {

// Tests an AssocRegistry built over the real Win32 registry, file system and shell registration,
// against HKEY_CURRENT_USER. Each test seeds values, selects or deselects extensions with
// ApplyAssociations, and reads the raw stored types and bytes back to check what was written,
// backed up and restored. ApplyAssociations takes a bit mask of extensions (bit 3 selects .png,
// bit 0 .bmp and .dib) and returns the names of the types it could not change. IsAssocLost reports
// whether another class now holds a selected extension. Every key path is built on kClasses, the
// per-user classes root.
const std::wstring kClasses = L"Software\\Classes\\";

// Members initialise in declaration order, so data, reg, fs and shell all exist before assoc takes
// references to them and the temporary folder's path as UTF-8.
struct AssocTest : ::testing::Test {
    test::TempDir data;
    Win32Registry reg;
    Win32FileSystem fs;
    Win32ShellRegistration shell;
    AssocRegistry assoc{reg, fs, shell, Utf8(data.path)};

    // RegDeleteTreeW removes a key's subkeys and values but keeps the key itself, so RegDeleteKeyW
    // follows it. Errors for keys that do not exist are ignored.
    static void Reset() {
        for (std::string_view ext : kAssocExtensions) {
            for (std::wstring k : {kClasses + Wide(std::string(ext)), kClasses + L"Lumvex" + Wide(std::string(ext))}) {
                RegDeleteTreeW(HKEY_CURRENT_USER, k.c_str());
                RegDeleteKeyW(HKEY_CURRENT_USER, k.c_str());
            }
        }
        for (const wchar_t* k : {L"Software\\Classes\\Directory\\shell\\LumvexView", L"Software\\Classes\\Drive\\shell\\LumvexView",
                                 L"Software\\Classes\\pngfile", L"Software\\Lumvex",
                                 L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Lumvex.exe"}) {
            RegDeleteTreeW(HKEY_CURRENT_USER, k);
            RegDeleteKeyW(HKEY_CURRENT_USER, k);
        }
        // The RegisteredApplications entry is a value under a shared key, not a key of its own, so
        // only that value is removed.
        RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\RegisteredApplications", L"Lumvex");
    }
    // Running Reset before each test as well clears keys left behind by a run that stopped
    // partway.
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    // The value's type and its bytes as stored, or ERROR_FILE_NOT_FOUND's answer.
    struct Raw {
        // This is the open or query result. On any failure, type stays 0 and text is empty.
        LONG rc;
        DWORD type;
        std::wstring text;  // with every stored character, the NUL included
    };
    // A null name reads the key's default value. A value larger than the 2048-byte buffer fails
    // with ERROR_MORE_DATA and comes back with empty text. For example, "pngfile" stored with its
    // NUL is 16 bytes, so text holds 8 characters, which is why the tests compare against
    // std::wstring(L"pngfile", 8).
    static Raw ReadRaw(const std::wstring& key, const wchar_t* name = nullptr) {
        // RegQueryValueEx, not RegGetValue: the bytes as stored, without a NUL added on reading.
        HKEY h = nullptr;
        LONG rc = RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE, &h);
        if (rc != ERROR_SUCCESS) return {rc, 0, L""};
        BYTE buf[2048];
        DWORD type = 0, size = sizeof buf;
        rc = RegQueryValueExW(h, name, nullptr, &type, buf, &size);
        RegCloseKey(h);
        return {rc, type, rc == ERROR_SUCCESS ? std::wstring(reinterpret_cast<wchar_t*>(buf), size / sizeof(wchar_t)) : L""};
    }
    // The size counts the terminating NUL, so an empty string stores 2 bytes, one NUL, which
    // ReadRaw returns as std::wstring(L"", 1).
    static void Seed(const std::wstring& key, const std::wstring& value) {
        RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), nullptr, REG_SZ, value.c_str(),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
};

// Makes a per-user key readable only, through its security descriptor (Wine honours it),
// and gives it full access again when it goes.
struct ReadOnlyKey {
    // A protected DACL that grants everyone key read and nothing else. ok records whether the
    // descriptor was applied, so the tests can stop if the key was never locked.
    explicit ReadOnlyKey(std::wstring k) : key(std::move(k)) { ok = Set(L"D:P(A;;KR;;;WD)"); }
    // The restored DACL is not protected and grants everyone full key access, so later writes and
    // Reset's deletes can go through.
    ~ReadOnlyKey() { Set(L"D:(A;;KA;;;WD)"); }
    bool Set(const wchar_t* sddl) const {
        PSECURITY_DESCRIPTOR sd = nullptr;
        if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &sd, nullptr)) return false;
        HKEY h = nullptr;
        // Only WRITE_DAC is requested; if opening fails, that error is the result.
        LONG rc = RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, WRITE_DAC, &h);
        if (rc == ERROR_SUCCESS) {
            rc = RegSetKeySecurity(h, DACL_SECURITY_INFORMATION, sd);
            RegCloseKey(h);
        }
        LocalFree(sd);
        return rc == ERROR_SUCCESS;
    }
    std::wstring key;
    bool ok = false;
};

// An extension key that refuses writes for real: selecting reports the type and leaves the
// old value with no backup taken; deselecting, once selected, reports it and keeps the
// class the extension still names; with the key writable again the old value comes back.
TEST_F(AssocTest, AKeyThatRefusesWritesIsReportedAndLosesNothing) {
    Seed(kClasses + L".png", L"pngfile");
    {
        ReadOnlyKey locked(kClasses + L".png");
        ASSERT_TRUE(locked.ok);
        HKEY h = nullptr;
        // This first confirms that the lock really refuses value writes, so the report below comes
        // from a real refusal.
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, (kClasses + L".png").c_str(), 0, KEY_SET_VALUE, &h),
                  ERROR_ACCESS_DENIED)
            << "the key refuses writes";
        EXPECT_EQ(assoc.ApplyAssociations(1 << 3, false, false), std::vector<std::string>{"PNG"});
        EXPECT_EQ(ReadRaw(kClasses + L".png").text, std::wstring(L"pngfile", 8));
        EXPECT_EQ(ReadRaw(kClasses + L".png", L"LumvexBackup").rc, ERROR_FILE_NOT_FOUND);
    }
    // With the lock gone, selecting succeeds: "Lumvex.png" is 10 characters, plus its NUL makes
    // 11.
    ASSERT_TRUE(assoc.ApplyAssociations(1 << 3, false, false).empty());
    ASSERT_EQ(ReadRaw(kClasses + L".png").text, std::wstring(L"Lumvex.png", 11));
    {
        ReadOnlyKey locked(kClasses + L".png");
        ASSERT_TRUE(locked.ok);
        // Deselecting under the lock must report PNG and keep both the Lumvex value and the
        // backup, so a later deselect can still restore them.
        EXPECT_EQ(assoc.ApplyAssociations(0, false, false), std::vector<std::string>{"PNG"});
        EXPECT_EQ(ReadRaw(kClasses + L".png").text, std::wstring(L"Lumvex.png", 11));
        EXPECT_EQ(ReadRaw(kClasses + L"Lumvex.png\\shell\\Open\\command").rc, ERROR_SUCCESS)
            << "the class the extension names stays whole";
        EXPECT_EQ(ReadRaw(kClasses + L".png", L"LumvexBackup").text, std::wstring(L"pngfile", 8));
    }
    ASSERT_TRUE(assoc.ApplyAssociations(0, false, false).empty());
    EXPECT_EQ(ReadRaw(kClasses + L".png").text, std::wstring(L"pngfile", 8));
}

TEST_F(AssocTest, SelectAndDeselectGiveBackAValueAnEmptyValueAndNoValueExactly) {
    Seed(kClasses + L".png", L"pngfile");
    Seed(kClasses + L".gif", L"");
    // Three extensions are selected, covering a stored value (.png), an empty value (.gif) and no
    // value at all (.tif).
    ASSERT_TRUE(assoc.ApplyAssociations((1 << 3) | (1 << 2) | (1 << 4), true, true).empty());

    // Every string whole, with its NUL.
    EXPECT_EQ(ReadRaw(kClasses + L".png").text, std::wstring(L"Lumvex.png", 11));
    EXPECT_EQ(ReadRaw(kClasses + L".png", L"LumvexBackup").text, std::wstring(L"pngfile", 8));
    // An empty original is backed up as a single NUL, while an absent original leaves no backup;
    // that difference is how deselecting tells the two cases apart.
    EXPECT_EQ(ReadRaw(kClasses + L".gif", L"LumvexBackup").text, std::wstring(L"", 1));
    EXPECT_EQ(ReadRaw(kClasses + L".tif", L"LumvexBackup").rc, ERROR_FILE_NOT_FOUND);
    // 13 characters plus NUL give 14.
    EXPECT_EQ(ReadRaw(kClasses + L"Lumvex.png").text, std::wstring(L"Lumvex PNG 图像", 14));
    const std::wstring command = L"\"" + Wide(shell.exePath()) + L"\" \"%1\"";
    EXPECT_EQ(ReadRaw(kClasses + L"Lumvex.png\\shell\\Open\\command").text, command + L'\0');
    EXPECT_EQ(ReadRaw(kClasses + L"Lumvex.png\\shell\\LumvexView\\command").text, command + L'\0');
    // 11 characters plus NUL give 12.
    EXPECT_EQ(ReadRaw(kClasses + L"Directory\\shell\\LumvexView").text, std::wstring(L"用 Lumvex 浏览", 12));
    EXPECT_EQ(ReadRaw(kClasses + L"Lumvex.png\\DefaultIcon").text, std::wstring(L"%1", 3))
        << "this program carries no type icons: the file shows itself";
    EXPECT_EQ(ReadRaw(L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Lumvex.exe").text,
              Wide(shell.exePath()) + L'\0');
    EXPECT_FALSE(assoc.IsAssocLost(1 << 3));

    ASSERT_TRUE(assoc.ApplyAssociations(0, false, false).empty());
    const Raw png = ReadRaw(kClasses + L".png"), gif = ReadRaw(kClasses + L".gif"), tif = ReadRaw(kClasses + L".tif");
    EXPECT_EQ(png.type, DWORD{REG_SZ});
    EXPECT_EQ(png.text, std::wstring(L"pngfile", 8));
    EXPECT_EQ(gif.rc, ERROR_SUCCESS);
    EXPECT_EQ(gif.text, std::wstring(L"", 1)) << "empty, as it was";
    EXPECT_EQ(tif.rc, ERROR_FILE_NOT_FOUND) << "no value, as it was";
    HKEY h = nullptr;
    // These opens are expected to fail, so h is never filled and needs no close.
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, (kClasses + L"Lumvex.png").c_str(), 0, KEY_READ, &h), ERROR_SUCCESS);
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, (kClasses + L"Directory\\shell\\LumvexView").c_str(), 0, KEY_READ, &h),
              ERROR_SUCCESS);
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Lumvex\\Capabilities", 0, KEY_READ, &h), ERROR_SUCCESS);
}

TEST_F(AssocTest, AnExpandableDefaultComesBackExpandableAndANulInsideReachesNoOtherClass) {
    // The type is REG_EXPAND_SZ and the NUL is part of the 8 characters written.
    const std::wstring png(L"pngfile\0", 8);
    RegSetKeyValueW(HKEY_CURRENT_USER, (kClasses + L".png").c_str(), nullptr, REG_EXPAND_SZ, png.data(),
                    static_cast<DWORD>(png.size() * sizeof(wchar_t)));
    // 13 characters are written, with a NUL inside them.
    const std::wstring jpg(L"pngfile\0junk\0", 13);  // names pngfile to Windows
    RegSetKeyValueW(HKEY_CURRENT_USER, (kClasses + L".jpg").c_str(), nullptr, REG_SZ, jpg.data(),
                    static_cast<DWORD>(jpg.size() * sizeof(wchar_t)));
    Seed(kClasses + L"pngfile", L"PNG picture");
    Seed(kClasses + L"pngfile\\shell\\open\\command", L"other.exe \"%1\"");

    // Only .png is selected, so .jpg must stay exactly as seeded, embedded NUL included.
    ASSERT_TRUE(assoc.ApplyAssociations(1 << 3, false, false).empty());
    const Raw backup = ReadRaw(kClasses + L".png", L"LumvexBackup");
    EXPECT_EQ(backup.type, DWORD{REG_EXPAND_SZ});
    EXPECT_EQ(backup.text, png) << "the text an earlier version reads";
    EXPECT_EQ(ReadRaw(kClasses + L"pngfile").text, std::wstring(L"PNG picture", 12)) << "the verb's removal stays in its key";
    EXPECT_EQ(ReadRaw(kClasses + L"pngfile\\shell\\open\\command").rc, ERROR_SUCCESS);

    // When deselecting with the second flag set, the test expects a LumvexView verb to be added as
    // a subkey of pngfile, the class the restored value names, while pngfile's own default value
    // is left in place.
    ASSERT_TRUE(assoc.ApplyAssociations(0, true, false).empty());
    const Raw restored = ReadRaw(kClasses + L".png");
    EXPECT_EQ(restored.type, DWORD{REG_EXPAND_SZ});
    EXPECT_EQ(restored.text, png);
    EXPECT_EQ(ReadRaw(kClasses + L"pngfile").text, std::wstring(L"PNG picture", 12)) << "the verb goes below, not over it";
    EXPECT_EQ(ReadRaw(kClasses + L"pngfile\\shell\\LumvexView").text, std::wstring(L"用 Lumvex 查看", 12));
    EXPECT_EQ(ReadRaw(kClasses + L".jpg").text, jpg) << "an unselected extension is left as it was";
}

// A REG_DWORD default value in .bmp cannot be backed up as text.
TEST_F(AssocTest, AValueThatIsNoStringIsLeftAloneAndTheTypeReported) {
    const DWORD number = 5;
    RegSetKeyValueW(HKEY_CURRENT_USER, (kClasses + L".bmp").c_str(), nullptr, REG_DWORD, &number, sizeof number);
    // BMP/DIB is reported, but .dib, which shares the same bit, is still associated.
    EXPECT_EQ(assoc.ApplyAssociations(1 << 0, false, false), std::vector<std::string>{"BMP/DIB"});
    const Raw bmp = ReadRaw(kClasses + L".bmp");
    EXPECT_EQ(bmp.type, DWORD{REG_DWORD});
    EXPECT_EQ(ReadRaw(kClasses + L".bmp", L"LumvexBackup").rc, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ReadRaw(kClasses + L".dib").text, std::wstring(L"Lumvex.dib", 11)) << "the other extension goes on";
}

// Lost means only that the value names a different class; a deleted key does not count.
TEST_F(AssocTest, LostWhenAnotherProgramTakesASelectedExtensionNotWhenItIsDeleted) {
    ASSERT_TRUE(assoc.ApplyAssociations(1 << 3, false, false).empty());
    EXPECT_FALSE(assoc.IsAssocLost(1 << 3));
    Seed(kClasses + L".png", L"Other.png");
    EXPECT_TRUE(assoc.IsAssocLost(1 << 3));
    // Bit 2 was never selected, so a change to another extension cannot make it lost.
    EXPECT_FALSE(assoc.IsAssocLost(1 << 2));
    RegDeleteTreeW(HKEY_CURRENT_USER, (kClasses + L".png").c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, (kClasses + L".png").c_str());
    EXPECT_FALSE(assoc.IsAssocLost(1 << 3));
}

}  // namespace
}  // namespace lumvex::win
