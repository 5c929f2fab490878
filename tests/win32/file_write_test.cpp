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

TEST(FileWrite, AnExistingFileKeepsItsAttributesAndAReadOnlyOneIsLeftAlone) {
    // Security descriptors and alternate streams go with the replace too; this system keeps
    // neither, so the attributes stand for them here.
    test::TempDir dir;
    Win32FileSystem fs;
    struct Case {
        DWORD attributes;
        bool written;
    };
    for (const Case c : {Case{FILE_ATTRIBUTE_HIDDEN, true}, Case{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, true},
                         Case{FILE_ATTRIBUTE_READONLY, false}}) {
        SCOPED_TRACE(c.attributes);
        const std::wstring target = dir.file(L"图.png");
        SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        ASSERT_TRUE(fs.writeFile(Utf8(target), {'o', 'l', 'd'}));
        ASSERT_TRUE(SetFileAttributesW(target.c_str(), c.attributes));
        EXPECT_EQ(fs.writeFile(Utf8(target), {'n', 'e', 'w'}), c.written);
        EXPECT_EQ(Read(target), c.written ? "new" : "old");
        EXPECT_EQ(GetFileAttributesW(target.c_str()) & c.attributes, c.attributes);
        EXPECT_EQ(EntryCount(dir.path), 1) << "no temporary or backup left behind";
    }
}

TEST(FileWrite, PathsNearAndPastTheLengthLimit) {
    test::TempDir dir;
    Win32FileSystem fs;
    // A folder whose path leaves room for a short name only, and one past the limit.
    const std::wstring deep = dir.path + L"\\" + std::wstring(240 - dir.path.size(), L'd');
    ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr));
    const std::wstring nearLimit = deep + L"\\a.png";
    const std::wstring past = deep + L"\\" + std::wstring(40, L'p');
    ASSERT_TRUE(CreateDirectoryW(LongPathSafe(past).c_str(), nullptr));
    const std::wstring pastFile = past + L"\\" + std::wstring(30, L'f') + L".png";
    for (const std::wstring& target : {nearLimit, pastFile}) {
        SCOPED_TRACE(target.size());
        ASSERT_TRUE(fs.writeFile(Utf8(target), {'o', 'l', 'd'}));
        ASSERT_TRUE(fs.writeFile(Utf8(target), {'n', 'e', 'w'}));
        unique_file f{CreateFileW(LongPathSafe(target).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)};
        char got[8] = {};
        DWORD n = 0;
        ASSERT_TRUE(f && ReadFile(f.get(), got, sizeof got, &n, nullptr));
        EXPECT_EQ(std::string(got, n), "new");
        f.reset();
        DeleteFileW(LongPathSafe(target).c_str());
    }
    RemoveDirectoryW(LongPathSafe(past).c_str());
}

}  // namespace
}  // namespace lumvex::win
