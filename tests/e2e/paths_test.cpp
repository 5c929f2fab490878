// Unusual names and paths, locked and read-only files, and files that go away while a
// folder is browsed: each is shown under its own name, or as the failure display, and
// browsing goes on.
#include <gtest/gtest.h>

#include "driver/command_ids.h"
#include "driver/driver.h"

namespace lumvex::e2e {
namespace {

std::wstring NameIn(const std::wstring& pathPanel) { return pathPanel.substr(pathPanel.find_last_of(L'\\') + 1); }

// A path that the file functions take as it is: no length limit, trailing blanks kept.
std::wstring Unparsed(const std::wstring& path) { return L"\\\\?\\" + path; }

// a.bmp and b.bmp, `widthA` and `widthB` pixels wide, in `folder` (made through its
// unparsed path when `create`).
void WriteAAndB(const std::wstring& folder, int widthA, int widthB, bool create) {
    if (create) {
        ASSERT_TRUE(CreateDirectoryW(Unparsed(folder).c_str(), nullptr)) << GetLastError();
    }
    ASSERT_TRUE(WriteBmp(Unparsed(folder) + L"\\a.bmp", widthA, 10));
    ASSERT_TRUE(WriteBmp(Unparsed(folder) + L"\\b.bmp", widthB, 10));
}

// Steps through the `count` files of the viewer's list, checking each shows the picture
// whose width `widthOf` gives for its name.
void Walk(Viewer& v, int count, const std::function<int(const std::wstring&)>& widthOf) {
    for (int i = 1; i <= count; ++i) {
        if (i > 1) v.PostCommand(cmd::Next);
        const std::wstring pos = std::to_wstring(i) + L"/" + std::to_wstring(count);
        ASSERT_TRUE(v.WaitPanel(0, pos)) << U8(v.PanelText(0));
        ASSERT_TRUE(v.WaitIdle());
        const std::wstring name = NameIn(v.PanelText(4));
        EXPECT_EQ(v.Title(), L"Lumvex - " + name);
        const int w = widthOf(name);
        if (w > 0) EXPECT_EQ(v.PanelText(2), std::to_wstring(w) + L"x10 BMP") << U8(name);
        else EXPECT_EQ(v.PanelText(5), L"文件无效") << U8(name);
    }
}

TEST(Paths, NamesInEveryScriptAndOddCharactersOpenListAndBrowse) {
    TempFolder dir;
    const std::wstring names[] = {L"图片.bmp",  L"사진.bmp", L"صورة.bmp",    L"\U0001F600.bmp", L"a & b.bmp",
                                  L"c,d.bmp",   L".dot.bmp", L"blank .bmp", L"x;y=[1].bmp"};
    std::map<std::wstring, int> width;
    int w = 20;
    for (const std::wstring& n : names) {
        ASSERT_TRUE(WriteBmp(dir / n, w, 10)) << U8(n);
        width[n] = w++;
    }
    Viewer v = StartViewer({.open = dir.path});
    ASSERT_TRUE(v.Started());
    Walk(v, int(std::size(names)), [&](const std::wstring& n) { return width.count(n) ? width[n] : -1; });
    // And each opened directly, by its full path on the command line.
    v.Close();
    // A folder whose name ends in a blank (made through \\?\, which keeps it).
    const std::wstring trailing = dir / L"末尾 ";
    ASSERT_NO_FATAL_FAILURE(WriteAAndB(trailing, 61, 62, true));
    {
        Viewer t = StartViewer({.open = trailing + L"\\a.bmp"});
        ASSERT_TRUE(t.Started());
        Walk(t, 2, [](const std::wstring& n) { return n == L"a.bmp" ? 61 : 62; });
        EXPECT_NE(t.PanelText(4).find(trailing + L"\\b.bmp"), std::wstring::npos) << "the blank kept";
    }
    RemoveTree(Unparsed(trailing));  // the plain name would lose its blank
    for (const std::wstring& n : {names[3], names[4], names[6]}) {
        Viewer d = StartViewer({.open = dir / n});
        ASSERT_TRUE(d.Started());
        ASSERT_TRUE(WaitUntil([&] { return d.Title() == L"Lumvex - " + n; })) << U8(d.Title());
        EXPECT_TRUE(WaitUntil([&] { return d.PanelText(2) == std::to_wstring(width[n]) + L"x10 BMP"; }))
            << U8(d.PanelText(2));
    }
}

TEST(Paths, APathLongerThanMaxPathOpensAndBrowses) {
    TempFolder dir;
    std::wstring folder = dir.path;
    while (folder.size() < 300) {
        folder += L"\\" + std::wstring(60, L'd');
        ASSERT_TRUE(CreateDirectoryW(Unparsed(folder).c_str(), nullptr)) << GetLastError();
    }
    ASSERT_NO_FATAL_FAILURE(WriteAAndB(folder, 31, 32, false));
    Viewer v = StartViewer({.open = folder + L"\\a.bmp"});
    ASSERT_TRUE(v.Started());
    Walk(v, 2, [](const std::wstring& n) { return n == L"a.bmp" ? 31 : 32; });
    v.PostCommand(cmd::Previous);
    EXPECT_TRUE(v.WaitPanel(2, L"31x10 BMP"));
    EXPECT_EQ(v.Close(), 0u);
    RemoveTree(Unparsed(dir.path));
}

TEST(Paths, ALockedFileShowsTheFailureDisplayAndAReadOnlyOneOpens) {
    TempFolder dir;
    ASSERT_TRUE(WriteBmp(dir / L"a.bmp", 21, 10));
    ASSERT_TRUE(WriteBmp(dir / L"b-locked.bmp", 22, 10));
    ASSERT_TRUE(WriteBmp(dir / L"c-readonly.bmp", 23, 10));
    ASSERT_TRUE(SetFileAttributesW((dir / L"c-readonly.bmp").c_str(), FILE_ATTRIBUTE_READONLY));
    // Held open by another program that lets nobody read it.
    HANDLE lock = CreateFileW((dir / L"b-locked.bmp").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    Viewer v = StartViewer({.open = dir / L"a.bmp"});
    ASSERT_TRUE(v.Started());
    Walk(v, 3, [](const std::wstring& n) { return n == L"a.bmp" ? 21 : n == L"c-readonly.bmp" ? 23 : -1; });
    v.PostCommand(cmd::Previous);
    ASSERT_TRUE(v.WaitPanel(0, L"2/3"));
    ASSERT_TRUE(v.WaitPanel(5, L"文件无效"));
    // Once the other program lets go, reload shows it.
    CloseHandle(lock);
    v.PostCommand(cmd::Reload);
    EXPECT_TRUE(v.WaitPanel(2, L"22x10 BMP")) << U8(v.PanelText(2));
    EXPECT_EQ(v.Close(), 0u);
    SetFileAttributesW((dir / L"c-readonly.bmp").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Width 41 for the "-a." picture, 42 for the other.
int WidthByName(const std::wstring& n) { return n.find(L"-a.") != std::wstring::npos ? 41 : 42; }

// `open` (a file or a folder of two pictures) is shown, browsed and kept in the recent
// list; the next start opens it again from there.
void OpenBrowseAndReopenFromTheRecentList(const std::wstring& open, bool folder) {
    std::wstring last;
    {
        Viewer v = StartViewer({.settings = {{"Set", "ListRecent", "1"}}, .open = open});
        ASSERT_TRUE(v.Started());
        Walk(v, 2, WidthByName);
        last = v.PanelText(4);
        EXPECT_EQ(v.Close(), 0u);
    }
    // A file is kept as it was last shown, a folder as it was opened.
    const std::string saved = ReadSetting("Recent", folder ? "Dir1" : "File1");
    EXPECT_EQ(saved, U8(folder ? open : open.substr(0, open.find_last_of(L'\\') + 1) + NameIn(last)));
    Viewer v = StartViewer({.keepSettings = true});
    ASSERT_TRUE(v.Started());
    v.PostCommand((folder ? cmd::RecentDirBase : cmd::RecentFileBase) + 1);
    ASSERT_TRUE(WaitUntil([&] { return !v.PanelText(2).empty(); })) << "nothing shown";
    const std::wstring name = NameIn(v.PanelText(4));
    EXPECT_EQ(v.Title(), L"Lumvex - " + name);
    EXPECT_EQ(v.PanelText(2), std::to_wstring(WidthByName(name)) + L"x10 BMP") << U8(name);
    if (!folder) {
        EXPECT_EQ(name, NameIn(last));
    }
}

TEST(Paths, PrefixedPathsAndADriveRootOpenBrowseAndComeBackFromTheSettings) {
    TempFolder dir;
    ASSERT_TRUE(WriteBmp(dir / L"p-a.bmp", 41, 10));
    ASSERT_TRUE(WriteBmp(dir / L"p-b.bmp", 42, 10));
    // The path forms that bypass the name parsing: \\?\ and the device namespace.
    for (const std::wstring prefix : {L"\\\\?\\", L"\\\\.\\"}) {
        SCOPED_TRACE(U8(prefix));
        OpenBrowseAndReopenFromTheRecentList(prefix + (dir / L"p-a.bmp"), false);
    }
    // A folder that is a drive root.
    const std::wstring root = L"C:\\";
    ASSERT_TRUE(WriteBmp(root + L"lumvex-root-a.bmp", 41, 10));
    ASSERT_TRUE(WriteBmp(root + L"lumvex-root-b.bmp", 42, 10));
    OpenBrowseAndReopenFromTheRecentList(root, true);
    DeleteFileW((root + L"lumvex-root-a.bmp").c_str());
    DeleteFileW((root + L"lumvex-root-b.bmp").c_str());
}

TEST(Folders, AFileDeletedAfterListingShowsTheFailureDisplayAndBrowsingGoesOn) {
    TempFolder dir;
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(WriteBmp(dir / (L"f" + std::to_wstring(i) + L".bmp"), 20 + i, 10));
    Viewer v = StartViewer({.open = dir / L"f0.bmp"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(v.WaitPanel(2, L"20x10 BMP"));
    ASSERT_TRUE(v.WaitIdle());
    // f2 is no neighbour of f0, so nothing of it is decoded yet.
    ASSERT_TRUE(DeleteFileW((dir / L"f2.bmp").c_str()));
    Walk(v, 5, [](const std::wstring& n) { return n == L"f2.bmp" ? -1 : 20 + (n[1] - L'0'); });
    v.PostCommand(cmd::Previous);
    ASSERT_TRUE(v.WaitPanel(0, L"4/5"));
    v.PostCommand(cmd::Previous);
    ASSERT_TRUE(v.WaitPanel(0, L"3/5"));
    EXPECT_TRUE(v.WaitPanel(5, L"文件无效"));
    EXPECT_EQ(v.PanelText(3), L"未知大小");
    v.PostCommand(cmd::Previous);
    EXPECT_TRUE(v.WaitPanel(2, L"21x10 BMP"));
}

// Files replaced behind the viewer's back after their pictures were decoded as neighbours.
TEST(Folders, AFileRenamedOverOrRewrittenAfterItsNeighbourDecodeShowsItsNewPicture) {
    TempFolder dir;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(WriteBmp(dir / (L"f" + std::to_wstring(i) + L".bmp"), 20 + i, 10));
    ASSERT_TRUE(WriteBmp(dir / L"other.dat", 55, 10));
    Viewer v = StartViewer({.open = dir / L"f0.bmp"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(v.WaitPanel(2, L"20x10 BMP"));
    // Until the neighbour decodes of the last open have ended and been collected.
    auto neighboursDecoded = [&](LRESULT atLeast) {
        return WaitUntil([&] {
            return AskStats(v.Main(), win::StatsQuery::DecodesCompleted) >= atLeast &&
                   AskStats(v.Main(), win::StatsQuery::DecodesInFlight) == 0;
        });
    };
    ASSERT_TRUE(neighboursDecoded(1));  // f1
    ASSERT_TRUE(MoveFileExW((dir / L"other.dat").c_str(), (dir / L"f1.bmp").c_str(), MOVEFILE_REPLACE_EXISTING));
    v.PostCommand(cmd::Next);
    ASSERT_TRUE(v.WaitPanel(0, L"2/3"));
    EXPECT_TRUE(v.WaitPanel(2, L"55x10 BMP")) << U8(v.PanelText(2));
    ASSERT_TRUE(neighboursDecoded(2));  // f2
    ASSERT_TRUE(WriteBmp(dir / L"f2.bmp", 77, 10));
    v.PostCommand(cmd::Next);
    ASSERT_TRUE(v.WaitPanel(0, L"3/3"));
    EXPECT_TRUE(v.WaitPanel(2, L"77x10 BMP")) << U8(v.PanelText(2));
}

}  // namespace
}  // namespace lumvex::e2e
