/*
 * Checks the per-user association writer against fake registry, file system and shell services,
 * and then the association dialog and start-up check through a fake application. The writer takes
 * a type mask plus a file-verb and a folder-verb switch. It points selected extensions at the
 * viewer's own classes, keeping each previous default in a LumvexBackup value, gives deselected
 * ones that value back, and adds or removes the verbs. Registry snapshots taken before and after
 * each call prove round trips. Refused, unreadable or NUL-laden values must be reported or read as
 * Windows reads them, and no extension may end up naming a missing class.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>

#include "core/commands/assoc_registry.h"
#include "core/commands/associations.h"
#include "fakes/fake_registry.h"
#include "fakes/fake_shell_registration.h"
#include "fakes/memory_file_system.h"
#include "fakes/viewer_world.h"

namespace lumvex {

// gtest prints RegistryRead values through this in failure messages; the table is indexed by the
// enum's value, so its order must follow State.
void PrintTo(const RegistryRead& r, std::ostream* os) {
    static const char* const kStates[] = {"Missing", "Text", "Unreadable"};
    *os << kStates[static_cast<int>(r.state)] << " \"" << r.text << "\"";
    if (r.kind == RegistryTextKind::Expandable) *os << " (expandable)";
}

namespace {

using test::FakeRegistry;
using State = RegistryRead::State;
constexpr RegistryRoot kUser = RegistryRoot::CurrentUser;
// The bit is the type's index in the writer's table, as the icon names show below: BMP 0.ico, JPEG
// 1.ico, GIF 2.ico, PNG 3.ico.
constexpr int32_t kJpg = 1 << 1, kPng = 1 << 3, kGif = 1 << 2, kBmp = 1 << 0;
const std::string kClasses = "Software\\Classes\\";
const std::string kData = "C:\\Users\\me\\AppData\\Roaming\\Lumvex";
// The command every verb of the viewer writes: the quoted executable, then "%1" for the file.
const std::string kCommand = "\"C:\\Program Files\\Lumvex\\lumvex.exe\" \"%1\"";
const std::string kIni = kData + "\\Set.ini";

RegistryRead Text(std::string t) { return {State::Text, std::move(t)}; }
// Default-constructed, this is what the fake returns for a value that does not exist.
const RegistryRead kMissing{};

// Bundles the three fakes. Each assoc() call builds a new AssocRegistry over them, so anything
// that lasts from one call to the next lives in the fakes and not in the writer.
struct Rig {
    FakeRegistry reg;
    test::MemoryFileSystem fs;
    test::FakeShellRegistration shell;
    Rig() { fs.createDirectory(kData); }
    AssocRegistry assoc() { return AssocRegistry(reg, fs, shell, kData); }
    // Returns the names of the types or entries whose change was refused; an empty result means
    // everything went through.
    std::vector<std::string> apply(int32_t mask, bool open = false, bool view = false) {
        return assoc().ApplyAssociations(mask, open, view);
    }
    RegistryRead user(const std::string& key, const std::string& name = "") const { return reg.readString(kUser, key, name); }
    RegistryRead cls(const std::string& key, const std::string& name = "") const { return user(kClasses + key, name); }
    void seed(const std::string& key, const std::string& name, const std::string& value) {
        reg.writeString(kUser, kClasses + key, name, value);
    }
};

// What another program left, in every form a per-user default can take: a class name, an
// empty value, no value in an existing key, no key; a machine-wide class shows beneath.
void SeedJpegFamily(Rig& r) {
    r.seed(".jpg", "", "OtherViewer.jpg");
    r.seed(".jpeg", "", "");
    r.seed(".jfif", "Content Type", "image/jpeg");
    r.seed(".jpe", "LumvexBackup", "Uninstalled.jpe");  // stale, from an earlier cycle
    // Written under ClassesRoot only, so the per-user .jpe key has no default of its own.
    r.reg.writeString(RegistryRoot::ClassesRoot, ".jpe", "", "jpegfile");
}

TEST(AssocRegistry, SelectReselectDeselectGivesEveryPreviousValueBackExactly) {
    Rig r;
    SeedJpegFamily(r);
    const auto before = r.reg.snapshot();

    // Selecting JPEG takes all four JPEG extensions, and each previous default is kept in its own
    // form: a name, an empty string, or no value at all, which leaves no backup.
    EXPECT_TRUE(r.apply(kJpg).empty());
    EXPECT_EQ(r.cls(".jpg"), Text("Lumvex.jpg"));
    EXPECT_EQ(r.cls(".jpg", "LumvexBackup"), Text("OtherViewer.jpg"));
    EXPECT_EQ(r.cls(".jpeg", "LumvexBackup"), Text("")) << "an empty value is kept as empty";
    EXPECT_EQ(r.cls(".jfif", "LumvexBackup"), kMissing) << "no value is kept as no backup";
    EXPECT_EQ(r.cls(".jpe", "LumvexBackup"), kMissing) << "a stale backup must not come back later";
    EXPECT_EQ(r.cls(".jfif", "Content Type"), Text("image/jpeg"));
    for (const char* ext : {"jpg", "jpeg", "jpe", "jfif"}) {
        const std::string id = std::string("Lumvex.") + ext;
        EXPECT_EQ(r.cls("." + std::string(ext)), Text(id));
        EXPECT_EQ(r.cls(id), Text("Lumvex JPEG 图像")) << id;
        EXPECT_EQ(r.cls(id + "\\DefaultIcon"), Text(kData + "\\FileIcon\\1.ico")) << id;
        EXPECT_EQ(r.cls(id + "\\shell"), Text("Open"));
        EXPECT_EQ(r.cls(id + "\\shell\\Open"), Text("打开(&O)"));
        EXPECT_EQ(r.cls(id + "\\shell\\Open\\command"), Text(kCommand));
        EXPECT_EQ(r.cls("." + std::string(ext) + "\\OpenWithProgids", id), Text(""));
        EXPECT_EQ(r.user("Software\\Lumvex\\Capabilities\\FileAssociations", "." + std::string(ext)), Text(id));
    }
    EXPECT_EQ(r.fs.bytesOf(kData + "\\FileIcon\\1.ico"), std::string("\0\0\1\0" "1", 5));
    EXPECT_EQ(r.user("Software\\RegisteredApplications", "Lumvex"), Text("Software\\Lumvex\\Capabilities"));
    EXPECT_EQ(r.user("Software\\Lumvex\\Capabilities", "ApplicationName"), Text("Lumvex"));
    const std::string appPaths = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Lumvex.exe";
    EXPECT_EQ(r.user(appPaths), Text("C:\\Program Files\\Lumvex\\lumvex.exe"));
    EXPECT_EQ(r.user(appPaths, "Path"), Text("C:\\Program Files\\Lumvex"));
    EXPECT_FALSE(r.reg.keyExists(kUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.jpg"))
        << "Explorer's own per-user choice is never written";
    EXPECT_EQ(r.reg.keyExists(RegistryRoot::LocalMachine, appPaths), false);
    EXPECT_EQ(r.shell.notices, 1);

    // A second OK finds the extensions already the viewer's: nothing changes, the backups least.
    const auto selected = r.reg.snapshot();
    EXPECT_TRUE(r.apply(kJpg).empty());
    EXPECT_EQ(r.reg.snapshot(), selected);

    // Deselecting restores from the backups; where there is no backup the value is deleted rather
    // than set empty.
    EXPECT_TRUE(r.apply(0).empty());
    EXPECT_EQ(r.cls(".jpg"), Text("OtherViewer.jpg"));
    EXPECT_EQ(r.cls(".jpeg"), Text(""));
    EXPECT_EQ(r.cls(".jfif"), kMissing) << "no value again, not an empty one";
    EXPECT_EQ(r.cls(".jpe"), kMissing);
    EXPECT_EQ(r.cls(".jpg", "LumvexBackup"), Text("OtherViewer.jpg")) << "the backup stays";
    for (const char* id : {"Lumvex.jpg", "Lumvex.jpeg", "Lumvex.jpe", "Lumvex.jfif"})
        EXPECT_FALSE(r.reg.keyExists(kUser, kClasses + id)) << id;
    EXPECT_EQ(r.cls(".jpg\\OpenWithProgids", "Lumvex.jpg"), kMissing);
    EXPECT_FALSE(r.reg.keyExists(kUser, "Software\\Lumvex\\Capabilities"));
    EXPECT_EQ(r.user("Software\\RegisteredApplications", "Lumvex"), kMissing);
    // Every default value is as it was (the backups and emptied sub-keys aside).
    for (const char* ext : {".jpg", ".jpeg", ".jpe", ".jfif"}) {
        // Snapshot keys are the root's number, a backslash and the case-folded path; 0 is the
        // per-user root.
        const std::string key = "0\\" + FoldCase(kClasses + ext);
        auto was = before.count(key) ? before.at(key) : std::map<std::string, RegistryRead>{};
        EXPECT_EQ(r.cls(ext), was.count("") ? was.at("") : kMissing) << ext;
    }
    EXPECT_EQ(r.reg.readString(RegistryRoot::ClassesRoot, ".jpe", ""), Text("jpegfile")) << "machine-wide untouched";
}

TEST(AssocRegistry, EveryExtensionGetsItsClassDescriptionAndIcon) {
    Rig r;
    EXPECT_TRUE(r.apply(kAssocAllTypes).empty());
    struct Row {
        const char* ext;
        const char* description;
        const char* icon;  // a FileIcon file, or "%1"
    } rows[] = {{".bmp", "Lumvex BMP 图像", "0.ico"},   {".jpg", "Lumvex JPEG 图像", "1.ico"},
                {".gif", "Lumvex GIF 图像", "2.ico"},   {".png", "Lumvex PNG 图像", "3.ico"},
                {".tif", "Lumvex TIF 图像", "4.ico"},   {".wmf", "Lumvex WMF 图像", "5.ico"},
                {".emf", "Lumvex EMF 图像", "6.ico"},   {".ico", "Lumvex ICO 图标", "%1"},
                {".cur", "Lumvex CUR 图标", "%1"},      {".dib", "Lumvex BMP 图像", "0.ico"},
                {".jpeg", "Lumvex JPEG 图像", "1.ico"}, {".jpe", "Lumvex JPEG 图像", "1.ico"},
                {".jfif", "Lumvex JPEG 图像", "1.ico"}, {".tiff", "Lumvex TIF 图像", "4.ico"},
                {".webp", "Lumvex WEBP 图像", "9.ico"}, {".avif", "Lumvex AVIF 图像", "10.ico"}};
    for (const Row& row : rows) {
        const std::string id = std::string("Lumvex") + row.ext;
        EXPECT_EQ(r.cls(row.ext), Text(id));
        EXPECT_EQ(r.cls(id), Text(row.description)) << id;
        // ICO and CUR files show themselves ("%1"), and the other types share one icon file per
        // family, so .dib, .jpeg, .jpe, .jfif and .tiff reuse their family's file.
        const std::string icon = row.icon[0] == '%' ? row.icon : kData + "\\FileIcon\\" + row.icon;
        EXPECT_EQ(r.cls(id + "\\DefaultIcon"), Text(icon)) << id;
    }
    for (int bit : {0, 1, 2, 3, 4, 5, 6, 9, 10})
        EXPECT_TRUE(r.fs.isFile(kData + "\\FileIcon\\" + std::to_string(bit) + ".ico")) << bit;
    // Only types with their own icon get a file, so 7.ico and 8.ico are never written.
    EXPECT_FALSE(r.fs.isFile(kData + "\\FileIcon\\7.ico"));
    EXPECT_FALSE(r.fs.isFile(kData + "\\FileIcon\\8.ico"));
    EXPECT_EQ(r.fs.bytesOf(kData + "\\FileIcon\\10.ico"), std::string("\0\0\1\0:", 5)) << "type 10's own icon";

    // An icon that cannot be written leaves the type showing its own files.
    Rig bare;
    bare.shell.withIcons = false;
    bare.apply(kBmp);
    EXPECT_EQ(bare.cls("Lumvex.bmp\\DefaultIcon"), Text("%1"));
}

TEST(AssocRegistry, FileVerbsFollowTheClassEachExtensionNamesAndFolderVerbsComeAndGo) {
    Rig r;
    r.reg.writeString(RegistryRoot::ClassesRoot, ".jpg", "", "jpegfile");  // machine-wide only
    r.seed(".png", "", "pngfile");
    r.seed("pngfile\\shell\\edit", "", "编辑");
    r.seed(".gif", "", "bad\\name");  // no class name: no verb reaches into another key

    // With no type selected, the file verb goes to whatever class each extension names, per-user
    // or machine-wide, but only when the name is a plain class name.
    EXPECT_TRUE(r.apply(0, true, true).empty());
    EXPECT_EQ(r.cls("jpegfile\\shell\\LumvexView"), Text("用 Lumvex 查看"));
    EXPECT_EQ(r.cls("jpegfile\\shell\\LumvexView\\command"), Text(kCommand));
    EXPECT_EQ(r.cls("pngfile\\shell\\LumvexView"), Text("用 Lumvex 查看"));
    EXPECT_FALSE(r.reg.keyExists(kUser, kClasses + "bad\\name\\shell\\LumvexView"));
    EXPECT_FALSE(r.reg.keyExists(kUser, kClasses + "Lumvex.bmp")) << "an unselected type gets no class";
    for (const char* target : {"Directory", "Drive"}) {
        EXPECT_EQ(r.cls(std::string(target) + "\\shell\\LumvexView"), Text("用 Lumvex 浏览"));
        EXPECT_EQ(r.cls(std::string(target) + "\\shell\\LumvexView\\command"), Text(kCommand));
    }

    // Selecting PNG with the verb off takes it from the class the extension named before.
    EXPECT_TRUE(r.apply(kPng, false, false).empty());
    EXPECT_FALSE(r.reg.keyExists(kUser, kClasses + "pngfile\\shell\\LumvexView"));
    EXPECT_FALSE(r.reg.keyExists(kUser, kClasses + "jpegfile\\shell\\LumvexView"));
    EXPECT_EQ(r.cls("pngfile\\shell\\edit"), Text("编辑")) << "other verbs stay";
    EXPECT_FALSE(r.reg.keyExists(kUser, kClasses + "Directory\\shell\\LumvexView"));
    EXPECT_FALSE(r.reg.keyExists(kUser, kClasses + "Drive\\shell\\LumvexView"));

    // On again: the viewer's own class gets it; deselected, it goes back to pngfile.
    r.apply(kPng, true, false);
    EXPECT_EQ(r.cls("Lumvex.png\\shell\\LumvexView"), Text("用 Lumvex 查看"));
    // Deselecting with the file verb still on moves the verb back to pngfile, which .png names
    // again once restored.
    r.apply(0, true, false);
    EXPECT_EQ(r.cls(".png"), Text("pngfile"));
    EXPECT_EQ(r.cls("pngfile\\shell\\LumvexView"), Text("用 Lumvex 查看"));
}

TEST(AssocRegistry, AnUnreadableValueIsNeverOverwrittenNorRestoredAsEmpty) {
    Rig r;
    // A previous program whose default cannot be read, with a real backup beside it.
    r.reg.putUnreadable(kUser, kClasses + ".png", "");
    r.seed(".png", "LumvexBackup", "Real.png");
    // The viewer's own association whose backup cannot be read.
    r.seed(".gif", "", "Lumvex.gif");
    r.reg.putUnreadable(kUser, kClasses + ".gif", "LumvexBackup");

    // PNG is refused because its current default cannot be read and so cannot be backed up, while
    // JPEG still goes through. .gif, deselected, holds the viewer's name without a readable
    // backup, so the name is removed, not restored as empty, and the class goes with it.
    EXPECT_EQ(r.apply(kPng | kJpg), std::vector<std::string>{"PNG"});
    EXPECT_EQ(r.cls(".png").state, State::Unreadable);
    EXPECT_EQ(r.cls(".png", "LumvexBackup"), Text("Real.png"));
    EXPECT_FALSE(r.reg.keyExists(kUser, kClasses + "Lumvex.png"));
    EXPECT_EQ(r.cls(".jpg"), Text("Lumvex.jpg")) << "the other types go on";
    EXPECT_EQ(r.cls(".gif"), kMissing) << "no dangling name of a deleted class";
    EXPECT_FALSE(r.reg.keyExists(kUser, kClasses + "Lumvex.gif"));
}

TEST(AssocRegistry, RefusedWritesAreNamedAndNothingIsTakenWithoutItsBackup) {
    Rig r;
    r.seed(".bmp", "", "Paint.bmp");
    r.reg.deny(kUser, kClasses + ".bmp");
    r.reg.deny(kUser, kClasses + "Directory");
    // Failures are named by their type's label and by the folder verb. .dib, in the same BMP/DIB
    // family, is still taken because only .bmp's key is denied.
    EXPECT_EQ(r.apply(kBmp | kGif, false, true), (std::vector<std::string>{"BMP/DIB", "目录> 用 Lumvex 浏览"}));
    EXPECT_EQ(r.cls(".bmp"), Text("Paint.bmp"));
    EXPECT_EQ(r.cls(".dib"), Text("Lumvex.dib"));
    EXPECT_EQ(r.cls(".gif"), Text("Lumvex.gif"));

    // A locked key with nothing of the viewer's in it is no failure when deselected.
    Rig locked;
    locked.reg.deny(kUser, kClasses + ".bmp");
    EXPECT_TRUE(locked.apply(0).empty());
}

using Snapshot = std::map<std::string, std::map<std::string, RegistryRead>>;

// What the association writer does not own, as a snapshot: everything but its classes, the
// extensions' default and backup values, its OpenWithProgids values, its verbs, App Paths,
// its capabilities and its registered-application value. Keys left without values are
// dropped, so that the empty parents a write creates do not count.
Snapshot NotOwned(Snapshot all) {
    // Snapshot keys are case-folded, hence the lower-case fragments.
    const auto has = [](const std::string& key, const char* part) { return key.find(part) != std::string::npos; };
    for (auto it = all.begin(); it != all.end();) {
        const std::string& key = it->first;
        auto& values = it->second;
        if (has(key, "\\classes\\lumvex.") || has(key, "\\shell\\lumvexview") || has(key, "\\app paths\\lumvex.exe") ||
            has(key, "\\software\\lumvex\\capabilities")) {
            values.clear();
        }
        for (std::string_view ext : kAssocExtensions) {
            if (key == "0\\" + FoldCase(kClasses) + std::string(ext)) {
                values.erase("");
                values.erase("lumvexbackup");
            }
            if (key == "0\\" + FoldCase(kClasses) + std::string(ext) + "\\openwithprogids")
                values.erase("lumvex" + std::string(ext));
        }
        if (key == "0\\software\\registeredapplications") values.erase("lumvex");
        it = values.empty() ? all.erase(it) : std::next(it);
    }
    return all;
}

// Windows reads a class default up to its first NUL, and cuts a key path built from the
// whole text at the NUL too: "Other\0junk" + "\shell\LumvexView" reaches the class Other.
TEST(AssocRegistry, AValueWithANulInsideChangesNothingTheViewerDoesNotOwn) {
    // A NUL inside, at the start and at the end: Windows sees "Other", nothing, and "Other".
    const std::string values[] = {std::string("Other\0junk", 10), std::string("\0x", 2), std::string("Other\0", 6)};
    for (const std::string& value : values) {
        const std::string seen = value.substr(0, value.find('\0'));
        // The fake can hand back the text past the NUL or not, and the result must be the same
        // either way.
        for (bool uncutReads : {false, true}) {
            for (bool open : {false, true}) {
                for (int32_t mask : {0, kJpg}) {
                    const std::string what = "\"" + seen + "\" uncut=" + std::to_string(uncutReads) +
                                             " open=" + std::to_string(open) + " mask=" + std::to_string(mask);
                    Rig r;
                    r.reg.uncutReads = uncutReads;
                    r.seed(".jpg", "", value);
                    r.seed(".jpg", "Content Type", "image/jpeg");
                    r.seed("Other", "", "Other's picture");
                    r.seed("Other\\DefaultIcon", "", "other.exe,1");
                    r.seed("Other\\shell\\open\\command", "", "other.exe \"%1\"");
                    const Snapshot before = NotOwned(r.reg.snapshot());

                    EXPECT_TRUE(r.apply(mask, open).empty()) << what;
                    EXPECT_EQ(NotOwned(r.reg.snapshot()), before) << what;
                    // The view verb goes to the class Windows sees, and to none when the cut
                    // leaves nothing.
                    EXPECT_EQ(r.reg.keyExists(kUser, kClasses + "Other\\shell\\LumvexView"), open && mask == 0 && !seen.empty())
                        << what;
                    if (mask == 0) continue;
                    EXPECT_EQ(r.cls(".jpg"), Text("Lumvex.jpg")) << what;
                    // The backup holds only the text before the NUL, so the later restore writes
                    // back what Windows saw.
                    EXPECT_EQ(r.cls(".jpg", "LumvexBackup"), Text(seen)) << what;
                    EXPECT_TRUE(r.apply(0, open).empty()) << what;
                    EXPECT_EQ(r.cls(".jpg"), Text(seen)) << what << ": given back as Windows read it";
                    EXPECT_EQ(NotOwned(r.reg.snapshot()), before) << what;
                }
            }
        }
    }
}

TEST(AssocRegistry, AnEmptyOrNulCutDefaultNamesNoClassSoNothingIsLost) {
    for (const std::string& value : {std::string(), std::string("\0x", 2)}) {
        Rig r;
        r.apply(kPng);
        r.seed(".png", "", value);
        EXPECT_FALSE(r.assoc().IsAssocLost(kPng));
    }
}

// After any one refused key, every extension names its old class or a complete one of the
// viewer's; what was refused is named in the one message.
TEST(AssocRegistry, ARefusedKeyNeverLeavesAnExtensionNamingAMissingOrHalfWrittenClass) {
    // registration marks keys whose refusal is reported under the single program-registration
    // entry rather than under a type.
    struct Case {
        const char* key;  // under the per-user root
        bool registration;
    } cases[] = {
        {"Software\\Classes\\.png", false},
        {"Software\\Classes\\Lumvex.png", false},
        {"Software\\Classes\\Lumvex.png\\DefaultIcon", false},
        {"Software\\Classes\\Lumvex.png\\shell", false},
        {"Software\\Classes\\Lumvex.png\\shell\\Open", false},
        {"Software\\Classes\\Lumvex.png\\shell\\Open\\command", false},
        {"Software\\Classes\\.png\\OpenWithProgids", false},
        {"Software\\Lumvex\\Capabilities", true},
        {"Software\\RegisteredApplications", true},
        {"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Lumvex.exe", true},
    };
    const auto namesOldOrComplete = [](const Rig& r) {
        const RegistryRead ext = r.cls(".png");
        if (ext == Text("pngfile")) return true;
        if (ext != Text("Lumvex.png")) return false;
        return r.cls("Lumvex.png") == Text("Lumvex PNG 图像") &&
               r.cls("Lumvex.png\\DefaultIcon") == Text(kData + "\\FileIcon\\3.ico") &&
               r.cls("Lumvex.png\\shell") == Text("Open") && r.cls("Lumvex.png\\shell\\Open") == Text("打开(&O)") &&
               r.cls("Lumvex.png\\shell\\Open\\command") == Text(kCommand);
    };
    for (const Case& c : cases) {
        for (bool selecting : {true, false}) {
            const std::string what = std::string(c.key) + (selecting ? " selecting" : " deselecting");
            Rig r;
            r.seed(".png", "", "pngfile");
            if (!selecting) {
                // For the deselect run, select cleanly first and only then deny the key, so that
                // the refusal hits the undo.
                ASSERT_TRUE(r.apply(kPng, true).empty());
            }
            r.reg.deny(kUser, c.key);
            const std::vector<std::string> failed = r.apply(selecting ? kPng : 0, true);
            EXPECT_TRUE(namesOldOrComplete(r)) << what << ": .png names " << ::testing::PrintToString(r.cls(".png"));
            EXPECT_FALSE(failed.empty()) << what;
            // The program-registration entry is named just for the three registration keys, and
            // never for a class or extension key.
            const bool named = std::find(failed.begin(), failed.end(), "程序注册 (App Paths, 默认程序)") != failed.end();
            EXPECT_EQ(named, c.registration) << what;
            // Nothing is left that names a class of the viewer's that is gone.
            if (r.cls(".png") == Text("Lumvex.png")) {
                EXPECT_TRUE(r.reg.keyExists(kUser, kClasses + "Lumvex.png")) << what;
            }
        }
    }
}

// A default of type REG_EXPAND_SZ goes into the backup with its type, and comes back with
// it; the backup's text stays what an earlier version reads.
TEST(AssocRegistry, TheTypeOfTheOldValueIsKeptWithTheBackupAndGivenBack) {
    Rig r;
    r.reg.writeString(kUser, kClasses + ".png", "", "pngfile", RegistryTextKind::Expandable);
    r.seed(".gif", "", "giffile");
    // PNG's old default has the expandable type and GIF's is a plain string, so both kinds travel
    // through a backup in the same run.
    ASSERT_TRUE(r.apply(kPng | kGif).empty());
    EXPECT_EQ(r.cls(".png", "LumvexBackup"), (RegistryRead{State::Text, "pngfile", RegistryTextKind::Expandable}));
    EXPECT_EQ(r.cls(".gif", "LumvexBackup"), Text("giffile"));
    EXPECT_EQ(r.cls(".png"), Text("Lumvex.png")) << "the viewer's own value is a plain string";
    ASSERT_TRUE(r.apply(0).empty());
    EXPECT_EQ(r.cls(".png"), (RegistryRead{State::Text, "pngfile", RegistryTextKind::Expandable}));
    EXPECT_EQ(r.cls(".gif"), Text("giffile"));
}

TEST(AssocRegistry, LostOnlyWhenASelectedTypesPerUserDefaultNamesAnotherClass) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> change;
        bool lost;
    } cases[] = {
        {"untouched", [](Rig&) {}, false},
        {"another program took .png", [](Rig& r) { r.seed(".png", "", "Other.png"); }, true},
        {"case differs only", [](Rig& r) { r.seed(".png", "", "LUMVEX.PNG"); }, false},
        {".png deleted", [](Rig& r) { r.reg.deleteKey(kUser, kClasses + ".png"); }, false},
        {"value unreadable", [](Rig& r) { r.reg.putUnreadable(kUser, kClasses + ".png", ""); }, false},
        {"a deselected type taken", [](Rig& r) { r.seed(".gif", "", "Other.gif"); }, false},
        {"machine-wide change only", [](Rig& r) { r.reg.writeString(RegistryRoot::ClassesRoot, ".png", "", "x"); }, false},
    };
    // Each case selects PNG, changes the registry and asks a new writer. Only another class name
    // in .png's per-user default counts as lost. A name that differs only in case is still the
    // viewer's, and a deleted key, an unreadable value, an unselected type or a change made only
    // machine-wide is not a loss.
    for (const Case& c : cases) {
        Rig r;
        r.apply(kPng);
        c.change(r);
        EXPECT_EQ(r.assoc().IsAssocLost(kPng), c.lost) << c.name;
    }
}

// ---- the dialog and the start-up check, through the application ----

struct World : test::ViewerWorld {
    // Writes Installed (only when installed), CheckAssoc and AssocMask to the ini, then
    // initializes and loads with an empty path; the tests read what the dialog fake was shown
    // during that.
    void start(bool installed, bool checkAssoc, int32_t mask = 0) {
        if (installed) ini.set(kIni, "Install", "Installed", "1");
        ini.set(kIni, "Assoc", "CheckAssoc", checkAssoc ? "1" : "0");
        ini.set(kIni, "Assoc", "AssocMask", std::to_string(mask));
        app.Initialize({15, 15});
        app.Load("");
    }
};

// Any key or value of the viewer's left in a snapshot, by key.
std::vector<std::string> ViewerLeftovers(const Snapshot& all) {
    std::vector<std::string> left;
    for (const auto& [key, values] : all) {
        // The key test catches the viewer's classes, verbs, App Paths entry and anything under its
        // own software key. The value tests catch backups, a value named lumvex, and any value
        // whose name or text starts with lumvex.
        const bool ownKey = key.find("\\classes\\lumvex.") != key.npos || key.find("\\lumvexview") != key.npos ||
                            key.find("\\app paths\\lumvex.exe") != key.npos || key == "0\\software\\lumvex" ||
                            key.rfind("0\\software\\lumvex\\", 0) == 0;
        if (ownKey || values.count("lumvexbackup") || values.count("lumvex")) left.push_back(key);
        for (const auto& [name, value] : values)
            if (name.rfind("lumvex.", 0) == 0 || FoldCase(value.text).rfind("lumvex.", 0) == 0) left.push_back(key + " " + name);
    }
    return left;
}

// The state the uninstaller meets: JPEG selected with both verbs on over another program,
// .jpg's backup since lost, GIF selected and then taken by another program, PNG never
// selected and carrying the file verb under its own class.
void SeedUninstallState(Rig& r) {
    SeedJpegFamily(r);
    r.seed(".png", "", "pngfile");
    EXPECT_TRUE(r.apply(kJpg | kGif, true, true).empty());
    r.reg.deleteValue(kUser, kClasses + ".jpg", "LumvexBackup");
    r.seed(".gif", "", "Paint.gif");
}

TEST(AssocRegistry, UnassociateGivesBackTheExtensionsTheViewerHoldsAsDeselectDoes) {
    Rig r;
    SeedUninstallState(r);
    std::vector<int> jpegFamily;
    // GetTypeBit gives the type bit of each table entry, and bit 1, JPEG, covers four extensions.
    for (int index = 0; index < kAssocExtensionCount; ++index)
        if (GetTypeBit(index) == 1) jpegFamily.push_back(index);
    ASSERT_EQ(jpegFamily.size(), 4u);
    EXPECT_EQ(r.assoc().ExtensionsToGiveBack(), jpegFamily)
        << "the registry decides, in table order: not the lost .gif, nor the settings";

    // The dialog's deselect of the same state, both verbs off, is the reference.
    Rig dialog;
    SeedUninstallState(dialog);
    EXPECT_TRUE(dialog.apply(0).empty());

    // Unassociate has to leave every extension, and every key the viewer does not own, just as the
    // dialog's deselect did, with nothing of the viewer's left behind.
    EXPECT_TRUE(r.assoc().Unassociate().empty());
    for (std::string_view ext : kAssocExtensions)
        EXPECT_EQ(r.cls(std::string(ext)), dialog.cls(std::string(ext))) << ext;
    EXPECT_EQ(r.cls(".jpg"), kMissing) << "no backup: the value goes, as deselect does";
    EXPECT_EQ(r.cls(".jpeg"), Text(""));
    EXPECT_EQ(r.cls(".gif"), Text("Paint.gif")) << "a type lost to another program stays theirs";
    EXPECT_EQ(r.cls(".png"), Text("pngfile"));
    EXPECT_EQ(r.reg.readString(RegistryRoot::ClassesRoot, ".jpe", ""), Text("jpegfile"));
    EXPECT_EQ(ViewerLeftovers(r.reg.snapshot()), std::vector<std::string>{});
    EXPECT_EQ(NotOwned(r.reg.snapshot()), NotOwned(dialog.reg.snapshot()));
    // One shell notice comes from the seeding apply and one from Unassociate.
    EXPECT_EQ(r.shell.notices, 2);

    // A second run finds nothing to do.
    const Snapshot after = r.reg.snapshot();
    EXPECT_TRUE(r.assoc().ExtensionsToGiveBack().empty());
    EXPECT_TRUE(r.assoc().Unassociate().empty());
    EXPECT_EQ(r.reg.snapshot(), after);
}

TEST(AssocRegistry, UnassociateKeepsWhatItCouldNotGiveBackAndSaysSo) {
    Rig r;
    r.seed(".bmp", "", "Paint.bmp");
    EXPECT_TRUE(r.apply(kBmp).empty());
    r.reg.deny(kUser, kClasses + ".bmp");

    // The denied .bmp keeps the viewer's name together with its backup and class, and is reported.
    EXPECT_EQ(r.assoc().Unassociate(), std::vector<std::string>{"BMP/DIB"});
    EXPECT_EQ(r.cls(".bmp"), Text("Lumvex.bmp"));
    EXPECT_EQ(r.cls(".bmp", "LumvexBackup"), Text("Paint.bmp")) << "still the only record of Paint";
    EXPECT_TRUE(r.reg.keyExists(kUser, kClasses + "Lumvex.bmp")) << "never a name of a deleted class";
    EXPECT_EQ(r.cls(".dib"), kMissing) << "the other extensions go on";
    // Registration keys such as App Paths are still removed even though one type stays the
    // viewer's.
    EXPECT_FALSE(r.reg.keyExists(kUser, "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Lumvex.exe"));
}

TEST(Associations, OnlyTheBareSwitchUnassociates) {
    // Case and surrounding blanks do not matter, but any further text, quotes or a dash prefix
    // rule the switch out.
    for (const char* yes : {"/unassociate", "  /UnAssociate\t"}) EXPECT_TRUE(IsUnassociateSwitch(yes)) << yes;
    for (const char* no : {"", "/unassociate x", "C:\\pics\\unassociate", "\"/unassociate\"", "-unassociate"})
        EXPECT_FALSE(IsUnassociateSwitch(no)) << no;
}

TEST(Associations, FirstStartOpensTheDialogOnceWithEveryBoxClear) {
    World w;
    // Not installed: the dialog opens once with every box clear, and with no answer set it is
    // cancelled, so no write reaches the registry.
    w.start(false, false);
    ASSERT_EQ(w.assocDialog.shownWith.size(), 1u);
    EXPECT_EQ(w.assocDialog.shownWith[0].mask, 0);
    EXPECT_FALSE(w.assocDialog.shownWith[0].open || w.assocDialog.shownWith[0].view || w.assocDialog.shownWith[0].check);
    EXPECT_EQ(w.registry.writes, 0) << "cancelled: nothing written";

    World later;
    later.start(true, false);
    EXPECT_TRUE(later.assocDialog.shownWith.empty());
}

TEST(Associations, ALostTypeWithTheCheckOnOpensTheDialogOnce) {
    for (bool check : {false, true}) {
        World w;
        w.registry.writeString(kUser, kClasses + ".png", "", "Other.png");
        w.start(false, check, kPng);  // a first start as well: the dialog still opens once
        EXPECT_EQ(w.assocDialog.shownWith.size(), 1u) << check;
        World installed;
        installed.registry.writeString(kUser, kClasses + ".png", "", "Other.png");
        installed.start(true, check, kPng);
        // Once installed, only CheckAssoc opens the dialog for a lost type, and it shows the saved
        // mask.
        EXPECT_EQ(installed.assocDialog.shownWith.size(), check ? 1u : 0u) << check;
        if (check) {
            EXPECT_EQ(installed.assocDialog.shownWith[0].mask, kPng);
        }
    }
}

// WEBP and AVIF, the types added after the nine: the same takeover and restore, and their
// bits saved under their own key while AssocMask keeps only the nine.
TEST(Associations, WebpAndAvifAreTakenOverAndGivenBackAndSavedUnderTheirOwnKey) {
    constexpr int32_t kWebp = 1 << 9, kAvif = 1 << 10;
    World w;
    w.start(true, false);
    w.registry.writeString(kUser, kClasses + ".webp", "", "Browser.webp");
    w.assocDialog.answer = AssociationChoice{kWebp | kAvif | kPng, false, false, false};
    w.app.Run(Command::Associations);
    EXPECT_EQ(w.app.settings().AssocMask, kWebp | kAvif | kPng);
    EXPECT_EQ(w.registry.readString(kUser, kClasses + ".webp", ""), Text("Lumvex.webp"));
    EXPECT_EQ(w.registry.readString(kUser, kClasses + ".webp", "LumvexBackup"), Text("Browser.webp"));
    EXPECT_EQ(w.registry.readString(kUser, kClasses + ".avif", ""), Text("Lumvex.avif"));
    EXPECT_EQ(w.registry.readString(kUser, kClasses + "Lumvex.avif", ""), Text("Lumvex AVIF 图像"));
    const auto lost = [&] { return AssocRegistry(w.registry, w.fs, w.shellRegistration, {}).IsAssocLost(w.app.settings().AssocMask); };
    EXPECT_FALSE(lost());
    w.registry.writeString(kUser, kClasses + ".avif", "", "Other.avif");
    EXPECT_TRUE(lost()) << "a new type is checked at start like the others";

    w.app.QueryUnload();
    // Of WEBP (bit 9), AVIF (10) and PNG (3), AssocMask keeps only PNG's 8. AssocMaskEx keeps bits
    // 9 and 10 shifted down to 1 + 2 = 3.
    EXPECT_EQ(w.ini.read(kIni, "Assoc", "AssocMask"), std::to_string(kPng)) << "what an older build can read";
    EXPECT_EQ(w.ini.read(kIni, "Assoc", "AssocMaskEx"), "3");

    w.assocDialog.answer = AssociationChoice{kPng, false, false, false};
    // The viewer's name is put back on .avif so the deselect has something to remove, and with no
    // backup behind it the value goes.
    w.registry.writeString(kUser, kClasses + ".avif", "", "Lumvex.avif");
    w.app.Run(Command::Associations);
    EXPECT_EQ(w.registry.readString(kUser, kClasses + ".webp", ""), Text("Browser.webp"));
    EXPECT_EQ(w.registry.readString(kUser, kClasses + ".avif", ""), kMissing);
    EXPECT_FALSE(w.registry.keyExists(kUser, kClasses + "Lumvex.webp"));
}

TEST(Associations, OkTakesTheBoxesAndAppliesThemCancelChangesNothing) {
    World w;
    w.start(true, false);
    w.app.settings().AlwaysOnTop = true;
    w.registry.writeString(kUser, kClasses + ".jpg", "", "OtherViewer.jpg");
    const auto before = w.registry.snapshot();
    // No answer means cancel, so registry and settings stay as they were, though the dialog still
    // opens topmost because AlwaysOnTop is on.
    w.app.Run(Command::Associations);
    EXPECT_TRUE(w.assocDialog.lastTopMost);
    EXPECT_EQ(w.registry.snapshot(), before);
    EXPECT_EQ(w.app.settings().AssocMask, 0);

    w.assocDialog.answer = AssociationChoice{kJpg | kBmp, true, true, true};
    w.registry.deny(kUser, kClasses + ".bmp");
    // An OK with .bmp denied still stores every box and applies the rest, shows one message naming
    // BMP/DIB and notifies the shell once.
    w.app.Run(Command::Associations);
    EXPECT_EQ(w.app.settings().AssocMask, kJpg | kBmp);
    EXPECT_TRUE(w.app.settings().AssocOpen && w.app.settings().AssocView && w.app.settings().CheckAssoc);
    EXPECT_EQ(w.registry.readString(kUser, kClasses + ".jpg", ""), Text("Lumvex.jpg"));
    EXPECT_EQ(w.registry.readString(kUser, kClasses + "Directory\\shell\\LumvexView", ""), Text("用 Lumvex 浏览"));
    ASSERT_EQ(w.view.messages.size(), 1u);
    EXPECT_EQ(w.view.messages[0], "无法修改以下文件类型的关联:\nBMP/DIB");
    EXPECT_EQ(w.shellRegistration.notices, 1);
}

}  // namespace
}  // namespace lumvex
