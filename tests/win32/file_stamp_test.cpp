// A file's stamp tells its versions apart: what the viewer checks before it shows a picture
// it decoded earlier under the same name.
#include <gtest/gtest.h>

#include "temp_dir.h"
#include "win32/file_system_win32.h"
#include "win32/handles.h"
#include "win32/text_conv.h"

namespace lumvex::win {
namespace {

void Write(const std::wstring& path, const char* bytes) {
    unique_file f(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(f);
    DWORD put = 0;
    ASSERT_TRUE(WriteFile(f.get(), bytes, static_cast<DWORD>(strlen(bytes)), &put, nullptr));
}

void SetWriteTime(const std::wstring& path, uint64_t time) {
    unique_file f(CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(f);
    const FILETIME ft{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
    ASSERT_TRUE(SetFileTime(f.get(), nullptr, nullptr, &ft));
}

TEST(FileStamp, StaysForTheSameFileAndChangesWhenItIsRewrittenOrRenamedOver) {
    test::TempDir dir;
    Win32FileSystem fs;
    const std::wstring a = dir.file(L"甲 a.jpg"), b = dir.file(L"b.jpg");
    Write(a, "same");
    Write(b, "same");  // the same size and, likely, the same write time
    const auto first = fs.stamp(Utf8(a));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size, 4u);
    EXPECT_EQ(fs.stamp(Utf8(a)), first);

    // Another program holds it open against everyone: the stamp is still read.
    {
        unique_file locked(CreateFileW(a.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(locked);
        EXPECT_EQ(fs.stamp(Utf8(a)), first);
    }

    ASSERT_TRUE(MoveFileExW(b.c_str(), a.c_str(), MOVEFILE_REPLACE_EXISTING));
    const auto renamed = fs.stamp(Utf8(a));
    ASSERT_TRUE(renamed);
    EXPECT_NE(renamed, first) << "another file under the same name";

    // Rewritten in place with as many bytes: only the write time tells the versions apart.
    // It is set a second on, where a later write would put it, instead of waited for.
    Write(a, "long");
    const uint64_t later = renamed->modified + 10'000'000;
    SetWriteTime(a, later);
    const auto rewritten = fs.stamp(Utf8(a));
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(rewritten->modified, later);
    EXPECT_NE(rewritten, renamed);

    EXPECT_FALSE(fs.stamp(Utf8(b)));
    EXPECT_FALSE(fs.stamp(Utf8(dir.path))) << "a folder has no picture";
}

}  // namespace
}  // namespace lumvex::win
