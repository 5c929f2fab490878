// String values read and written through the real registry, under a key of the test's own.
#include <gtest/gtest.h>

#include <windows.h>

#include "win32/registry_win32.h"
#include "win32/text_conv.h"

namespace lumvex::win {
namespace {

// The key name carries the process id, so two test processes running at once use different keys.
struct RegistryTest : ::testing::Test {
    const std::string key = "Software\\LumvexRegistryTest" + std::to_string(GetCurrentProcessId());
    Win32Registry reg;
    // Removes the test's key with all it holds. The results are ignored, so a test that made no
    // key still tears down.
    void TearDown() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, Wide(key).c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, Wide(key).c_str());
    }
};

// Values written through writeString are checked through the raw API and through readString. The
// state of a read tells a missing value or key from an empty string and from a value of another
// type.
TEST_F(RegistryTest, StringsRoundTripWholeWithTheirNulAndTellMissingFromEmptyFromOther) {
    const std::string sub = key + "\\a\\b";
    // This value is over 3000 characters and ends in non-ASCII text, so a read that stopped short
    // or split a multi-byte character fails.
    const std::string longText = std::string(3000, 'x') + "墙纸";
    ASSERT_TRUE(reg.writeString(RegistryRoot::CurrentUser, sub, "", "默认"));
    ASSERT_TRUE(reg.writeString(RegistryRoot::CurrentUser, sub, "Long", longText));
    ASSERT_TRUE(reg.writeString(RegistryRoot::CurrentUser, sub, "Empty", ""));
    const DWORD number = 7;
    HKEY h = nullptr;
    // writeString only writes strings, so the DWORD value is planted through the raw API on a
    // handle opened here.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, Wide(sub).c_str(), 0, KEY_ALL_ACCESS, &h), ERROR_SUCCESS);
    RegSetValueExW(h, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    DWORD type = 0, size = 0;
    // With no data buffer, the call reports only the type and the size in bytes. Two UTF-16 units
    // plus the NUL make 6 bytes, so the stored value includes its NUL.
    RegQueryValueExW(h, L"", nullptr, &type, nullptr, &size);
    EXPECT_EQ(type, DWORD{REG_SZ});
    EXPECT_EQ(size, 3 * sizeof(wchar_t));  // two characters and the NUL
    RegCloseKey(h);

    using S = RegistryRead::State;
    const auto read = [&](const char* name) { return reg.readString(RegistryRoot::CurrentUser, sub, name); };
    EXPECT_EQ(read("").text, "默认");
    // The value was written as "Long" and is read here as "long": registry value names match
    // regardless of case.
    EXPECT_EQ(read("long").text, longText);
    EXPECT_EQ(read("Empty").state, S::Text);
    EXPECT_EQ(read("Empty").text, "");
    // A value that exists but is not a string reads as Unreadable, not Missing.
    EXPECT_EQ(read("Number").state, S::Unreadable);
    EXPECT_EQ(read("Nothing").state, S::Missing);
    // A key that does not exist reads as Missing, just as a missing value does.
    EXPECT_EQ(reg.readString(RegistryRoot::CurrentUser, key + "\\none", "").state, S::Missing);
}

// Values are planted with the raw API, stray NULs included. readString must cut each one at its
// first NUL and report REG_EXPAND_SZ as Expandable.
TEST_F(RegistryTest, AStringIsReadUpToItsFirstNulAndKeepsItsType) {
    struct Case {
        const wchar_t* name;
        DWORD type;
        std::wstring stored;  // every character written, the terminating NUL included
        const char* read;
        RegistryTextKind kind;
    } cases[] = {
        {L"Junk", REG_SZ, std::wstring(L"Other\0junk\0", 11), "Other", RegistryTextKind::Plain},
        {L"Lead", REG_SZ, std::wstring(L"\0x\0", 3), "", RegistryTextKind::Plain},
        {L"Tail", REG_SZ, std::wstring(L"Other\0\0", 7), "Other", RegistryTextKind::Plain},
        {L"Bare", REG_SZ, std::wstring(L"Other", 5), "Other", RegistryTextKind::Plain},
        {L"Expand", REG_EXPAND_SZ, std::wstring(L"%SystemRoot%\\a.bmp\0", 19), "%SystemRoot%\\a.bmp",
         RegistryTextKind::Expandable},
        {L"ExpandJunk", REG_EXPAND_SZ, std::wstring(L"b\0c\0", 4), "b", RegistryTextKind::Expandable},
    };
    // The byte count is the number of units times two. "Junk" holds 11 units, so 22 bytes, and
    // readString keeps the 5 units before the first NUL.
    for (const Case& c : cases)
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, Wide(key).c_str(), c.name, c.type, c.stored.data(),
                                  static_cast<DWORD>(c.stored.size() * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    for (const Case& c : cases) {
        const RegistryRead r = reg.readString(RegistryRoot::CurrentUser, key, Utf8(c.name));
        EXPECT_EQ(r.state, RegistryRead::State::Text) << Utf8(c.name);
        EXPECT_EQ(r.text, c.read) << Utf8(c.name);
        EXPECT_EQ(r.kind, c.kind) << Utf8(c.name);
    }

    // Written back with the type it was read with.
    ASSERT_TRUE(reg.writeString(RegistryRoot::CurrentUser, key, "Copy", "%TEMP%", RegistryTextKind::Expandable));
    DWORD type = 0;
    wchar_t buf[16] = {};
    DWORD size = sizeof buf;
    // RRF_NOEXPAND returns REG_EXPAND_SZ data as stored, so %TEMP% is compared unexpanded. size
    // goes in as the buffer's 32 bytes.
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, Wide(key).c_str(), L"Copy", RRF_RT_ANY | RRF_NOEXPAND, &type, buf, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD{REG_EXPAND_SZ});
    EXPECT_EQ(std::wstring(buf), L"%TEMP%");
    EXPECT_EQ(reg.readString(RegistryRoot::CurrentUser, key, "Copy").kind, RegistryTextKind::Expandable);
}

// Paths and names are built with an explicit length, so the NUL stays inside the std::string. Each
// call must fail rather than act on the part before the NUL.
TEST_F(RegistryTest, APathOrNameWithANulIsRefusedNotCut) {
    ASSERT_TRUE(reg.writeString(RegistryRoot::CurrentUser, key + "\\Other", "", "kept"));
    const std::string cutPath = key + "\\Other" + std::string("\0junk", 5);
    EXPECT_FALSE(reg.writeString(RegistryRoot::CurrentUser, cutPath, "", "overwritten"));
    EXPECT_FALSE(reg.writeString(RegistryRoot::CurrentUser, key + "\\Other", std::string("\0x", 2), "overwritten"));
    EXPECT_FALSE(reg.deleteValue(RegistryRoot::CurrentUser, cutPath, ""));
    EXPECT_FALSE(reg.deleteKey(RegistryRoot::CurrentUser, cutPath));
    EXPECT_FALSE(reg.keyExists(RegistryRoot::CurrentUser, cutPath));
    // The value under the path that the NUL would cut to is left as it was.
    EXPECT_EQ(reg.readString(RegistryRoot::CurrentUser, key + "\\Other", "").text, "kept");
}

// Deleting counts as done when the value or key is already gone. Of these calls, only the one with
// the empty path fails.
TEST_F(RegistryTest, DeletingValuesAndKeysIsDoneAlsoWhenNothingWasThere) {
    ASSERT_TRUE(reg.writeString(RegistryRoot::CurrentUser, key + "\\x\\y", "v", "1"));
    EXPECT_TRUE(reg.deleteValue(RegistryRoot::CurrentUser, key + "\\x\\y", "v"));
    EXPECT_EQ(reg.readString(RegistryRoot::CurrentUser, key + "\\x\\y", "v").state, RegistryRead::State::Missing);
    EXPECT_TRUE(reg.deleteValue(RegistryRoot::CurrentUser, key + "\\x\\y", "v"));
    EXPECT_TRUE(reg.deleteValue(RegistryRoot::CurrentUser, key + "\\gone", "v"));
    EXPECT_TRUE(reg.keyExists(RegistryRoot::CurrentUser, key + "\\x"));
    // x still holds y, so deleteKey removes a key together with its subkeys.
    EXPECT_TRUE(reg.deleteKey(RegistryRoot::CurrentUser, key + "\\x"));
    EXPECT_FALSE(reg.keyExists(RegistryRoot::CurrentUser, key + "\\x"));
    EXPECT_TRUE(reg.deleteKey(RegistryRoot::CurrentUser, key + "\\x"));
    EXPECT_FALSE(reg.deleteKey(RegistryRoot::CurrentUser, ""));
}

}  // namespace
}  // namespace lumvex::win
