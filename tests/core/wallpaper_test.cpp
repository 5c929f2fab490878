/*
 * Exercises the wallpaper commands against a file system, a registry and a desktop taken from the
 * test fakes. A World shows one file with a picture. Run or SetFromRaster then decides from the
 * file's content whether the shown bitmap can be handed over where it lies, or whether pixels must
 * first be written to WallPaper.bmp in the data folder. The tests check the order of the steps:
 * bitmap file, then the Desktop registry values, then the system call. They also check what is put
 * back when a step fails: the earlier bitmap, the old registry values in their own types, and no
 * file left over.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/app/command.h"
#include "core/commands/wallpaper.h"
#include "core/image/bmp_writer.h"
#include "fakes/viewer_world.h"

namespace lumvex {
namespace {

using test::FakePicture;

// This per-user key holds the TileWallpaper and WallpaperStyle values the commands set.
const std::string kDesktop = "Control Panel\\Desktop";
const std::string kDataFolder = "C:\\Users\\me\\AppData\\Roaming\\Lumvex";
const std::string kBitmap = kDataFolder + "\\WallPaper.bmp";
// The earlier bitmap is set aside here while a new one is handed over, and every test expects it
// gone afterwards.
const std::string kKept = kDataFolder + "\\WallPaper.bak";
const std::string kBmpBytes = "BM6 a tiny bitmap";
// The viewer does not take this content as a bitmap, whatever the file is called.
const std::string kPngBytes = "\x89PNG\r\n\x1a\n....";

// The whole registry as text, for comparing it before and after a command.
std::string Dump(const test::FakeRegistry& registry) {
    std::string out;
    for (const auto& [key, values] : registry.snapshot()) {
        out += key + "\n";
        for (const auto& [name, v] : values)
            out += "  " + name + "=" + std::to_string(int(v.state)) + "/" + std::to_string(int(v.kind)) + ":" + v.text + "\n";
    }
    return out;
}

// The second pixel has zero alpha, so its colour in a converted bitmap depends on the background
// it is flattened onto.
Raster TwoPixels(uint32_t a = 0xFF102030, uint32_t b = 0x00FFFFFF) { return {2, 1, {a, b}}; }

// A viewer showing `file`, whose picture gives `pixels`.
struct World : test::ViewerWorld {
    explicit World(const std::string& file, const std::string& bytes, Raster pixels = TwoPixels()) {
        fs.addFile(file, bytes);
        auto pic = std::make_shared<FakePicture>(2646, 2646);
        pic->raster = std::move(pixels);
        // The commands act only when ImageShown is true, which NothingShownNothingSet turns off.
        st.CurrentFile = file;
        st.CurrentPicture = pic;
        st.ImageShown = true;
    }
    std::string value(const char* name) const {
        RegistryRead r = registry.readString(RegistryRoot::CurrentUser, kDesktop, name);
        // A value that is missing or not text reads as its state number in angle brackets, so a
        // removed value reads as "<0>" in these tests.
        return r.state == RegistryRead::State::Text ? r.text : "<" + std::to_string(int(r.state)) + ">";
    }
};

struct StyleCase {
    Command command;
    WallpaperStyle style;
    // These are the TileWallpaper and WallpaperStyle strings expected for the style.
    const char* tile;
    const char* wallpaperStyle;
};
// Center writes 0/0, Tile 1/0 and Stretch 0/2 as tile/style.
const StyleCase kStyles[] = {
    {Command::WallpaperCenter, WallpaperStyle::Center, "0", "0"},
    {Command::WallpaperTile, WallpaperStyle::Tile, "1", "0"},
    {Command::WallpaperStretch, WallpaperStyle::Stretch, "0", "2"},
};

TEST(Wallpaper, ABitmapFileIsUsedWhereItLiesWithTheStyleValues) {
    for (const StyleCase& c : kStyles) {
        World w("C:\\pics\\a.bmp", kBmpBytes);
        w.app.Run(c.command);
        // A file whose content is a bitmap goes to the system at its own path.
        EXPECT_EQ(w.desktop.paths, std::vector<std::string>{"C:\\pics\\a.bmp"});
        EXPECT_EQ(w.value("TileWallpaper"), c.tile);
        EXPECT_EQ(w.value("WallpaperStyle"), c.wallpaperStyle);
        EXPECT_FALSE(w.fs.isFile(kBitmap)) << "no copy of a bitmap";
        EXPECT_TRUE(w.view.messages.empty());
    }
}

TEST(Wallpaper, TheKindIsDecidedByContentNotByName) {
    // The name ends in .jpg but the content is a bitmap, so the file is used where it lies.
    World bmpNamedJpg("C:\\pics\\really-a-bitmap.jpg", kBmpBytes);
    bmpNamedJpg.app.Run(Command::WallpaperCenter);
    EXPECT_EQ(bmpNamedJpg.desktop.paths, std::vector<std::string>{"C:\\pics\\really-a-bitmap.jpg"});

    // The name ends in .bmp but the content is not a bitmap, so it is converted to the data-folder
    // bitmap.
    World pngNamedBmp("C:\\pics\\really-a-png.bmp", kPngBytes);
    pngNamedBmp.app.Run(Command::WallpaperCenter);
    EXPECT_EQ(pngNamedBmp.desktop.paths, std::vector<std::string>{kBitmap});
}

TEST(Wallpaper, OtherKindsAreConvertedFirstThenTheRegistryThenTheSystem) {
    for (const StyleCase& c : kStyles) {
        World w("C:\\pics\\a.png", kPngBytes);
        w.app.settings().BackColor = 2;  // white: the transparent pixel is flattened onto it
        std::string fileSeen, tileSeen, styleSeen;
        // The callback runs at the moment the system is told, so it records what the file and the
        // registry hold then. This proves both were written before the call.
        w.desktop.onSet = [&](const std::string& path) {
            fileSeen = w.fs.bytesOf(path);
            tileSeen = w.value("TileWallpaper");
            styleSeen = w.value("WallpaperStyle");
        };
        w.app.Run(c.command);
        // The pixels are flattened onto white, the background for BackColor 2.
        const std::vector<uint8_t> expected = EncodeBmp24(TwoPixels(), 0xFFFFFF);
        EXPECT_EQ(w.desktop.paths, std::vector<std::string>{kBitmap});
        EXPECT_EQ(fileSeen, std::string(expected.begin(), expected.end())) << "written before the system is told";
        EXPECT_EQ(tileSeen, c.tile);
        EXPECT_EQ(styleSeen, c.wallpaperStyle);
        EXPECT_TRUE(w.view.messages.empty());
        // Conversion leaves the source file's bytes unchanged.
        EXPECT_TRUE(w.fs.bytesOf("C:\\pics\\a.png") == kPngBytes);
    }
}

TEST(Wallpaper, EachConversionReplacesThePreviousBitmap) {
    World w("C:\\pics\\a.png", kPngBytes, TwoPixels(0xFF0000FF, 0xFF0000FF));
    w.app.Run(Command::WallpaperCenter);
    const std::string first = w.fs.bytesOf(kBitmap);
    auto second = std::make_shared<FakePicture>(2646, 2646);
    second->raster = TwoPixels(0xFFFF0000, 0xFFFF0000);
    w.st.CurrentPicture = second;
    w.app.Run(Command::WallpaperTile);
    EXPECT_NE(w.fs.bytesOf(kBitmap), first);
    // With no BackColor set, the background is 0x808080.
    const std::vector<uint8_t> expected = EncodeBmp24(second->raster, 0x808080);
    EXPECT_EQ(w.fs.bytesOf(kBitmap), std::string(expected.begin(), expected.end()));
    // The same path is handed over twice, and only its content changed.
    EXPECT_EQ(w.desktop.paths, (std::vector<std::string>{kBitmap, kBitmap}));
}

TEST(Wallpaper, ABitmapThatCannotBeWrittenStopsBeforeRegistryAndSystem) {
    struct Case {
        const char* why;
        std::function<void(World&)> arrange;
    };
    // Each case breaks one step before the system call: the write, the data-folder path, the
    // pixels, the picture itself, or copying the earlier bitmap aside.
    const Case cases[] = {
        {"the write fails", [](World& w) { w.fs.failWrite = true; }},
        {"the data folder is unknown", [](World& w) { w.fs.appData.clear(); }},
        {"the picture gives no pixels",
         [](World& w) { w.st.CurrentPicture = std::make_shared<FakePicture>(2646, 2646); }},
        {"no picture at all", [](World& w) { w.st.CurrentPicture = nullptr; }},
        {"the earlier bitmap cannot be kept aside", [](World& w) { w.fileOps.failCopy = true; }},
    };
    for (const Case& c : cases) {
        World w("C:\\pics\\a.png", kPngBytes);
        // An earlier bitmap and registry value are seeded so the test can see both stay untouched.
        w.fs.addFile(kBitmap, "EARLIER");
        w.registry.writeString(RegistryRoot::CurrentUser, kDesktop, "TileWallpaper", "1");
        c.arrange(w);
        const std::string registryBefore = Dump(w.registry);
        w.app.Run(Command::WallpaperStretch);
        // Every one of these failures gives the same single warning.
        EXPECT_EQ(w.view.messages, std::vector<std::string>{"无法创建文件"}) << c.why;
        EXPECT_EQ(w.view.messageIcons, std::vector<MessageIcon>{MessageIcon::Warning}) << c.why;
        EXPECT_TRUE(w.desktop.paths.empty()) << c.why << ": the system must not get an older bitmap";
        EXPECT_EQ(Dump(w.registry), registryBefore) << c.why;
        EXPECT_EQ(w.fs.bytesOf(kBitmap), "EARLIER") << c.why;
        // With an empty data folder the bitmap path would reduce to these forms, and neither may
        // be created.
        EXPECT_FALSE(w.fs.isFile("\\WallPaper.bmp")) << c.why;
        EXPECT_FALSE(w.fs.isFile("C:\\WallPaper.bmp")) << c.why;
        EXPECT_FALSE(w.fs.isFile(kKept)) << c.why;
    }
}

TEST(Wallpaper, ARefusingSystemGetsTheOldValuesBack) {
    // Values that were there come back as they were, in their own type; values that were not
    // are removed.
    World had("C:\\pics\\a.bmp", kBmpBytes);
    had.registry.writeString(RegistryRoot::CurrentUser, kDesktop, "TileWallpaper", "1");
    // This expandable-string value has to come back as expandable, not as plain text.
    had.registry.writeString(RegistryRoot::CurrentUser, kDesktop, "WallpaperStyle", "10", RegistryTextKind::Expandable);
    had.registry.writeString(RegistryRoot::CurrentUser, kDesktop, "Wallpaper", "C:\\old.bmp");
    const std::string before = Dump(had.registry);
    // The system refuses after the registry was written, so the old values have to be put back.
    had.desktop.refuse = true;
    had.app.Run(Command::WallpaperStretch);
    EXPECT_EQ(had.desktop.paths.size(), 1u);
    EXPECT_EQ(Dump(had.registry), before);
    EXPECT_EQ(had.view.messages, std::vector<std::string>{"设置墙纸失败"});

    World none("C:\\pics\\a.bmp", kBmpBytes);
    none.desktop.refuse = true;
    none.app.Run(Command::WallpaperTile);
    // Values that did not exist before are deleted, not left empty.
    EXPECT_EQ(none.value("TileWallpaper"), "<0>");
    EXPECT_EQ(none.value("WallpaperStyle"), "<0>");
    EXPECT_EQ(none.view.messages, std::vector<std::string>{"设置墙纸失败"});
}

TEST(Wallpaper, TheEarlierBitmapStaysUntilTheSystemTakesTheNewOne) {
    // The desktop may be showing the earlier WallPaper.bmp: a refusal puts it back as it
    // was, and without an earlier one the new bitmap goes again.
    struct Case {
        const char* why;
        bool hadEarlier;
        bool refuse;
        std::optional<std::string> after;  // none: no bitmap
    };
    // This is the bitmap the conversion writes, on the default background.
    const std::vector<uint8_t> fresh = EncodeBmp24(TwoPixels(), 0x808080);
    const std::string freshText(fresh.begin(), fresh.end());
    const Case cases[] = {
        {"refused, an earlier bitmap", true, true, "EARLIER"},
        {"refused, none before", false, true, std::nullopt},
        {"taken, an earlier bitmap", true, false, freshText},
        {"taken, none before", false, false, freshText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        World w("C:\\pics\\a.png", kPngBytes);
        if (c.hadEarlier) w.fs.addFile(kBitmap, "EARLIER");
        std::string handed;
        w.desktop.onSet = [&](const std::string& path) { handed = w.fs.bytesOf(path); };
        w.desktop.refuse = c.refuse;
        w.app.Run(Command::WallpaperCenter);
        // In every case the system reads the new bitmap first; only then is the earlier one
        // restored or the new one removed.
        EXPECT_EQ(handed, freshText) << "the system reads the new bitmap";
        // After a refusal with no earlier bitmap the new file is deleted; otherwise the file holds
        // the earlier or the new content, as the case says.
        EXPECT_EQ(w.fs.isFile(kBitmap), c.after.has_value());
        EXPECT_EQ(w.fs.bytesOf(kBitmap), c.after.value_or(""));
        EXPECT_FALSE(w.fs.isFile(kKept)) << "nothing left beside it";
        EXPECT_EQ(w.view.messages, c.refuse ? std::vector<std::string>{"设置墙纸失败"} : std::vector<std::string>{});
    }
}

TEST(Wallpaper, ARegistryThatRefusesTheStyleStillSetsThePicture) {
    World w("C:\\pics\\a.bmp", kBmpBytes);
    // Denying the Desktop key makes the style writes fail, yet the picture is still set and no
    // message is shown.
    w.registry.deny(RegistryRoot::CurrentUser, kDesktop);
    w.app.Run(Command::WallpaperTile);
    EXPECT_EQ(w.desktop.wallpaper, "C:\\pics\\a.bmp");
    EXPECT_TRUE(w.view.messages.empty());

    World refused("C:\\pics\\a.bmp", kBmpBytes);
    refused.registry.deny(RegistryRoot::CurrentUser, kDesktop);
    // The refusal message comes from the system call, even when the registry could not be written.
    refused.desktop.refuse = true;
    refused.app.Run(Command::WallpaperTile);
    EXPECT_EQ(refused.view.messages, std::vector<std::string>{"设置墙纸失败"});
}

TEST(Wallpaper, GivenPixelsAreWrittenToTheBitmapAndSet) {
    World w("C:\\pics\\a.bmp", kBmpBytes);
    const Raster selection{1, 2, {0xFF00FF00, 0xFF0000FF}};
    // SetFromRaster writes its pixels to the data-folder bitmap, even though the shown file is
    // itself a bitmap.
    w.wallpaper().SetFromRaster(selection, WallpaperStyle::Tile);
    const std::vector<uint8_t> expected = EncodeBmp24(selection, 0x808080);
    EXPECT_EQ(w.fs.bytesOf(kBitmap), std::string(expected.begin(), expected.end()));
    EXPECT_EQ(w.desktop.paths, std::vector<std::string>{kBitmap}) << "the bitmap, not the shown BMP file";
    EXPECT_EQ(w.value("TileWallpaper"), "1");
    EXPECT_EQ(w.value("WallpaperStyle"), "0");

    World failing("C:\\pics\\a.bmp", kBmpBytes);
    failing.fs.failWrite = true;
    // A failed write here gives the same warning and no system call.
    failing.wallpaper().SetFromRaster(selection, WallpaperStyle::Center);
    EXPECT_EQ(failing.view.messages, std::vector<std::string>{"无法创建文件"});
    EXPECT_TRUE(failing.desktop.paths.empty());
}

TEST(Wallpaper, NothingShownNothingSet) {
    World w("C:\\pics\\a.bmp", kBmpBytes);
    // With no image shown, the command does nothing, not even a registry write.
    w.st.ImageShown = false;
    w.app.Run(Command::WallpaperCenter);
    EXPECT_TRUE(w.desktop.paths.empty());
    EXPECT_EQ(w.registry.writes, 0);
}

}  // namespace
}  // namespace lumvex
