/*
 * Tests the recent file and folder lists. The pure helpers are tested first: menu captions with
 * numbered accelerators and doubled ampersands, and AddRecentPath, which puts the newest entry on
 * top, keeps five and matches paths whatever their letter case. Full viewer runs follow. World
 * seeds the fake INI before Initialize and Load, so the Recent section is read at start. Opens,
 * menu commands and the options dialog then update the menu captions, and QueryUnload writes the
 * lists back. The tests also cover which keys are written, blanked or removed, and what happens
 * when the lists are switched off.
 */
#include <gtest/gtest.h>

#include "core/app/viewer_app.h"
#include "core/config/recent_lists.h"
#include "fakes/viewer_world.h"

namespace lumvex {
namespace {

const std::string kIni = "C:\\Users\\me\\AppData\\Roaming\\Lumvex\\Set.ini";
using Captions = std::vector<std::string>;

// The INI values must be set before Load, because Load reads them.
struct World : test::ViewerWorld {
    // `ini` values as the file holds them before the start.
    explicit World(const std::vector<std::array<std::string, 3>>& values = {}) {
        ini.set(kIni, "Install", "Installed", "1");
        for (const auto& [section, key, value] : values) ini.set(kIni, section, key, value);
        view.client = {784, 492};
        app.Initialize({15, 15});
        app.Load("");
    }
    void image(const std::string& path) {
        fs.addFile(path, "\x89PNG\r\n\x1a\n0000000000000000");
        loader.acceptGdiPlus(path, test::MakePicture(40, 30));
    }
    // Returns what endWait reports for the open request.
    bool open(const std::string& path) { return endWait(browsing().ShellOpenImage({.path = path})); }
    // nullopt means the key is absent from the file; an empty string means it was written blank.
    std::optional<std::string> key(const std::string& k) const { return ini.read(kIni, "Recent", k); }
};

// In a menu caption, & marks the accelerator, so each & in the path is doubled to show literally:
// "R&&D" becomes "R&&&&D". fullPath only affects files; folders always show the whole path.
TEST(RecentLists, CaptionsNumberTheEntryAndEscapeAmpersands) {
    struct Case {
        int n;
        std::string path;
        bool folder, fullPath;
        std::string caption;
    } cases[] = {
        {1, "C:\\pics\\b.jpg", false, true, "&1. C:\\pics\\b.jpg"},
        {2, "C:\\pics\\b.jpg", false, false, "&2. b.jpg"},
        {3, "C:\\pics\\old", true, false, "&3. C:\\pics\\old"},  // folders always whole
        {4, "C:\\R&D\\A&B.jpg", false, false, "&4. A&&B.jpg"},
        {5, "C:\\R&D\\A&B.jpg", false, true, "&5. C:\\R&&D\\A&&B.jpg"},
        {1, "C:\\R&&D", true, true, "&1. C:\\R&&&&D"},
        {1, "bare.png", false, false, "&1. bare.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(RecentCaption(c.n, c.path, c.folder, c.fullPath), c.caption) << c.path;
}

// A match by PathEquals removes the old entry wherever it is and puts the new spelling on top.
// "c:\D" replaces "C:\d" at position 3, positions 4 and 5 keep their entries, and adding it again
// does not grow the list.
TEST(RecentLists, AddingMovesToTopKeepsFiveAndTakesTheNewLetterCase) {
    std::vector<std::string> list;
    const SamePathFn same = PathEquals;
    for (const char* p : {"C:\\a", "C:\\b", "C:\\c", "C:\\d", "C:\\e", "C:\\f"}) AddRecentPath(list, p, same);
    EXPECT_EQ(list, (std::vector<std::string>{"C:\\f", "C:\\e", "C:\\d", "C:\\c", "C:\\b"})) << "the first drops out";
    // Listed at position 3 in other letter case: one entry, at the top, as now typed; 4 and 5 stay.
    AddRecentPath(list, "c:\\D", same);
    EXPECT_EQ(list, (std::vector<std::string>{"c:\\D", "C:\\f", "C:\\e", "C:\\c", "C:\\b"}));
    AddRecentPath(list, "c:\\D", same);
    EXPECT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0], "c:\\D");
}

TEST(RecentLists, OpensFillTheMenusAndAnEntryReopensAtTheTop) {
    World w;
    for (char c = 'a'; c <= 'f'; ++c) w.image(std::string("C:\\pics\\") + c + ".png");
    for (char c = 'a'; c <= 'f'; ++c) ASSERT_TRUE(w.open(std::string("C:\\pics\\") + c + ".png"));
    EXPECT_EQ(w.view.recentFileCaptions, (Captions{"&1. C:\\pics\\f.png", "&2. C:\\pics\\e.png", "&3. C:\\pics\\d.png",
                                                   "&4. C:\\pics\\c.png", "&5. C:\\pics\\b.png"}));
    EXPECT_TRUE(w.view.recentDirCaptions.empty());
    // Browsing within the list leaves the lists alone.
    w.app.Run(Command::Previous);
    EXPECT_EQ(w.view.recentFileCaptions[0], "&1. C:\\pics\\f.png");

    // Opening entry 3 moves d.png to the top, and the others move down in order. panels[4] shows
    // the open path after three spaces.
    ASSERT_TRUE(w.app.OnCommand(MenuId::RecentFile3));
    EXPECT_EQ(w.view.panels[4], "   C:\\pics\\d.png");
    EXPECT_EQ(w.view.recentFileCaptions, (Captions{"&1. C:\\pics\\d.png", "&2. C:\\pics\\f.png", "&3. C:\\pics\\e.png",
                                                   "&4. C:\\pics\\c.png", "&5. C:\\pics\\b.png"}));

    // A folder opens its first image and joins the folder list with its whole path.
    w.image("C:\\other\\x.png");
    // A folder open shows its first image and adds the folder to the folder list only.
    ASSERT_TRUE(w.open("C:\\other"));
    EXPECT_EQ(w.view.recentDirCaptions, (Captions{"&1. C:\\other"}));
    EXPECT_EQ(w.view.recentFileCaptions[0], "&1. C:\\pics\\d.png") << "a folder's image is not a recent file";
    w.image("C:\\pics\\g.png");
    // Reopening the folder shows x.png again, not the g.png just added to C:\pics.
    ASSERT_TRUE(w.app.OnCommand(MenuId::RecentDir1));
    EXPECT_EQ(w.view.panels[4], "   C:\\other\\x.png");
}

TEST(RecentLists, AVanishedEntryGivesItsMessageAndTheListStays) {
    World w;
    w.image("C:\\pics\\a.png");
    w.image("C:\\pics\\b.png");
    w.image("C:\\keep\\k.png");
    ASSERT_TRUE(w.open("C:\\keep"));
    ASSERT_TRUE(w.open("C:\\pics\\a.png"));
    ASSERT_TRUE(w.open("C:\\pics\\b.png"));
    const Captions files = w.view.recentFileCaptions, dirs = w.view.recentDirCaptions;
    w.fs.removeFile("C:\\pics\\a.png");
    // The file list holds b.png then a.png, so entry 2 is the removed a.png. The missing-file
    // message appears, and both the list and the image on screen are left unchanged.
    ASSERT_TRUE(w.app.OnCommand(MenuId::RecentFile2));
    EXPECT_EQ(w.view.messages, (std::vector<std::string>{"指定文件不存在"}));
    EXPECT_EQ(w.view.recentFileCaptions, files);
    EXPECT_EQ(w.view.panels[4], "   C:\\pics\\b.png") << "nothing was opened";

    w.fs.removeFile("C:\\keep\\k.png");
    w.fs.removeDir("C:\\keep");
    ASSERT_TRUE(w.app.OnCommand(MenuId::RecentDir1));
    EXPECT_EQ(w.view.messages.back(), "指定目录不存在");
    EXPECT_EQ(w.view.recentDirCaptions, dirs);
    // Items past the end do nothing.
    w.app.Run(Command::OpenRecentFile, 5);
    EXPECT_EQ(w.view.messages.size(), 2u);
}

TEST(RecentLists, FileNamesOnlyWhileFullPathIsOffAndTheOptionsRecaption) {
    // ListFullPath 0 makes file captions show the name only, while folders still show the whole
    // path. Accepting the options with listFullPath on recaptions at once.
    World w({{"Set", "ListFullPath", "0"}});
    w.image("C:\\R&D\\a&b.png");
    ASSERT_TRUE(w.open("C:\\R&D\\a&b.png"));
    ASSERT_TRUE(w.open("C:\\R&D"));
    EXPECT_EQ(w.view.recentFileCaptions, (Captions{"&1. a&&b.png"}));
    EXPECT_EQ(w.view.recentDirCaptions, (Captions{"&1. C:\\R&&D"}));
    w.optionsDialog.okTries = {[](OptionsValues& v) { v.listFullPath = true; }};
    w.app.Run(Command::Options);
    EXPECT_TRUE(w.app.settings().ListFullPath);
    EXPECT_EQ(w.view.recentFileCaptions, (Captions{"&1. C:\\R&&D\\a&&b.png"}));
}

TEST(RecentLists, LoadClosesGapsAndExitWritesFilledSlotsAndRemovesTheRest) {
    // Load skips the blank File2 and the missing File4, closing the gaps to three entries. Dir4
    // names the same path as Dir2 in other letter case, so only Dir2 is kept.
    World w({{"Recent", "File1", "C:\\p\\1.png"},
             {"Recent", "File2", ""},
             {"Recent", "File3", "C:\\p\\3.png"},
             {"Recent", "File5", "C:\\p\\5.png"},
             {"Recent", "Dir2", "C:\\p"},
             {"Recent", "Dir4", "c:\\P"}});
    EXPECT_EQ(w.view.recentFileCaptions, (Captions{"&1. C:\\p\\1.png", "&2. C:\\p\\3.png", "&3. C:\\p\\5.png"}));
    EXPECT_EQ(w.view.recentDirCaptions, (Captions{"&1. C:\\p"})) << "a repeat in the file is listed once";
    w.image("C:\\p\\6.png");
    ASSERT_TRUE(w.open("C:\\p\\6.png"));
    // On exit, filled slots are written in order and any key past the last entry is removed: File5
    // and Dir2–Dir5 here.
    w.app.QueryUnload();
    EXPECT_EQ(w.key("File1"), "C:\\p\\6.png");
    EXPECT_EQ(w.key("File2"), "C:\\p\\1.png");
    EXPECT_EQ(w.key("File3"), "C:\\p\\3.png");
    EXPECT_EQ(w.key("File4"), "C:\\p\\5.png");
    EXPECT_EQ(w.key("File5"), std::nullopt);
    EXPECT_EQ(w.key("Dir1"), "C:\\p");
    for (const char* k : {"Dir2", "Dir3", "Dir4", "Dir5"}) EXPECT_EQ(w.key(k), std::nullopt) << k;
}

// Next changes the image without adding to the list, so only one caption exists. QueryUnload still
// adds the shown 3.png on top, ahead of 1.png.
TEST(RecentLists, TheFileOnScreenAtExitBecomesTheNewestEvenWhenBrowsedTo) {
    World w;
    for (const char* p : {"C:\\pics\\1.png", "C:\\pics\\2.png", "C:\\pics\\3.png"}) w.image(p);
    ASSERT_TRUE(w.open("C:\\pics\\1.png"));
    w.app.Run(Command::Next);
    w.app.Run(Command::Next);
    ASSERT_EQ(w.view.recentFileCaptions.size(), 1u);
    w.app.QueryUnload();
    EXPECT_EQ(w.key("File1"), "C:\\pics\\3.png");
    EXPECT_EQ(w.key("File2"), "C:\\pics\\1.png");
    EXPECT_EQ(w.key("File3"), std::nullopt);
    EXPECT_EQ(w.app.settings().RecentFile[0], "C:\\pics\\3.png");
}

// ListRecent 0 in the file means the Recent section is never read and never written or removed
// from, so the stale File1 survives the exit.
TEST(RecentLists, ListsOffAtStartAreNeitherReadNorWritten) {
    World w({{"Set", "ListRecent", "0"}, {"Recent", "File1", "C:\\p\\1.png"}});
    EXPECT_TRUE(w.view.recentFileCaptions.empty());
    w.image("C:\\p\\2.png");
    ASSERT_TRUE(w.open("C:\\p\\2.png"));
    EXPECT_TRUE(w.view.recentFileCaptions.empty());
    w.app.QueryUnload();
    EXPECT_EQ(w.key("File1"), "C:\\p\\1.png");
    EXPECT_EQ(w.key("File2"), std::nullopt);
    for (const auto& wr : w.ini.writes) EXPECT_NE(wr.section, "Recent");
    EXPECT_TRUE(w.ini.removes.empty());
}

// Two files are loaded, from File1 and File4. Switching the lists off blanks the slots they fill
// (File1, File2) and the stale File4 key at once, and creates no File3.
TEST(RecentLists, SwitchingTheListsOffEmptiesTheMenusAndBlanksTheKeysAtOnce) {
    World w({{"Recent", "File1", "C:\\p\\1.png"}, {"Recent", "File4", "C:\\p\\4.png"}, {"Recent", "Dir1", "C:\\p"}});
    ASSERT_EQ(w.view.recentFileCaptions.size(), 2u);
    w.optionsDialog.okTries = {[](OptionsValues& v) { v.listRecent = false; }};
    w.app.Run(Command::Options);
    EXPECT_TRUE(w.view.recentFileCaptions.empty());
    EXPECT_TRUE(w.view.recentDirCaptions.empty());
    // Blanked now, not at exit; the stale File4 too.
    EXPECT_EQ(w.key("File1"), "");
    EXPECT_EQ(w.key("File2"), "");
    EXPECT_EQ(w.key("File4"), "");
    EXPECT_EQ(w.key("Dir1"), "");
    EXPECT_EQ(w.key("File3"), std::nullopt) << "no key is made for an entry that was never there";
    // Opens no longer list, and the exit leaves the section as it is.
    w.image("C:\\q\\1.png");
    ASSERT_TRUE(w.open("C:\\q\\1.png"));
    EXPECT_TRUE(w.view.recentFileCaptions.empty());
    w.app.QueryUnload();
    EXPECT_EQ(w.key("File1"), "");
    // The blanked entry also stays empty in Settings after exit.
    EXPECT_EQ(w.app.settings().RecentFile[0], "");
}

// Browse 1 refuses folders with a message and shows the current image again, so open still returns
// true. The refused folder never joins the folder list.
TEST(RecentLists, AFolderRefusedInAddModeDoesNotJoinTheFolders) {
    World w({{"Set", "Browse", "1"}});
    w.image("C:\\pics\\1.png");
    w.image("C:\\other\\2.png");
    ASSERT_TRUE(w.open("C:\\pics\\1.png"));
    EXPECT_TRUE(w.open("C:\\other"));  // refused: the current image is shown again
    EXPECT_EQ(w.view.messages, (std::vector<std::string>{"该模式不支持添加目录，请切换至默认模式。"}));
    EXPECT_TRUE(w.view.recentDirCaptions.empty());
    EXPECT_EQ(w.view.recentFileCaptions, (Captions{"&1. C:\\pics\\1.png"}));
}

}  // namespace
}  // namespace lumvex
