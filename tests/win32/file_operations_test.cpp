// Copy, move, delete and identity against real files, and the delete and self-copy rules
// of the file commands run over them.
#include <gtest/gtest.h>

#include <windows.h>

#include "core/commands/file_transfer.h"
#include "temp_dir.h"
#include "win32/file_operations_win32.h"
#include "win32/handles.h"
#include "win32/text_conv.h"

namespace lumvex::win {
namespace {

bool Write(const std::wstring& path, const std::string& bytes) {
    unique_file f{CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr)};
    DWORD written = 0;
    return f && WriteFile(f.get(), bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size();
}

std::string Read(const std::wstring& path) {
    unique_file f{CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)};
    if (!f) return "<none>";
    std::string out(4096, '\0');
    DWORD got = 0;
    ReadFile(f.get(), out.data(), DWORD(out.size()), &got, nullptr);
    out.resize(got);
    return out;
}

struct FileOperationsTest : ::testing::Test {
    test::TempDir dir;
    Win32FileOperations ops;
    std::string u8(const wchar_t* name) const { return Utf8(dir.file(name)); }
};

TEST_F(FileOperationsTest, IdentityTellsOneFileUnderAnyNameFromAnother) {
    ASSERT_TRUE(Write(dir.file(L"图片 a.jpg"), "A"));
    ASSERT_TRUE(Write(dir.file(L"b.jpg"), "B"));
    CreateDirectoryW(dir.file(L"sub").c_str(), nullptr);
    const std::string a = u8(L"图片 a.jpg");
    ASSERT_TRUE(ops.identity(a).has_value());
    // Another spelling of the same path: case, and a detour through a sub-folder.
    EXPECT_TRUE(IsSameFile(ops, a, u8(L"图片 A.JPG")));
    EXPECT_TRUE(IsSameFile(ops, a, u8(L"sub\\..\\图片 a.jpg")));
    EXPECT_TRUE(IsSameFile(ops, a, TargetPathIn(Utf8(dir.path) + "\\", a)));
    EXPECT_FALSE(IsSameFile(ops, a, u8(L"b.jpg")));
    EXPECT_FALSE(IsSameFile(ops, a, u8(L"missing.jpg")));
    EXPECT_FALSE(ops.identity(u8(L"missing.jpg")).has_value());
    ASSERT_TRUE(CreateHardLinkW(dir.file(L"link.jpg").c_str(), dir.file(L"图片 a.jpg").c_str(), nullptr));
    EXPECT_TRUE(IsSameFile(ops, a, u8(L"link.jpg"))) << "a hard link is the same file";
}

TEST_F(FileOperationsTest, CopyAndMoveReplaceAnExistingTarget) {
    ASSERT_TRUE(Write(dir.file(L"a.jpg"), "NEW"));
    CreateDirectoryW(dir.file(L"out").c_str(), nullptr);
    ASSERT_TRUE(Write(dir.file(L"out\\a.jpg"), "OLD"));
    EXPECT_TRUE(ops.copyFile(u8(L"a.jpg"), u8(L"out\\a.jpg")));
    EXPECT_EQ(Read(dir.file(L"out\\a.jpg")), "NEW");
    EXPECT_EQ(Read(dir.file(L"a.jpg")), "NEW");

    ASSERT_TRUE(Write(dir.file(L"out\\a.jpg"), "OLD"));
    EXPECT_TRUE(ops.moveFile(u8(L"a.jpg"), u8(L"out\\a.jpg")));
    EXPECT_EQ(Read(dir.file(L"out\\a.jpg")), "NEW");
    EXPECT_EQ(GetFileAttributesW(dir.file(L"a.jpg").c_str()), INVALID_FILE_ATTRIBUTES);

    EXPECT_FALSE(ops.copyFile(u8(L"gone.jpg"), u8(L"out\\gone.jpg")));
    EXPECT_FALSE(ops.moveFile(u8(L"gone.jpg"), u8(L"out\\gone.jpg")));
    EXPECT_FALSE(ops.copyFile(u8(L"out\\a.jpg"), u8(L"no such folder\\a.jpg")));
}

TEST_F(FileOperationsTest, ReadOnlyIsSetAndClearedKeepingTheOtherAttributes) {
    const std::wstring f = dir.file(L"a.jpg");
    ASSERT_TRUE(Write(f, "A"));
    SetFileAttributesW(f.c_str(), FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(ops.isReadOnly(u8(L"a.jpg")), std::optional<bool>(false));
    EXPECT_TRUE(ops.setReadOnly(u8(L"a.jpg"), true));
    EXPECT_EQ(GetFileAttributesW(f.c_str()) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
              DWORD{FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN});
    EXPECT_EQ(ops.isReadOnly(u8(L"a.jpg")), std::optional<bool>(true));
    EXPECT_TRUE(ops.setReadOnly(u8(L"a.jpg"), false));
    EXPECT_EQ(GetFileAttributesW(f.c_str()) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
              DWORD{FILE_ATTRIBUTE_HIDDEN});
    EXPECT_FALSE(ops.isReadOnly(u8(L"missing.jpg")).has_value());
    EXPECT_FALSE(ops.setReadOnly(u8(L"missing.jpg"), true));
}

TEST_F(FileOperationsTest, DeleteTakesAReadOnlyFile) {
    const std::wstring f = dir.file(L"a.jpg");
    ASSERT_TRUE(Write(f, "A"));
    SetFileAttributesW(f.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(DeleteImageFile(ops, u8(L"a.jpg")));
    EXPECT_EQ(GetFileAttributesW(f.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(DeleteImageFile(ops, u8(L"a.jpg"))) << "already gone";
}

TEST_F(FileOperationsTest, AFailedDeletePutsReadOnlyBack) {
    const std::wstring f = dir.file(L"a.jpg");
    ASSERT_TRUE(Write(f, "A"));
    SetFileAttributesW(f.c_str(), FILE_ATTRIBUTE_READONLY);
    {
        // Another program holds the file open without letting it be deleted.
        unique_file held{CreateFileW(f.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)};
        ASSERT_TRUE(held);
        EXPECT_FALSE(DeleteImageFile(ops, u8(L"a.jpg")));
        EXPECT_EQ(GetFileAttributesW(f.c_str()) & FILE_ATTRIBUTE_READONLY, DWORD{FILE_ATTRIBUTE_READONLY});
    }
    EXPECT_EQ(Read(f), "A");
}

}  // namespace
}  // namespace lumvex::win
