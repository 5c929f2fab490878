// Writing a whole file through a temporary beside it: the target is replaced only when
// every byte is down, and nothing is left behind either way.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "temp_dir.h"
#include "win32/file_system_win32.h"
#include "win32/text_conv.h"

namespace lumvex::win {
namespace {

std::string Read(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

int EntryCount(const std::wstring& folder) {
    WIN32_FIND_DATAW fd;
    int n = 0;
    if (unique_find h{FindFirstFileW((folder + L"\\*").c_str(), &fd)}) {
        do {
            if (fd.cFileName[0] != L'.') ++n;
        } while (FindNextFileW(h.get(), &fd));
    }
    return n;
}

TEST(FileWrite, CreatesThenReplacesAndLeavesNoTemporary) {
    test::TempDir dir;
    Win32FileSystem fs;
    const std::wstring target = dir.file(L"图 1.bmp");
    ASSERT_TRUE(fs.writeFile(Utf8(target), {'o', 'l', 'd'}));
    ASSERT_TRUE(fs.writeFile(Utf8(target), {'n', 'e', 'w', '!'}));
    EXPECT_EQ(Read(target), "new!");
    EXPECT_TRUE(fs.writeFile(Utf8(dir.file(L"empty.bin")), {}));
    EXPECT_EQ(EntryCount(dir.path), 2);
}

TEST(FileWrite, FailureLeavesTheTargetAndTheFolderAsTheyWere) {
    test::TempDir dir;
    Win32FileSystem fs;
    // A folder cannot be replaced by a file; a missing folder cannot take one.
    const std::wstring sub = dir.file(L"sub");
    CreateDirectoryW(sub.c_str(), nullptr);
    EXPECT_FALSE(fs.writeFile(Utf8(sub), {'x'}));
    EXPECT_FALSE(fs.writeFile(Utf8(dir.file(L"missing\\a.bmp")), {'x'}));
    EXPECT_EQ(GetFileAttributesW(sub.c_str()) & FILE_ATTRIBUTE_DIRECTORY, DWORD{FILE_ATTRIBUTE_DIRECTORY});
    EXPECT_EQ(EntryCount(dir.path), 1);
}

}  // namespace
}  // namespace lumvex::win
