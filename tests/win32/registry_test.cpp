// String values read and written through the real registry, under a key of the test's own.
#include <gtest/gtest.h>

#include <windows.h>

#include "win32/registry_win32.h"
#include "win32/text_conv.h"

namespace lumvex::win {
namespace {

struct RegistryTest : ::testing::Test {
    const std::string key = "Software\\LumvexRegistryTest" + std::to_string(GetCurrentProcessId());
    Win32Registry reg;
    void TearDown() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, Wide(key).c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, Wide(key).c_str());
    }
};

TEST_F(RegistryTest, StringsRoundTripWholeWithTheirNulAndTellMissingFromEmptyFromOther) {
    const std::string sub = key + "\\a\\b";
    const std::string longText = std::string(3000, 'x') + "墙纸";
    ASSERT_TRUE(reg.writeString(RegistryRoot::CurrentUser, sub, "", "默认"));
    ASSERT_TRUE(reg.writeString(RegistryRoot::CurrentUser, sub, "Long", longText));
    ASSERT_TRUE(reg.writeString(RegistryRoot::CurrentUser, sub, "Empty", ""));
    const DWORD number = 7;
    HKEY h = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, Wide(sub).c_str(), 0, KEY_ALL_ACCESS, &h), ERROR_SUCCESS);
    RegSetValueExW(h, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    DWORD type = 0, size = 0;
    RegQueryValueExW(h, L"", nullptr, &type, nullptr, &size);
    EXPECT_EQ(type, DWORD{REG_SZ});
    EXPECT_EQ(size, 3 * sizeof(wchar_t));  // two characters and the NUL
    RegCloseKey(h);

    using S = RegistryRead::State;
    const auto read = [&](const char* name) { return reg.readString(RegistryRoot::CurrentUser, sub, name); };
    EXPECT_EQ(read("").text, "默认");
    EXPECT_EQ(read("long").text, longText);
    EXPECT_EQ(read("Empty").state, S::Text);
    EXPECT_EQ(read("Empty").text, "");
    EXPECT_EQ(read("Number").state, S::Unreadable);
    EXPECT_EQ(read("Nothing").state, S::Missing);
    EXPECT_EQ(reg.readString(RegistryRoot::CurrentUser, key + "\\none", "").state, S::Missing);
}

TEST_F(RegistryTest, DeletingValuesAndKeysIsDoneAlsoWhenNothingWasThere) {
    ASSERT_TRUE(reg.writeString(RegistryRoot::CurrentUser, key + "\\x\\y", "v", "1"));
    EXPECT_TRUE(reg.deleteValue(RegistryRoot::CurrentUser, key + "\\x\\y", "v"));
    EXPECT_EQ(reg.readString(RegistryRoot::CurrentUser, key + "\\x\\y", "v").state, RegistryRead::State::Missing);
    EXPECT_TRUE(reg.deleteValue(RegistryRoot::CurrentUser, key + "\\x\\y", "v"));
    EXPECT_TRUE(reg.deleteValue(RegistryRoot::CurrentUser, key + "\\gone", "v"));
    EXPECT_TRUE(reg.keyExists(RegistryRoot::CurrentUser, key + "\\x"));
    EXPECT_TRUE(reg.deleteKey(RegistryRoot::CurrentUser, key + "\\x"));
    EXPECT_FALSE(reg.keyExists(RegistryRoot::CurrentUser, key + "\\x"));
    EXPECT_TRUE(reg.deleteKey(RegistryRoot::CurrentUser, key + "\\x"));
    EXPECT_FALSE(reg.deleteKey(RegistryRoot::CurrentUser, ""));
}

}  // namespace
}  // namespace lumvex::win
