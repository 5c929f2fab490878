/*
 * Tests how a file is routed to decoders and how the browse cache keeps pictures around the
 * current entry. It uses an in-memory file system and a fake loader that logs every decoder call,
 * the order of attempts and the turn each decode was handed. Tables drive LoadImageFile, and also
 * PlanLoad, DecodePlanned and FinishLoad, which must agree with it. CacheWorld stands in for the
 * open pipeline: show sets the current entry, takes a picture through PictureForOpen and then
 * calls LoadImageCatch. The effect is read back from each entry's CachedPicture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/browse/load_policy.h"
#include "core/browse/orientation.h"
#include "fakes/fake_picture_loader.h"
#include "fakes/memory_file_system.h"
#include "../hostile/hostile_files.h"

namespace lumvex {
namespace {

using test::FakePictureLoader;
using test::MakePicture;
using test::MemoryFileSystem;
using namespace std::string_literals;

// Sample files shared by the tables; cut prefixes of kWmf and kEmf later give files whose
// signature is recognised but whose body is missing.
const std::string kPng = hostile::Png(4, 4);
const std::string kWmf = hostile::PlaceableWmf(100, 100, 96);
const std::string kEmf = hostile::Emf(1000, 1000);
// A TIFF file's first directory asking for orientation 6 (little-endian: one short entry,
// tag 0x0112, value 6).
const std::string kTurnedTiff = "II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0"s;

// The route by content, and the picture loader tried only with a file of its own formats
// whose headers fit the file: it reads out of bounds on anything else.
TEST(LoadImageFile, RouteFollowsTheKindByContent) {
    // Built with an explicit length and appended in pieces because the bytes contain zeros; a
    // constructor taking only a char pointer would stop at the first zero.
    std::string cursor("\0\0\2\0\1\0\x10\x10\0\0\1\0\x20\0\x28\0\0\0\x16\0\0\0", 22);
    cursor += std::string("\x28", 1) + std::string(39, '\0');
    // For each file: which decoders accept it, which ones the load is expected to try, whether a
    // picture comes back, and the kind LoadImageFile must leave in LastLoadKind. The m.dat row
    // with EMF bytes reaches the picture loader even though its name names no format.
    struct {
        const char* name;
        std::string bytes;
        bool gdiPlusDecodes, loaderDecodes;
        bool gdiPlusTried, loaderTried, loaded;
        ImageKind kind;
    } cases[] = {
        {"a.png", kPng, true, true, true, false, true, ImageKind::PNG},
        {"named.wmf", kPng, true, false, true, false, true, ImageKind::PNG},  // the name does not route
        {"m.wmf", kWmf, true, true, false, true, true, ImageKind::WMF},        // GDI+ never touches metafiles
        {"m.dat", kEmf, true, true, false, true, true, ImageKind::EMF},
        {"c.cur", cursor, false, true, true, true, true, ImageKind::CUR},  // fallback
        {"x.bin", "junk", false, true, true, false, false, ImageKind::Unknown},  // Unknown: GDI+ only
        {"bad.jpg", "\xFF\xD8\xFF", false, true, true, false, false, ImageKind::JPEG},
        {"gone.png", "", false, false, true, false, false, ImageKind::Unknown},
        {"signature.wmf", kWmf.substr(0, 6), false, true, false, false, false, ImageKind::WMF},
        {"cut.emf", kEmf.substr(0, 100), false, true, false, false, false, ImageKind::EMF},
        {"archive.bmp", hostile::Zip(), false, true, true, false, false, ImageKind::Unknown},
        {"photo.avif", hostile::Real(hostile::kRealAvif8, sizeof hostile::kRealAvif8), false, true, true, false,
         false, ImageKind::AVIF},
        {"cut.bmp", hostile::Bmp(3, 2), false, true, true, false, false, ImageKind::BMP},
    };
    // A fresh file system and loader per row, so call logs from one row cannot satisfy another.
    for (auto& c : cases) {
        MemoryFileSystem fs;
        FakePictureLoader loader;
        std::string path = std::string("C:\\p\\") + c.name;
        // gone.png is never added, so the file is absent; the row still expects a GDI+ attempt and
        // an Unknown kind.
        if (std::string(c.name) != "gone.png") fs.addFile(path, c.bytes);
        if (c.gdiPlusDecodes) loader.acceptGdiPlus(path);
        if (c.loaderDecodes) loader.acceptPictureLoader(path);
        ViewerState s;
        // Preset to -1 so the check below sees the kind written by this load rather than a value
        // left from construction.
        s.LastLoadKind = -1;
        PicturePtr p = LoadImageFile(s, fs, loader, path);
        EXPECT_EQ(p != nullptr, c.loaded) << c.name;
        EXPECT_EQ(!loader.gdiPlusCalls.empty(), c.gdiPlusTried) << c.name;
        EXPECT_EQ(!loader.pictureLoaderCalls.empty(), c.loaderTried) << c.name;
        // At most two attempts in all, so no decoder is called twice for the same file.
        EXPECT_LE(loader.gdiPlusCalls.size() + loader.pictureLoaderCalls.size(), 2u) << c.name;
        EXPECT_EQ(s.LastLoadKind, static_cast<int32_t>(c.kind)) << c.name;
    }
}

TEST(LoadImageFile, PhotosAreTurnedByTheirOrientationOthersAsStored) {
    // An Exif block in a JPEG, and a TIFF file, each asking for orientation 6.
    const std::string& tiff = kTurnedTiff;
    // The s suffix keeps the embedded zero bytes, which a plain literal conversion would cut off
    // at the first zero.
    const std::string exif = "Exif\0\0"s + tiff;
    std::string jpeg = "\xFF\xD8\xFF\xE1"s;
    // The APP1 length is big-endian and counts its own two bytes, hence the +2: a 32-byte Exif
    // block is written as the bytes 0 and 34.
    jpeg += char((exif.size() + 2) >> 8);
    jpeg += char((exif.size() + 2) & 0xFF);
    // The generated JPEG goes in without its first two bytes, so the result keeps the single start
    // marker written above.
    jpeg += exif + hostile::Jpeg(8, 8).substr(2);
    struct {
        const char* name;
        std::string bytes;
        // Compared with loader.lastTurn: rows carrying orientation 6 expect {1, false}, while the
        // plain JPEG and the PNG expect {0, false}.
        std::pair<int, bool> turn;
    } cases[] = {
        {"portrait.jpg", jpeg, {1, false}},
        {"scan.tif", tiff, {1, false}},
        {"plain.jpg", "\xFF\xD8\xFF\xDB\0\x04\0\0"s, {0, false}},
        // A PNG carrying the same bytes later on is still shown as stored.
        {"picture.png", kPng + jpeg, {0, false}},
    };
    // Every row is decoded by GDI+ only, so the turn checked is the one handed to GDI+.
    for (auto& c : cases) {
        MemoryFileSystem fs;
        FakePictureLoader loader;
        const std::string path = std::string("C:\\p\\") + c.name;
        fs.addFile(path, c.bytes);
        loader.acceptGdiPlus(path);
        ViewerState s;
        ASSERT_NE(LoadImageFile(s, fs, loader, path), nullptr) << c.name;
        EXPECT_EQ(loader.lastTurn, c.turn) << c.name;
    }
    // A photo GDI+ cannot decode is turned by the picture loader, on either path of a load.
    for (bool planned : {false, true}) {
        MemoryFileSystem fs;
        FakePictureLoader loader;
        const std::string path = "C:\\p\\portrait.jpg";
        fs.addFile(path, jpeg);
        loader.acceptPictureLoader(path);
        ViewerState s;
        // The plan is taken on both branches. One branch decodes through DecodePlanned and
        // FinishLoad, the other through LoadImageFile. Both must reach the picture loader exactly
        // once and hand it the same {1, false} turn GDI+ gets above.
        const LoadPlan plan = PlanLoad(s, fs, loader, path);
        const PicturePtr p = planned ? FinishLoad(loader, plan, DecodePlanned(loader, plan))
                                     : LoadImageFile(s, fs, loader, path);
        ASSERT_NE(p, nullptr) << planned;
        EXPECT_EQ(loader.pictureLoaderCalls.size(), 1u) << planned;
        EXPECT_EQ(loader.lastLoaderTurn, (std::pair{1, false})) << planned;
    }
    // TurnFor on other orientation values; 0 lies outside the 1 to 8 range and yields the no-turn
    // pair {0, false}.
    EXPECT_EQ(TurnFor(5), (OrientationTurn{1, true}));
    EXPECT_EQ(TurnFor(4), (OrientationTurn{2, true}));
    EXPECT_EQ(TurnFor(8), (OrientationTurn{3, false}));
    EXPECT_EQ(TurnFor(0), (OrientationTurn{0, false}));
}

// The engine decodes its kinds first; when it gives nothing, GDI+ and then the picture loader
// follow as for every other kind, so nothing that opened before stops opening.
TEST(LoadImageFile, EngineFirstForItsKindsThenGdiPlusThenPictureLoader) {
    using Order = std::vector<std::string>;
    // Samples for the engine-first kinds; the GIF and BMP rows below are expected to skip the
    // engine, and the WMF goes straight to the picture loader.
    const std::string jpeg = hostile::Jpeg(8, 8), tiff = hostile::Tiff(4, 4), gif = hostile::Gif(4, 4, 4, 4);
    // Per row: which of the three decoders accept the file, the attempt order loader.order must
    // record, and which decoder's picture comes back.
    struct {
        const char* name;
        std::string bytes;
        bool engine, gdiPlus, loader;
        Order tried;
        const char* madeBy;  // "" for no picture
    } cases[] = {
        {"a.jpg", jpeg, true, true, true, {"engine"}, "engine"},
        {"a.png", kPng, true, true, true, {"engine"}, "engine"},
        {"a.tif", tiff, true, true, true, {"engine"}, "engine"},
        {"damaged.jpg", jpeg, false, true, true, {"engine", "gdiplus"}, "gdiplus"},
        {"worse.jpg", jpeg, false, false, true, {"engine", "gdiplus", "loader"}, "loader"},
        {"none.png", kPng, false, false, false, {"engine", "gdiplus", "loader"}, ""},
        {"a.gif", gif, true, true, true, {"gdiplus"}, "gdiplus"},
        {"a.bmp", hostile::Bmp(4, 4), true, true, true, {"gdiplus"}, "gdiplus"},
        {"m.wmf", kWmf, true, true, true, {"loader"}, "loader"},
    };
    for (auto& c : cases) {
        // Both load paths run per row and must produce the same attempts and the same winner.
        for (bool planned : {false, true}) {
            MemoryFileSystem fs;
            FakePictureLoader loader;
            const std::string path = std::string("C:\\p\\") + c.name;
            fs.addFile(path, c.bytes);
            // Three distinct pictures, so comparing pointers further down tells which decoder
            // produced the result.
            const PicturePtr engine = MakePicture(), gdiPlus = MakePicture(), pictureLoader = MakePicture();
            if (c.engine) loader.acceptEngine(path, engine);
            if (c.gdiPlus) loader.acceptGdiPlus(path, gdiPlus);
            if (c.loader) loader.acceptPictureLoader(path, pictureLoader);
            ViewerState s;
            const LoadPlan plan = PlanLoad(s, fs, loader, path);
            const PicturePtr p = planned ? FinishLoad(loader, plan, DecodePlanned(loader, plan))
                                         : LoadImageFile(s, fs, loader, path);
            const std::string madeBy = !p ? "" : p == engine ? "engine" : p == gdiPlus ? "gdiplus" : "loader";
            EXPECT_EQ(loader.order, c.tried) << c.name << " planned " << planned;
            EXPECT_EQ(madeBy, c.madeBy) << c.name << " planned " << planned;
        }
    }
    // The kinds themselves, those the content sniffing above does not reach included.
    for (int k = 0; k <= static_cast<int>(ImageKind::SVG); ++k) {
        const auto kind = static_cast<ImageKind>(k);
        const std::set<ImageKind> engineKinds = {ImageKind::JPEG, ImageKind::PNG,  ImageKind::TIFF,
                                                 ImageKind::WebP, ImageKind::AVIF, ImageKind::SVG};
        EXPECT_EQ(EngineDecodesFirst(kind), engineKinds.count(kind) == 1) << k;
    }
}

// The engine turns a photo as GDI+ does (its own turning is not used) and decodes at full
// resolution until the viewer asks for less.
TEST(LoadImageFile, EngineDecodeIsTurnedByOrientationAtFullSize) {
    MemoryFileSystem fs;
    FakePictureLoader loader;
    fs.addFile("C:\\p\\scan.tif", kTurnedTiff);
    loader.acceptEngine("C:\\p\\scan.tif");
    ViewerState s;
    ASSERT_NE(LoadImageFile(s, fs, loader, "C:\\p\\scan.tif"), nullptr);
    // Orientation 6 gives the same {1, false} turn that GDI+ receives in the earlier test.
    EXPECT_EQ(loader.lastTurn, (std::pair{1, false}));
    // A zero width and height is the engine target this test expects when no smaller size was
    // asked for.
    EXPECT_EQ(loader.lastEngineTarget.width, 0);
    EXPECT_EQ(loader.lastEngineTarget.height, 0);
}

// A browse list of `n` entries named 0.jpg ... with a loader that decodes every one and
// remembers the order of its calls.
struct CacheWorld {
    // Entries start with no cached picture; paths run C:\p\0.jpg, C:\p\1.jpg and so on.
    explicit CacheWorld(int n) {
        for (int i = 0; i < n; ++i) s.ImageList.push_back({"C:\\p\\" + std::to_string(i) + ".jpg", nullptr});
    }
    // What the open pipeline leaves before its cache step after showing entry `i`.
    void show(int i) {
        // The order matters: CurrentPicture is set before LoadImageCatch, which may adopt it for
        // the current entry instead of decoding the file again.
        s.CurrentIndex = i;
        s.CurrentFile = s.ImageList[static_cast<size_t>(i)].Path;
        // false is the non-reload case, which the tests below show reusing a picture already
        // cached for the entry.
        s.CurrentPicture = PictureForOpen(s, false, load);
        s.ImageShown = s.CurrentPicture != nullptr;
        LoadImageCatch(s, catchLoad);
    }
    std::set<int> cached() const {
        std::set<int> out;
        for (size_t i = 0; i < s.ImageList.size(); ++i)
            if (s.ImageList[i].CachedPicture) out.insert(static_cast<int>(i));
        return out;
    }
    ViewerState s;
    std::vector<std::string> loads;
    std::set<std::string> broken;
    // Every call is logged, so tests can count decodes; paths in broken yield no picture.
    LoadFn load = [this](const std::string& path) -> PicturePtr {
        loads.push_back(path);
        return broken.count(path) ? nullptr : MakePicture();
    };
    // Ignores the stamp and forwards to load, so opens and cache decodes share one log.
    CacheLoadFn catchLoad = [this](const std::string& path, const std::optional<FileStamp>&) { return load(path); };
};

// The window is the current entry and one neighbour on each side, clipped at the ends: 8 entries
// at 4 keep {3, 4, 5}, and at 0 only {0, 1}.
TEST(LoadImageCatch, OnlyTheCurrentEntryAndItsNeighboursHoldPictures) {
    struct {
        int count, at;
        std::set<int> cached;
    } cases[] = {
        {1, 0, {0}}, {2, 1, {0, 1}}, {8, 0, {0, 1}}, {8, 7, {6, 7}}, {8, 4, {3, 4, 5}},
    };
    for (auto& c : cases) {
        CacheWorld w(c.count);
        w.show(c.at);
        EXPECT_EQ(w.cached(), c.cached) << c.count << " entries at " << c.at;
    }
}

TEST(LoadImageCatch, WalkingAndJumpingKeepsAtMostThreeAndDecodesEachFileOnce) {
    CacheWorld w(15);
    for (int i = 0; i <= 10; ++i) {
        w.show(i);
        EXPECT_LE(w.cached().size(), 3u) << i;
    }
    // Walking forward, each file was decoded exactly once: the shown one was adopted.
    EXPECT_EQ(w.loads.size(), 12u);
    std::set<std::string> distinct(w.loads.begin(), w.loads.end());
    EXPECT_EQ(distinct.size(), w.loads.size());

    // Held here so use_count afterwards shows whether the list let go of it.
    PicturePtr beforeJump9 = w.s.ImageList[9].CachedPicture;
    w.loads.clear();
    w.show(3);
    EXPECT_EQ(w.cached(), (std::set<int>{2, 3, 4}));
    EXPECT_EQ(w.loads, (std::vector<std::string>{"C:\\p\\3.jpg", "C:\\p\\2.jpg", "C:\\p\\4.jpg"}));
    EXPECT_EQ(w.s.ImageList[3].CachedPicture, w.s.CurrentPicture);  // shared, not decoded twice
    // A count of 1 means only beforeJump9 still owns the picture.
    EXPECT_EQ(beforeJump9.use_count(), 1);                            // released by the list
}

TEST(LoadImageCatch, ReloadStoresItsFreshPictureAndKeepsTheNeighbours) {
    CacheWorld w(5);
    w.show(2);
    PicturePtr cached = w.s.ImageList[2].CachedPicture, left = w.s.ImageList[1].CachedPicture;
    w.loads.clear();
    // The reload flag makes PictureForOpen decode afresh rather than reuse the cached picture.
    // LoadImageCatch must then store that new picture for the entry without decoding the
    // neighbours.
    w.s.CurrentPicture = PictureForOpen(w.s, true, w.load);  // reload decodes afresh
    LoadImageCatch(w.s, w.catchLoad);
    EXPECT_EQ(w.loads, std::vector<std::string>{"C:\\p\\2.jpg"});
    EXPECT_NE(w.s.CurrentPicture, cached);
    EXPECT_EQ(w.s.ImageList[2].CachedPicture, w.s.CurrentPicture) << "the old picture must not come back";
    EXPECT_EQ(w.s.ImageList[1].CachedPicture, left);
}

TEST(LoadImageCatch, FailedEntriesHoldNothingAndAreTriedAgain) {
    CacheWorld w(4);
    w.broken = {"C:\\p\\1.jpg", "C:\\p\\2.jpg"};
    // Entries 1 and 2 fail, so only entry 0 ends up cached and the image is not shown.
    w.show(1);  // the shown file itself fails
    EXPECT_FALSE(w.s.ImageShown);
    EXPECT_EQ(w.cached(), (std::set<int>{0}));
    w.broken.clear();
    w.loads.clear();
    // With the files readable again, a second catch retries exactly the failed entries 1 and 2 and
    // leaves entry 0 as it was.
    LoadImageCatch(w.s, w.catchLoad);
    EXPECT_EQ(w.cached(), (std::set<int>{0, 1, 2}));
    EXPECT_EQ(w.loads, (std::vector<std::string>{"C:\\p\\1.jpg", "C:\\p\\2.jpg"}));
}

TEST(LoadImageCatch, AdoptsOnlyThePictureOfTheCurrentFile) {
    CacheWorld w(3);
    w.s.CurrentIndex = 1;
    // The current file differs from the list path only in letter case and is still adopted as the
    // same file.
    w.s.CurrentFile = "c:\\P\\1.JPG";  // same file, other spelling
    w.s.CurrentPicture = MakePicture();
    w.s.ImageShown = true;
    LoadImageCatch(w.s, w.catchLoad);
    EXPECT_EQ(w.s.ImageList[1].CachedPicture, w.s.CurrentPicture);

    // Here CurrentFile names another file, so entry 1 gets its own decode instead of the shown
    // picture.
    CacheWorld stale(3);
    stale.s.CurrentIndex = 1;
    stale.s.CurrentFile = "C:\\p\\elsewhere.jpg";
    stale.s.CurrentPicture = MakePicture();
    stale.s.ImageShown = true;
    LoadImageCatch(stale.s, stale.catchLoad);
    EXPECT_NE(stale.s.ImageList[1].CachedPicture, stale.s.CurrentPicture);
    EXPECT_NE(stale.s.ImageList[1].CachedPicture, nullptr);
}

TEST(LoadImageCatch, EachDecodeIsHandedTheStampOfItsOwnFileAndKeepsIt) {
    CacheWorld w(5);
    std::map<std::string, FileStamp> stamps;
    // Each file gets its own stamp, so a mix-up between files shows in the comparisons below.
    for (uint64_t i = 0; i < 5; ++i) stamps[w.s.ImageList[i].Path] = {100 + i, i};
    const StampFn stamp = [&](const std::string& path) -> std::optional<FileStamp> { return stamps.at(path); };
    std::vector<std::pair<std::string, std::optional<FileStamp>>> handed;
    const CacheLoadFn load = [&](const std::string& path, const std::optional<FileStamp>& taken) {
        handed.emplace_back(path, taken);
        return MakePicture();
    };
    w.s.CurrentIndex = 2;
    w.s.CurrentFile = w.s.ImageList[2].Path;
    // No current picture is set, so all three window entries 1 to 3 are decoded.
    LoadImageCatch(w.s, load, PathEquals, stamp);
    ASSERT_EQ(handed.size(), 3u);
    for (auto& [path, taken] : handed) EXPECT_EQ(taken, stamps.at(path)) << path;
    for (size_t i = 1; i <= 3; ++i) EXPECT_EQ(w.s.ImageList[i].CachedStamp, stamps.at(w.s.ImageList[i].Path)) << i;
    // A neighbour's file rewritten since: decoded again, and handed its new stamp.
    stamps[w.s.ImageList[3].Path].size = 999;
    handed.clear();
    LoadImageCatch(w.s, load, PathEquals, stamp);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].first, w.s.ImageList[3].Path);
    EXPECT_EQ(handed[0].second, stamps.at(w.s.ImageList[3].Path));
    EXPECT_EQ(w.s.ImageList[3].CachedStamp, handed[0].second);
}

TEST(LoadImageCatch, ListChangedByADecodeIsNotWrittenPast) {
    CacheWorld w(6);
    w.s.CurrentIndex = 2;
    int calls = 0;
    CacheLoadFn shrinking = [&](const std::string&, const std::optional<FileStamp>&) -> PicturePtr {
        if (++calls == 1) {
            // The list shrinks inside the first decode; the catch must notice and not store into
            // entries that no longer exist.
            w.s.ImageList.resize(1);  // what a nested open could leave behind
        }
        return MakePicture();
    };
    LoadImageCatch(w.s, shrinking);
    ASSERT_EQ(w.s.ImageList.size(), 1u);  // the decode was for an entry no longer there
    EXPECT_EQ(w.s.ImageList[0].CachedPicture, nullptr);

    CacheWorld inconsistent(3);
    // An index past the end of a 3-entry list: nothing is cached, and PictureForOpen returns null
    // without calling load, which here is a null function.
    inconsistent.s.CurrentIndex = 9;
    LoadImageCatch(inconsistent.s, inconsistent.catchLoad);
    EXPECT_TRUE(inconsistent.cached().empty());
    EXPECT_EQ(PictureForOpen(inconsistent.s, false, nullptr), nullptr);
}

}  // namespace
}  // namespace lumvex
