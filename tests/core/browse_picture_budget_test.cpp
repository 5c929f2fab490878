// Pictures whose headers claim more than memory holds never reach a decoder, and the
// viewer shows them as it shows any file it cannot read, then browses on.
#include <gtest/gtest.h>

#include "../hostile/hostile_files.h"
#include "core/browse/load_policy.h"
#include "core/browse/picture_budget.h"
#include "fakes/viewer_world.h"

namespace lumvex {
namespace {

constexpr uint64_t GiB = uint64_t{1} << 30;

TEST(PictureBudget, OnePictureGetsAnEighthOfMemoryAndStaysBelowTheLargestBitmap) {
    // 24 GiB: GDI's 2 GiB bitmap is the tighter bound, 536,870,911 pixels.
    EXPECT_EQ(PictureLimitFor(24 * GiB).maxPixels, 536870911u);
    EXPECT_EQ(PictureLimitFor(0).maxPixels, 536870911u) << "memory unknown";
    // 2 GiB: an eighth is 256 MiB, 64 Mi pixels at four bytes.
    EXPECT_EQ(PictureLimitFor(2 * GiB).maxPixels, 64u << 20);
    EXPECT_EQ(PictureLimitFor(2 * GiB).maxAllFramePixels, 256u << 20);

    const PictureLimit limit = PictureLimitFor(24 * GiB);
    HeaderClaim c;
    c.width = 23170;  // 23170^2 = 536,848,900: just fits
    c.height = 23170;
    EXPECT_TRUE(ClaimFits(c, limit));
    c.width = 23171;
    c.height = 23171;
    EXPECT_FALSE(ClaimFits(c, limit));
    c.width = c.height = uint64_t{1} << 32;  // saturates, never wraps to a small product
    EXPECT_FALSE(ClaimFits(c, limit));
    EXPECT_TRUE(ClaimFits(HeaderClaim{}, limit)) << "no claim: left to the decoders";
}

TEST(PictureBudget, EveryOversizedHeaderIsRefusedBeforeAnyDecoderWhateverItsName) {
    for (uint64_t memory : {uint64_t{0}, 4 * GiB, 24 * GiB, 1024 * GiB}) {
        for (const hostile::Case& k : hostile::Oversized()) {
            test::MemoryFileSystem fs;
            test::FakePictureLoader loader;
            ViewerState st;
            const std::string path = "C:\\h\\" + k.name;
            fs.addFile(path, k.bytes);
            loader.acceptGdiPlus(path);
            loader.acceptPictureLoader(path);
            loader.memory = memory;
            EXPECT_EQ(LoadImageFile(st, fs, loader, path), nullptr) << k.name << " with " << memory;
            EXPECT_TRUE(loader.gdiPlusCalls.empty()) << k.name;
            EXPECT_TRUE(loader.pictureLoaderCalls.empty()) << k.name;
        }
    }
    // The same kinds at sane sizes go on to the decoders.
    test::MemoryFileSystem fs;
    test::FakePictureLoader loader;
    loader.memory = 2 * GiB;
    ViewerState st;
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"a.png", hostile::Png(8000, 8000)},
             {"b.jpg", hostile::Jpeg(8000, 6000)},
             {"c.gif", hostile::Gif(4000, 4000, 4000, 4000, 4)},
             {"d.emf", hostile::Emf(25400, 25400)},
             {"e.webp", hostile::WebpCanvas(8000, 6000)},
             {"f.avif", hostile::IsoPicture("avif", 8000, 6000)},
             {"g.svg", hostile::SvgWith("width=\"80in\" height=\"60in\"")}}) {
        fs.addFile("C:\\ok\\" + name, bytes);
        loader.acceptGdiPlus("C:\\ok\\" + name);
        loader.acceptPictureLoader("C:\\ok\\" + name);
        EXPECT_NE(LoadImageFile(st, fs, loader, "C:\\ok\\" + name), nullptr) << name;
    }
}

struct World : test::ViewerWorld {
    World() {
        view.client = {784, 491};
        app.Initialize({15, 15});
        app.Load("");
        loader.memory = 24 * GiB;
    }
    bool open(const std::string& path) { return endWait(browsing().ShellOpenImage({.path = path})); }
};

TEST(PictureBudget, AnOversizedFileShowsTheFailureDisplayAndBrowsingGoesOn) {
    World w;
    w.fs.addFile("C:\\p\\a.png", hostile::Png(64, 32));
    w.fs.addFile("C:\\p\\b.png", hostile::Png(65535, 65535));
    w.fs.addFile("C:\\p\\c.gif", hostile::Gif(65535, 65535, 65535, 65535));
    w.fs.addFile("C:\\p\\d.png", hostile::Png(40, 30));
    for (const char* f : {"C:\\p\\a.png", "C:\\p\\b.png", "C:\\p\\c.gif", "C:\\p\\d.png"}) w.loader.acceptGdiPlus(f);
    w.loader.gdiPlus[FoldCase("C:\\p\\a.png")] = test::MakePicture(64, 32);
    w.loader.gdiPlus[FoldCase("C:\\p\\d.png")] = test::MakePicture(40, 30);

    EXPECT_FALSE(w.open("C:\\p\\b.png"));
    EXPECT_EQ(w.view.title, "Lumvex - b.png");
    EXPECT_EQ(w.view.panels[0], "2/4");
    EXPECT_EQ(w.view.panels[1], "");
    EXPECT_EQ(w.view.panels[2], "");
    EXPECT_EQ(w.view.panels[5], "文件无效");
    EXPECT_FALSE(w.view.imageBoxVisible);
    EXPECT_FALSE(w.st.ImageShown);

    w.browsing().ChangeImage(true);
    w.endWait();  // the GIF: refused as well, the control never loads it
    EXPECT_EQ(w.view.panels[0], "3/4");
    EXPECT_EQ(w.view.panels[5], "文件无效");
    EXPECT_FALSE(w.gif.visible());

    w.browsing().ChangeImage(true);
    w.endWait();
    EXPECT_EQ(w.view.panels[0], "4/4");
    EXPECT_EQ(w.view.panels[2], "40x30 PNG");
    EXPECT_TRUE(w.st.ImageShown);

    w.browsing().ChangeImage(false);
    w.endWait();
    w.browsing().ChangeImage(false);
    w.endWait();
    w.browsing().ChangeImage(false);
    w.endWait();
    EXPECT_EQ(w.view.panels[0], "1/4");
    EXPECT_EQ(w.view.panels[2], "64x32 PNG");
    w.browsing().Reload();
    EXPECT_EQ(w.view.panels[2], "64x32 PNG");
    // Neither refused file was ever handed to a decoder, by the open or by the cache.
    for (const std::string& p : w.loader.gdiPlusCalls) EXPECT_TRUE(p == "C:\\p\\a.png" || p == "C:\\p\\d.png") << p;
    EXPECT_TRUE(w.loader.pictureLoaderCalls.empty());
}

}  // namespace
}  // namespace lumvex
