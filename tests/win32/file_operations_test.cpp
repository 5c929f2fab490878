// Copy, move, delete and identity against real files, and the delete and self-copy rules
// of the file commands run over them.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "core/commands/file_transfer.h"
#include "temp_dir.h"
#include "win32/file_operations_win32.h"
#include "win32/file_system_win32.h"
#include "win32/handles.h"
#include "win32/text_conv.h"

namespace lumvex::win {
namespace {

// Returns true only if the file was opened, the write succeeded and every byte went out, so a
// short write on a full disk counts as a failure.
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

// Each test gets a fresh temporary folder. compare runs the core's CompareFiles over the real
// Win32 operations and file system.
struct FileOperationsTest : ::testing::Test {
    test::TempDir dir;
    Win32FileOperations ops;
    Win32FileSystem fs;
    std::string u8(const wchar_t* name) const { return Utf8(dir.file(name)); }
    SameFile compare(const std::string& a, const std::string& b) const { return CompareFiles(ops, fs, a, b); }
};

TEST_F(FileOperationsTest, IdentityTellsOneFileUnderAnyNameFromAnother) {
    ASSERT_TRUE(Write(dir.file(L"图片 a.jpg"), "A"));
    ASSERT_TRUE(Write(dir.file(L"b.jpg"), "B"));
    CreateDirectoryW(dir.file(L"sub").c_str(), nullptr);
    const std::string a = u8(L"图片 a.jpg");
    const std::optional<FileIdentity> id = ops.identity(a);
    ASSERT_TRUE(id.has_value());
    // A file's identity has a nonzero file id, and its final path keeps the non-ASCII name in
    // UTF-8.
    EXPECT_TRUE(id->idLow != 0 || id->idHigh != 0);
    EXPECT_NE(id->finalPath.find("图片 a.jpg"), std::string::npos) << id->finalPath;
    // Another spelling of the same path: case, and a detour through a sub-folder.
    EXPECT_EQ(compare(a, u8(L"图片 A.JPG")), SameFile::Yes);
    EXPECT_EQ(compare(a, u8(L"sub\\..\\图片 a.jpg")), SameFile::Yes);
    // The path a copy of a into its own folder would take is a itself, so it must compare as the
    // same file.
    EXPECT_EQ(compare(a, TargetPathIn(Utf8(dir.path) + "\\", a)), SameFile::Yes);
    EXPECT_EQ(compare(a, u8(L"b.jpg")), SameFile::No);
    // A missing file is reported as a different file, not as unknown, while its identity is empty.
    EXPECT_EQ(compare(a, u8(L"missing.jpg")), SameFile::No);
    EXPECT_FALSE(ops.identity(u8(L"missing.jpg")).has_value());
    ASSERT_TRUE(CreateHardLinkW(dir.file(L"link.jpg").c_str(), dir.file(L"图片 a.jpg").c_str(), nullptr));
    EXPECT_EQ(compare(a, u8(L"link.jpg")), SameFile::Yes) << "a hard link is the same file";
}

TEST_F(FileOperationsTest, CopyAndMoveReplaceAnExistingTarget) {
    ASSERT_TRUE(Write(dir.file(L"a.jpg"), "NEW"));
    CreateDirectoryW(dir.file(L"out").c_str(), nullptr);
    ASSERT_TRUE(Write(dir.file(L"out\\a.jpg"), "OLD"));
    // Copy replaces the existing target and keeps the source; the move below replaces it and
    // removes the source.
    EXPECT_TRUE(ops.copyFile(u8(L"a.jpg"), u8(L"out\\a.jpg")));
    EXPECT_EQ(Read(dir.file(L"out\\a.jpg")), "NEW");
    EXPECT_EQ(Read(dir.file(L"a.jpg")), "NEW");

    // The target is rewritten because the copy above already gave it the new contents.
    ASSERT_TRUE(Write(dir.file(L"out\\a.jpg"), "OLD"));
    EXPECT_TRUE(ops.moveFile(u8(L"a.jpg"), u8(L"out\\a.jpg")));
    EXPECT_EQ(Read(dir.file(L"out\\a.jpg")), "NEW");
    EXPECT_EQ(GetFileAttributesW(dir.file(L"a.jpg").c_str()), INVALID_FILE_ATTRIBUTES);

    // A missing source or a missing target folder makes both operations fail.
    EXPECT_FALSE(ops.copyFile(u8(L"gone.jpg"), u8(L"out\\gone.jpg")));
    EXPECT_FALSE(ops.moveFile(u8(L"gone.jpg"), u8(L"out\\gone.jpg")));
    EXPECT_FALSE(ops.copyFile(u8(L"out\\a.jpg"), u8(L"no such folder\\a.jpg")));
}

TEST_F(FileOperationsTest, AReadOnlyTargetIsNeverReplaced) {
    ASSERT_TRUE(Write(dir.file(L"a.jpg"), "NEW"));
    CreateDirectoryW(dir.file(L"out").c_str(), nullptr);
    const std::wstring target = dir.file(L"out\\a.jpg");
    // Copy runs first, then move with the same source: because copy fails, a.jpg is still there
    // for the move. The attribute is cleared after each round so the next Write can open the
    // target and the folder can be removed.
    for (const bool move : {false, true}) {
        ASSERT_TRUE(Write(target, "OLD"));
        SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
        EXPECT_FALSE(move ? ops.moveFile(u8(L"a.jpg"), u8(L"out\\a.jpg")) : ops.copyFile(u8(L"a.jpg"), u8(L"out\\a.jpg")))
            << (move ? "move" : "copy");
        EXPECT_EQ(Read(target), "OLD");
        EXPECT_EQ(Read(dir.file(L"a.jpg")), "NEW");
        SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

// Names in a folder, the marker of the small drive left out.
std::vector<std::wstring> Names(const std::wstring& folder) {
    // unique_find closes the search handle; "." and ".." are left out along with the drive's
    // marker file.
    std::vector<std::wstring> out;
    WIN32_FIND_DATAW fd;
    if (unique_find h{FindFirstFileW((folder + L"\\*").c_str(), &fd)}) {
        do {
            const std::wstring name = fd.cFileName;
            if (name != L"." && name != L".." && name != L"lumvex-small-drive") out.push_back(name);
        } while (FindNextFileW(h.get(), &fd));
    }
    return out;
}

TEST_F(FileOperationsTest, ACopyOrMoveThatFillsTheDiskLeavesTargetAndSourceAsTheyWere) {
    // S: is a 1 MiB drive made for the tests (small_drive.sh).
    if (GetFileAttributesW(L"S:\\lumvex-small-drive") == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "no small drive S: (mounting a tmpfs needs root)";
    const std::wstring big = dir.file(L"big.jpg"), small = dir.file(L"small.jpg");
    // 3 << 20 is 3 MiB, three times the 1 MiB drive, so the big file can never fit while the small
    // one does.
    ASSERT_TRUE(Write(big, std::string(3 << 20, 'N')));  // three times the drive
    ASSERT_TRUE(Write(small, "SMALL"));
    const std::wstring target = L"S:\\a.jpg";
    struct Case {
        bool move;
        const std::wstring& source;
        bool done;
    };
    // Copying the small file must come before moving it, since the move removes the source the
    // copy needs.
    for (const Case& c : {Case{false, big, false}, Case{true, big, false}, Case{false, small, true},
                          Case{true, small, true}}) {
        SCOPED_TRACE(std::string(c.move ? "move " : "copy ") + Utf8(c.source));
        // Each case starts from a target holding "OLD", so a failed operation must leave exactly
        // that.
        ASSERT_TRUE(Write(target, "OLD"));
        // For the 3 MiB source, Read keeps only its first 4096 bytes, so this checks that the
        // start of the source is unchanged.
        const std::string before = Read(c.source);
        const std::string source = Utf8(c.source);
        EXPECT_EQ(c.move ? ops.moveFile(source, Utf8(target)) : ops.copyFile(source, Utf8(target)), c.done);
        // substr(0, 5) of "OLD" is "OLD", so one comparison covers both outcomes.
        EXPECT_EQ(Read(target).substr(0, 5), c.done ? "SMALL" : "OLD");
        EXPECT_EQ(Read(c.source), c.done && c.move ? std::string("<none>") : before);
        // Only a.jpg may remain on the drive, so a failed attempt leaves no partial or temporary
        // file taking space.
        EXPECT_EQ(Names(L"S:"), std::vector<std::wstring>{L"a.jpg"}) << "no temporary left behind";
    }
    // Empties the drive so later runs start with room.
    DeleteFileW(target.c_str());
}

TEST_F(FileOperationsTest, ReadOnlyIsSetAndClearedKeepingTheOtherAttributes) {
    const std::wstring f = dir.file(L"a.jpg");
    ASSERT_TRUE(Write(f, "A"));
    // The hidden attribute is set first to show that changing read-only leaves other attributes
    // alone.
    SetFileAttributesW(f.c_str(), FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(ops.isReadOnly(u8(L"a.jpg")), std::optional<bool>(false));
    EXPECT_TRUE(ops.setReadOnly(u8(L"a.jpg"), true));
    EXPECT_EQ(GetFileAttributesW(f.c_str()) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
              DWORD{FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN});
    EXPECT_EQ(ops.isReadOnly(u8(L"a.jpg")), std::optional<bool>(true));
    EXPECT_TRUE(ops.setReadOnly(u8(L"a.jpg"), false));
    EXPECT_EQ(GetFileAttributesW(f.c_str()) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
              DWORD{FILE_ATTRIBUTE_HIDDEN});
    // A missing file gives no answer rather than false, and setting its attribute fails.
    EXPECT_FALSE(ops.isReadOnly(u8(L"missing.jpg")).has_value());
    EXPECT_FALSE(ops.setReadOnly(u8(L"missing.jpg"), true));
}

TEST_F(FileOperationsTest, DeleteTakesAReadOnlyFile) {
    const std::wstring f = dir.file(L"a.jpg");
    ASSERT_TRUE(Write(f, "A"));
    SetFileAttributesW(f.c_str(), FILE_ATTRIBUTE_READONLY);
    // The delete clears read-only before removing the file; a second call fails because nothing is
    // left.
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
        // After the failed delete, the read-only attribute cleared for the attempt has been set
        // again.
        EXPECT_EQ(GetFileAttributesW(f.c_str()) & FILE_ATTRIBUTE_READONLY, DWORD{FILE_ATTRIBUTE_READONLY});
    }
    // The handle is closed at the end of the block above; the contents survived the failed delete.
    EXPECT_EQ(Read(f), "A");
}

}  // namespace
}  // namespace lumvex::win
