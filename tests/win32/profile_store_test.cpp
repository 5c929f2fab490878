#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "temp_dir.h"
#include "win32/profile_store_win32.h"
#include "win32/text_conv.h"

namespace lumvex::win {
namespace {

struct TempDir : test::TempDir {
    TempDir() : test::TempDir(L"lumvex-ini-") {}
};

std::string ReadBytes(const std::wstring& path) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return {};
    std::string out(1 << 16, '\0');
    DWORD got = 0;
    ReadFile(f, out.data(), static_cast<DWORD>(out.size()), &got, nullptr);
    CloseHandle(f);
    out.resize(got);
    return out;
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD w = 0;
    WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &w, nullptr);
    CloseHandle(f);
}

std::wstring AsUtf16(const std::string& bytes) {
    if (bytes.size() < 2) return {};
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
}

TEST(ProfileStore, FirstWriteCreatesUnicodeFileAndAnyScriptRoundTrips) {
    TempDir dir;
    const std::string ini = Utf8(dir.file(L"Set.ini"));
    Win32ProfileStore store;
    EXPECT_FALSE(store.read(ini, "Install", "Installed").has_value());
    EXPECT_EQ(GetFileAttributesW(dir.file(L"Set.ini").c_str()), INVALID_FILE_ATTRIBUTES) << "a read creates nothing";

    ASSERT_TRUE(store.write(ini, "Install", "Installed", "1"));
    std::string bytes = ReadBytes(dir.file(L"Set.ini"));
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xFE);
    std::wstring text = AsUtf16(bytes);
    EXPECT_NE(text.find(L"[Install]"), std::wstring::npos);
    EXPECT_NE(text.find(L"Installed=1"), std::wstring::npos);

    // Outside code page 936: Korean, Arabic, an emoji (a surrogate pair).
    const std::string path = "C:\\사진\\صور\\😀.jpg";
    ASSERT_TRUE(store.write(ini, "Recent", "File1", path));
    Win32ProfileStore fresh;
    EXPECT_EQ(fresh.read(ini, "recent", "file1"), path);
    EXPECT_EQ(fresh.read(ini, "Install", "Installed"), "1");
    EXPECT_FALSE(fresh.read(ini, "Install", "Other").has_value());
}

TEST(ProfileStore, EmptyValueIsNotMissing) {
    TempDir dir;
    const std::string ini = Utf8(dir.file(L"Set.ini"));
    Win32ProfileStore store;
    ASSERT_TRUE(store.write(ini, "Set", "ZoomType", ""));
    EXPECT_EQ(store.read(ini, "Set", "ZoomType"), "");
    // A long value survives the growing read buffer.
    std::string long_value(5000, 'x');
    ASSERT_TRUE(store.write(ini, "Set", "Long", long_value));
    EXPECT_EQ(store.read(ini, "Set", "Long"), long_value);
}

TEST(ProfileStore, LongPathsInAnyScriptRoundTripAndKeysAreRemoved) {
    TempDir dir;
    const std::string ini = Utf8(dir.file(L"Set.ini"));
    Win32ProfileStore store;
    // Far past 259 bytes in any code page, with characters outside code page 936.
    std::string path = "C:\\";
    for (int i = 0; i < 40; ++i) path += "照片사진😀\\";
    path += "a&b.jpg";
    ASSERT_GT(path.size(), 600u);
    ASSERT_TRUE(store.write(ini, "Recent", "File1", path));
    ASSERT_TRUE(store.write(ini, "Recent", "File2", "C:\\b.jpg"));
    const std::string longest(70000, 'p');  // past any fixed buffer a path would need
    ASSERT_TRUE(store.write(ini, "Recent", "Dir1", longest));
    Win32ProfileStore fresh;
    EXPECT_EQ(fresh.read(ini, "Recent", "File1"), path);
    EXPECT_EQ(fresh.read(ini, "Recent", "Dir1"), longest);

    EXPECT_TRUE(fresh.remove(ini, "Recent", "File2"));
    EXPECT_FALSE(fresh.read(ini, "Recent", "File2").has_value());
    EXPECT_TRUE(fresh.remove(ini, "Recent", "File5")) << "a missing key is no failure";
    EXPECT_EQ(fresh.read(ini, "Recent", "File1"), path);
    const std::wstring text = AsUtf16(ReadBytes(dir.file(L"Set.ini")));
    EXPECT_EQ(text.find(L"File2"), std::wstring::npos);
}

TEST(ProfileStore, AnsiFileIsConvertedOnceKeepingEveryLine) {
    TempDir dir;
    const std::wstring file = dir.file(L"Set.ini");
    // GBK bytes of "图片" in a comment and in an unknown key, as an older file holds them.
    const std::string ansi = "; \xcd\xbc\xc6\xac\r\n[Set]\r\nZoomType=1\r\nMine=\xcd\xbc\xc6\xac\r\n[Wnd]\r\nLeft=-20\r\n";
    WriteBytes(file, ansi);
    Win32ProfileStore store;
    EXPECT_EQ(store.read(Utf8(file), "Set", "ZoomType"), "1");
    std::string bytes = ReadBytes(file);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
    EXPECT_EQ(AsUtf16(bytes), L"; 图片\r\n[Set]\r\nZoomType=1\r\nMine=图片\r\n[Wnd]\r\nLeft=-20\r\n");
    EXPECT_EQ(store.read(Utf8(file), "Set", "Mine"), "图片");
    EXPECT_EQ(store.read(Utf8(file), "Wnd", "Left"), "-20");
    EXPECT_EQ(GetFileAttributesW((file + L".converting").c_str()), INVALID_FILE_ATTRIBUTES);
}

// ASCII text as a UTF-16 file with its mark.
std::string Utf16File(const std::string& ascii) {
    std::string out("\xFF\xFE", 2);
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// Files as editors and accidents leave them: saved as UTF-8 with its mark, cut at an odd
// byte, with garbage bytes, long values, duplicate keys and sections. Every known key
// reads, and a write keeps the keys the viewer does not know.
TEST(ProfileStore, OddFilesReadAndKeepUnknownKeys) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::string longValue(100000, 'v');
    const Case cases[] = {
        {"UTF-8 with its mark", "\xEF\xBB\xBF[Set]\r\nZoomType=1\r\nMine=\xE5\x9B\xBE\r\n"},
        {"UTF-16 cut at an odd byte", Utf16File("[Set]\r\nZoomType=1\r\nMine=x\r\n") + "A"},
        {"garbage bytes between the lines", "\x80\x81\xFF\xFE\x00garbage\r\n[Set]\r\nZoomType=1\r\n\x01\x02\r\nMine=x\r\n"s},
        {"a 100,000-character value", "[Set]\r\nZoomType=1\r\nMine=" + longValue + "\r\n"},
        {"duplicate keys and sections, the first wins", "[Set]\r\nZoomType=1\r\nMine=x\r\n[Slide]\r\nA=1\r\n[Set]\r\nZoomType=0\r\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::wstring file = dir.file(L"Set.ini");
        WriteBytes(file, c.bytes);
        Win32ProfileStore store;
        EXPECT_EQ(store.read(Utf8(file), "Set", "ZoomType"), "1") << c.what;
        EXPECT_TRUE(store.write(Utf8(file), "Set", "AutoSize", "1")) << c.what;
        EXPECT_TRUE(store.read(Utf8(file), "Set", "Mine").has_value()) << c.what << ": an unknown key was lost";
        EXPECT_EQ(store.read(Utf8(file), "Set", "AutoSize"), "1") << c.what;
    }
}

// Paths as the recent lists keep them: any script, the characters a profile line could
// mistake for syntax, and lengths beyond MAX_PATH.
TEST(ProfileStore, PathsOfEveryKindRoundTrip) {
    TempDir dir;
    const std::string file = Utf8(dir.file(L"Set.ini"));
    const std::string longPath = "\\\\?\\C:\\" + std::string(40, 'd') + "\\" + std::string(300, 'x') + ".png";
    const std::string paths[] = {
        "C:\\图片\\风景.png",         "C:\\사진\\바다.jpg",      "C:\\صور\\شمس.gif",
        "C:\\emoji\\\xF0\x9F\x98\x80.bmp", "C:\\a & b\\c,d.png", "C:\\.hidden\\.x.png",
        "C:\\blank \\x .png",         "\\\\server\\share\\p.png", "D:\\",
        "C:\\semi;colon=[x].png",      longPath,
    };
    Win32ProfileStore store;
    int i = 0;
    for (const std::string& p : paths) EXPECT_TRUE(store.write(file, "Recent", "File" + std::to_string(++i), p)) << p;
    Win32ProfileStore again;  // a later run reads the file afresh
    i = 0;
    for (const std::string& p : paths) EXPECT_EQ(again.read(file, "Recent", "File" + std::to_string(++i)), p) << p;
}

TEST(ProfileStore, FailedConversionLeavesTheAnsiFileAsItWas) {
    TempDir dir;
    const std::wstring file = dir.file(L"Set.ini");
    const std::string ansi = "[Set]\r\nZoomType=1\r\n";
    WriteBytes(file, ansi);
    // The temporary file's name is taken by a folder, so the conversion cannot write it.
    CreateDirectoryW((file + L".converting").c_str(), nullptr);
    EXPECT_FALSE(EnsureUnicodeProfile(file));
    EXPECT_EQ(ReadBytes(file), ansi);
    RemoveDirectoryW((file + L".converting").c_str());
    EXPECT_TRUE(EnsureUnicodeProfile(file));
    EXPECT_TRUE(EnsureUnicodeProfile(file));  // already Unicode: untouched
    EXPECT_EQ(AsUtf16(ReadBytes(file)), L"[Set]\r\nZoomType=1\r\n");
}

// A change edits the file's text in place: the other lines, their order, comments and
// blank lines stay as they were.
TEST(ProfileStore, EditsKeepEveryOtherLine) {
    const std::wstring v1 = L"1", empty;
    struct Case {
        const char* what;
        std::wstring before;
        const wchar_t *section, *key;
        const std::wstring* value;  // null: remove
        std::wstring after;
    };
    const Case cases[] = {
        {"a key's value is replaced where it stands, any case", L"; c\r\n[set]\r\n  zoomtype = 0 \r\nA=2\r\n", L"Set", L"ZoomType",
         &v1, L"; c\r\n[set]\r\nzoomtype=1\r\nA=2\r\n"},
        {"a new key goes after the section's last line, before blank lines",
         L"[Set]\r\nA=2\r\n\r\n[Wnd]\r\nMax=0\r\n", L"Set", L"B", &v1, L"[Set]\r\nA=2\r\nB=1\r\n\r\n[Wnd]\r\nMax=0\r\n"},
        {"a new section is added at the end", L"[Set]\r\nA=2", L"Wnd", L"Max", &v1, L"[Set]\r\nA=2\r\n[Wnd]\r\nMax=1\r\n"},
        {"a file without a last line break", L"[Set]\r\nA=2", L"Set", L"B", &empty, L"[Set]\r\nA=2\r\nB=\r\n"},
        {"the first of duplicate keys", L"[Set]\r\nA=2\r\nA=3\r\n", L"Set", L"a", &v1, L"[Set]\r\nA=1\r\nA=3\r\n"},
        {"only the first section of a name", L"[Set]\r\nA=2\r\n[Slide]\r\n[Set]\r\nB=0\r\n", L"Set", L"B", &v1,
         L"[Set]\r\nA=2\r\nB=1\r\n[Slide]\r\n[Set]\r\nB=0\r\n"},
        {"a key of the same name in another section is not touched", L"[Wnd]\r\nA=2\r\n", L"Set", L"A", &v1,
         L"[Wnd]\r\nA=2\r\n[Set]\r\nA=1\r\n"},
        {"a removal takes the whole line", L"[Recent]\r\nFile1=x\r\nFile2=y\r\n", L"Recent", L"File1", nullptr,
         L"[Recent]\r\nFile2=y\r\n"},
        {"removing what is not there changes nothing", L"[Recent]\r\nFile2=y", L"Recent", L"File1", nullptr,
         L"[Recent]\r\nFile2=y"},
        {"an empty file", L"", L"Install", L"Installed", &v1, L"[Install]\r\nInstalled=1\r\n"},
    };
    for (const Case& c : cases) {
        std::wstring text = c.before;
        EditProfileText(text, c.section, c.key, c.value);
        EXPECT_EQ(Utf8(text), Utf8(c.after)) << c.what;
        if (c.value) {
            EXPECT_EQ(FindProfileValue(text, c.section, c.key), *c.value) << c.what;
        }
    }
}

// Writes held between begin and commit read back at once and reach the file together.
TEST(ProfileStore, HeldWritesLandTogetherAtTheCommit) {
    TempDir dir;
    const std::wstring file = dir.file(L"Set.ini");
    WriteBytes(file, Utf16File("[Set]\r\nZoomType=0\r\n"));
    const std::string before = ReadBytes(file);
    Win32ProfileStore store;
    store.begin(Utf8(file));
    EXPECT_TRUE(store.write(Utf8(file), "Set", "ZoomType", "1"));
    EXPECT_TRUE(store.write(Utf8(file), "Wnd", "Max", "0"));
    EXPECT_EQ(store.read(Utf8(file), "Set", "ZoomType"), "1");
    EXPECT_EQ(ReadBytes(file), before) << "nothing reaches the file before the commit";
    EXPECT_TRUE(store.commit(Utf8(file)));
    EXPECT_EQ(AsUtf16(ReadBytes(file)), L"[Set]\r\nZoomType=1\r\n[Wnd]\r\nMax=0\r\n");
    EXPECT_EQ(Win32ProfileStore().read(Utf8(file), "Wnd", "Max"), "0");

    // A read-only file keeps its mark and its text; a commit that changes nothing succeeds.
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    const std::string readOnly = ReadBytes(file);
    EXPECT_FALSE(store.write(Utf8(file), "Set", "ZoomType", "0"));
    store.begin(Utf8(file));
    store.write(Utf8(file), "Set", "ZoomType", "1");
    EXPECT_TRUE(store.commit(Utf8(file)));
    store.begin(Utf8(file));
    store.write(Utf8(file), "Set", "ZoomType", "0");
    EXPECT_FALSE(store.commit(Utf8(file)));
    EXPECT_EQ(ReadBytes(file), readOnly);
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Names in the small drive's root, its marker left out.
std::vector<std::wstring> SmallDriveNames() {
    std::vector<std::wstring> out;
    WIN32_FIND_DATAW fd;
    if (unique_find h{FindFirstFileW(L"S:\\*", &fd)}) {
        do {
            const std::wstring name = fd.cFileName;
            if (name != L"." && name != L".." && name != L"lumvex-small-drive") out.push_back(name);
        } while (FindNextFileW(h.get(), &fd));
    }
    return out;
}

// On a drive that is full, a save fails and the old file is left whole, with no temporary
// beside it; once there is room again the same save lands.
TEST(ProfileStore, AFullDriveLeavesTheOldFileWhole) {
    // S: is a 1 MiB drive made for the tests (small_drive.sh).
    if (GetFileAttributesW(L"S:\\lumvex-small-drive") == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "no small drive S: (mounting a tmpfs needs root)";
    const std::wstring file = L"S:\\Set.ini", filler = L"S:\\filler";
    std::string text = "[Set]\r\nZoomType=0\r\n[Recent]\r\n";
    for (int i = 1; i <= 8; ++i) text += "File" + std::to_string(i) + "=C:\\old\\" + std::string(100, 'o') + ".png\r\n";
    WriteBytes(file, Utf16File(text));
    const std::string before = ReadBytes(file);
    {
        unique_file fill(CreateFileW(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(fill);
        const std::string block(4096, 'F');
        DWORD written = 0;
        while (WriteFile(fill.get(), block.data(), static_cast<DWORD>(block.size()), &written, nullptr) &&
               written == block.size()) {
        }
    }
    Win32ProfileStore store;
    for (bool held : {true, false}) {
        SCOPED_TRACE(held ? "held" : "one write");
        if (held) store.begin(Utf8(file));
        bool ok = store.write(Utf8(file), "Set", "ZoomType", "1");
        for (int i = 1; i <= 8; ++i)
            ok = store.write(Utf8(file), "Recent", "File" + std::to_string(i), "C:\\new\\" + std::string(300, 'n') + ".png") && ok;
        if (held) ok = store.commit(Utf8(file)) && ok;
        EXPECT_FALSE(ok);
        EXPECT_EQ(ReadBytes(file), before);
        EXPECT_EQ(SmallDriveNames(), (std::vector<std::wstring>{L"filler", L"Set.ini"})) << "no temporary left";
    }
    DeleteFileW(filler.c_str());
    store.begin(Utf8(file));
    store.write(Utf8(file), "Set", "ZoomType", "1");
    EXPECT_TRUE(store.commit(Utf8(file)));
    EXPECT_EQ(Win32ProfileStore().read(Utf8(file), "Set", "ZoomType"), "1");
    DeleteFileW(file.c_str());
}

}  // namespace
}  // namespace lumvex::win
