/*
 * Tests LoadSettings and SaveSettings against an in-memory file system and profile store: where
 * Set.ini is placed, how each key is parsed, range-checked and defaulted, which keys are written
 * and in what order, and what happens when there is no data folder or writes fail. Every World
 * starts empty. A test seeds the store with ini.set, calls load, then checks the Settings fields
 * and the writes the store recorded. The ini goes under the roaming profile folder unless a file
 * named portable sits in the program folder.
 */
#include <gtest/gtest.h>

#include "core/config/settings.h"
#include "fakes/memory_file_system.h"
#include "fakes/memory_profile_store.h"

namespace lumvex {
namespace {

// Values seeded under this path are only seen when LoadSettings picks the profile location, so
// cases that expect a portable path cannot read them by accident.
const std::string kIni = "C:\\Users\\me\\AppData\\Roaming\\Lumvex\\Set.ini";

// Holds a fresh fake file system, a fake profile store and default Settings; load wires all three
// into LoadSettings.
struct World {
    test::MemoryFileSystem fs;
    test::MemoryProfileStore ini;
    Settings s;
    void load() { LoadSettings(s, fs, ini); }
};

TEST(Settings, FirstStartCreatesFolderWritesOnlyInstalledAndUsesDefaults) {
    World w;
    w.load();
    EXPECT_TRUE(w.fs.isDirectory("C:\\Users\\me\\AppData\\Roaming\\Lumvex"));
    EXPECT_EQ(w.s.IniPath, kIni);
    // A first start records exactly one write, the Installed marker, and no other key is written
    // yet.
    ASSERT_EQ(w.ini.writes.size(), 1u);
    EXPECT_EQ(w.ini.writes[0].section, "Install");
    EXPECT_EQ(w.ini.writes[0].key, "Installed");
    EXPECT_EQ(w.ini.writes[0].value, "1");
    EXPECT_FALSE(w.s.Installed);  // stays false for this run
    EXPECT_FALSE(w.s.AlwaysOnTop);
    EXPECT_EQ(w.s.ZoomType, 0);
    EXPECT_TRUE(w.s.PlayGIF);
    EXPECT_TRUE(w.s.ListRecent);
    EXPECT_TRUE(w.s.ListFullPath);
    EXPECT_TRUE(w.s.SaveSize);
    EXPECT_TRUE(w.s.FreeMove);
    EXPECT_EQ(w.s.PlayInterval, 5);
    EXPECT_TRUE(w.s.AutoHideMouse);
    EXPECT_TRUE(w.s.AutoFullScr);
    EXPECT_FALSE(w.s.RandomPlay);
    EXPECT_EQ(w.s.AssocMask, 0);
    EXPECT_EQ(w.s.Wnd.Width, 0);

    // The second World takes over the first one's store and file system and clears the write log,
    // so only writes made by the second load are counted: the marker is now read as on and is not
    // written again.
    World again;
    again.ini = w.ini;
    again.fs = w.fs;
    again.ini.writes.clear();
    again.load();
    EXPECT_TRUE(again.s.Installed);
    EXPECT_TRUE(again.ini.writes.empty());
}

struct IntCase {
    const char* section;
    const char* key;
    const char* text;
    int32_t expected;
};

// Each case gets its own World and seeds a single key. For example, "0x1" keeps only its leading
// 0, " 1 " and "2abc" still give 1 and 2, PlayInterval 4 and 360001 both fall back to 5 while
// 360000 is kept, and AssocMaskEx 3 lands as 3 << 9 = 1536.
TEST(Settings, IntegerValuesParseAndClamp) {
    const IntCase cases[] = {
        {"Set", "ZoomType", "1", 1},          {"Set", "ZoomType", "2", 0},
        {"Set", "ZoomType", "abc", 0},        {"Set", "ZoomType", "0x1", 0},   // leading number only
        {"Set", "Browse", "-1", 0},           {"Set", "Browse", "1", 1},
        {"Set", "BackColor", "3", 0},         {"Set", "BackColor", "2", 2},
        {"Set", "BackColor", " 1 ", 1},       {"Set", "BackColor", "2abc", 2},
        {"Slide", "PlayInterval", "4", 5},    {"Slide", "PlayInterval", "360001", 5},
        {"Slide", "PlayInterval", "360000", 360000}, {"Slide", "PlayInterval", "x", 5},
        {"Slide", "PlayInterval", "99999999999999999999", 5},
        {"Slide", "PlayInterval", "", 5},     // blank reads as missing
        {"Assoc", "AssocMask", "511", 511},   {"Assoc", "AssocMask", "512", 0},
        {"Assoc", "AssocMask", "-7", 0},     {"Assoc", "AssocMask", "2047", 0},  // as an older build reads it
        {"Assoc", "AssocMaskEx", "3", 3 << 9}, {"Assoc", "AssocMaskEx", "4", 0},
        {"Assoc", "AssocMaskEx", "-1", 0},
    };
    for (const IntCase& c : cases) {
        World w;
        w.ini.set(kIni, c.section, c.key, c.text);
        w.load();
        // The field is picked by key name; both Assoc keys fall through to AssocMask because the
        // extra key's bits end up in that field.
        int32_t got = std::string(c.key) == "ZoomType"   ? w.s.ZoomType
                      : std::string(c.key) == "Browse"    ? w.s.Browse
                      : std::string(c.key) == "BackColor" ? w.s.BackColor
                      : std::string(c.key) == "PlayInterval" ? w.s.PlayInterval
                                                              : w.s.AssocMask;
        EXPECT_EQ(got, c.expected) << c.key << "=" << c.text;
    }
}

// The types added after the nine keep their bits under a key of their own, so AssocMask
// stays what an older build reads and writes; each key is checked on its own.
TEST(Settings, AssocMaskKeepsTheNineTypesAndTheNewOnesHaveTheirOwnKey) {
    // Worked case: AssocMask 511 and AssocMaskEx 3 load as 511 | 3 << 9 = 2047, and saving splits
    // them back into 511 and 3. With 600 and 1, the mask is out of range and becomes 0, giving 1
    // << 9 = 512. With 5 and 9, the extra key is out of range and drops to 0.
    struct {
        const char *mask, *ex;
        int32_t expected, writtenMask, writtenEx;
    } cases[] = {
        {"511", "3", 2047, 511, 3},
        {"9", "2", 9 | 1 << 10, 9, 2},
        {"600", "1", 1 << 9, 0, 1},  // a mask out of range does not take the new types along
        {"5", "9", 5, 5, 0},
    };
    for (const auto& c : cases) {
        World w;
        w.ini.set(kIni, "Assoc", "AssocMask", c.mask);
        w.ini.set(kIni, "Assoc", "AssocMaskEx", c.ex);
        w.load();
        EXPECT_EQ(w.s.AssocMask, c.expected) << c.mask << " " << c.ex;
        // Writing back shows the split: the low nine bits go to AssocMask and the bits above them,
        // shifted down, go to AssocMaskEx.
        SaveSettings(w.s, w.ini);
        EXPECT_EQ(w.ini.read(kIni, "Assoc", "AssocMask"), std::to_string(c.writtenMask));
        EXPECT_EQ(w.ini.read(kIni, "Assoc", "AssocMaskEx"), std::to_string(c.writtenEx));
    }
}

// Any non-zero number reads as on, including 7 and -1; "no" is not a number and reads as off.
// Every flag that is on is written back as 1.
TEST(Settings, FlagsReadNonZeroAsOnAndWriteBackAsOne) {
    World w;
    w.ini.set(kIni, "set", "alwaysontop", "7");  // names compare without case
    w.ini.set(kIni, "Set", "PlayGIF", "0");
    w.ini.set(kIni, "Slide", "RandomPlay", "-1");
    w.ini.set(kIni, "Assoc", "CheckAssoc", "no");
    w.load();
    EXPECT_TRUE(w.s.AlwaysOnTop);
    EXPECT_FALSE(w.s.PlayGIF);
    EXPECT_TRUE(w.s.RandomPlay);
    EXPECT_FALSE(w.s.CheckAssoc);
    SaveSettings(w.s, w.ini);
    EXPECT_EQ(w.ini.read(kIni, "Set", "AlwaysOnTop"), "1");
    EXPECT_EQ(w.ini.read(kIni, "Slide", "RandomPlay"), "1");
    EXPECT_EQ(w.ini.read(kIni, "Set", "PlayGIF"), "0");
}

// The expected list fixes the order of writes: Set, then Slide, then Assoc, then Wnd, with no
// section for the recent list.
TEST(Settings, SaveWritesSectionsInOrderAndNoRecent) {
    World w;
    w.load();
    w.ini.writes.clear();
    // The fields are Left, Top, Width, Height and Max. A negative Left is written unchanged.
    w.s.Wnd = {-20, 10, 800, 550, 0};
    SaveSettings(w.s, w.ini);
    std::vector<std::string> keys;
    for (auto& wr : w.ini.writes) keys.push_back(wr.section + "." + wr.key + "=" + wr.value);
    const std::vector<std::string> expected = {
        "Set.AlwaysOnTop=0", "Set.ZoomType=0", "Set.AutoSize=0", "Set.PlayGIF=1", "Set.Browse=0",
        "Set.BackColor=0", "Set.ListRecent=1", "Set.ListFullPath=1", "Set.SaveSize=1", "Set.FreeMove=1",
        "Slide.PlayInterval=5", "Slide.RandomPlay=0", "Slide.AutoHideMouse=1", "Slide.AutoFullScr=1",
        "Assoc.AssocMask=0", "Assoc.AssocMaskEx=0", "Assoc.AssocOpen=0", "Assoc.AssocView=0", "Assoc.CheckAssoc=0",
        "Wnd.Left=-20", "Wnd.Top=10", "Wnd.Width=800", "Wnd.Height=550", "Wnd.Max=0",
    };
    EXPECT_EQ(keys, expected);
}

// With Max 0 all five Wnd keys are written, with Max 2 only Max, with Max -1 none, and with
// SaveSize off none at all.
TEST(Settings, WindowRecordRules) {
    struct Case {
        bool saveSize;
        int32_t max;
        std::vector<std::string> wndKeys;
    } cases[] = {
        {true, 0, {"Left", "Top", "Width", "Height", "Max"}},
        {true, 2, {"Max"}},
        {true, -1, {}},
        {false, 0, {}},
    };
    for (const Case& c : cases) {
        World w;
        w.ini.set(kIni, "Set", "SaveSize", c.saveSize ? "1" : "0");
        w.ini.set(kIni, "Wnd", "Width", "640");
        w.load();
        EXPECT_EQ(w.s.Wnd.Width, c.saveSize ? 640 : 0) << "Wnd is read only while SaveSize is on";
        w.ini.writes.clear();
        // Wnd is assigned after load, so the keys written depend only on SaveSize and this Max
        // value.
        w.s.Wnd = {1, 2, 3, 4, c.max};
        SaveSettings(w.s, w.ini);
        std::vector<std::string> wnd;
        for (auto& wr : w.ini.writes)
            if (wr.section == "Wnd") wnd.push_back(wr.key);
        EXPECT_EQ(wnd, c.wndKeys) << "SaveSize=" << c.saveSize << " Max=" << c.max;
    }
}

// Clearing appData leaves no profile folder to use. IniPath stays empty, defaults apply, and a
// later save writes nothing.
TEST(Settings, NoDataFolderGivesDefaultsAndWritesNothing) {
    World w;
    w.fs.appData.clear();
    w.load();
    EXPECT_TRUE(w.s.IniPath.empty());
    EXPECT_EQ(w.s.PlayInterval, 5);
    EXPECT_TRUE(w.s.SaveSize);
    SaveSettings(w.s, w.ini);
    EXPECT_TRUE(w.ini.writes.empty());
}

// Only a file named portable, compared without case, moves Set.ini into the program folder. A
// stray Set.ini there, a folder named portable or portable.txt all leave it in the profile.
TEST(Settings, OnlyAPortableMarkerPutsSetIniBesideTheProgram) {
    const std::string program = "C:\\Program Files\\Lumvex";
    struct Case {
        const char* what;
        // A captureless lambda that converts to this function pointer and lays out the files for
        // one case before load.
        void (*arrange)(test::MemoryFileSystem&, const std::string&);
        std::string ini;
    } cases[] = {
        {"marker", [](auto& fs, auto& p) { fs.addFile(p + "\\portable"); }, program + "\\Set.ini"},
        {"marker in any case", [](auto& fs, auto& p) { fs.addFile(p + "\\PORTABLE"); }, program + "\\Set.ini"},
        {"a stray Set.ini", [](auto& fs, auto& p) { fs.addFile(p + "\\Set.ini"); }, kIni},
        {"a folder named portable", [](auto& fs, auto& p) { fs.addDir(p + "\\portable"); }, kIni},
        {"portable.txt", [](auto& fs, auto& p) { fs.addFile(p + "\\portable.txt"); }, kIni},
    };
    for (const Case& c : cases) {
        World w;
        c.arrange(w.fs, program);
        w.load();
        EXPECT_EQ(w.s.IniPath, c.ini) << c.what;
        // A case counts as portable exactly when its expected ini path is not the profile one.
        const bool portable = c.ini != kIni;
        EXPECT_EQ(w.fs.isDirectory("C:\\Users\\me\\AppData\\Roaming\\Lumvex"), !portable)
            << c.what << ": a portable run makes nothing in the profile";
        // Wherever the ini ends up, the first start still writes the Installed marker into it.
        EXPECT_EQ(w.ini.read(c.ini, "Install", "Installed"), "1") << c.what;
    }
}

// When every write fails, neither load nor save throws. The store records no writes, and Installed
// stays false because nothing was read.
TEST(Settings, FailingWritesAreSkippedQuietly) {
    World w;
    w.ini.failWrites = true;
    w.load();
    EXPECT_FALSE(w.s.Installed);
    SaveSettings(w.s, w.ini);  // no throw, nothing written
    EXPECT_TRUE(w.ini.writes.empty());
}

}  // namespace
}  // namespace lumvex
