/*
 * Checks the open pipeline end to end over fake ports: each test builds a World, registers files
 * in the fake file system together with the pictures the fake loader returns for them, and opens
 * paths through the browsing layer. Assertions then read what the fake view recorded: title,
 * panels, image box, cursor, the GIF control and the list and cache in the viewer state. Tests
 * that inspect neighbour caching call settle() first so that pending neighbour decodes finish and
 * are adopted. Tests that set onPendingEvents run code, such as another open or a zoom, at the
 * moment an open lets events run.
 */
#include <gtest/gtest.h>

#include "../hostile/hostile_files.h"
#include "core/app/viewer_app.h"
#include "fakes/viewer_world.h"

namespace lumvex {
namespace {


// Each constant starts with its format's well-known signature and is padded with '0' characters;
// kJpeg and kGif come to 16 bytes, the size the panel later reports for a file written from kJpeg.
const std::string kPng = "\x89PNG\r\n\x1a\n0000000000000000";
const std::string kJpeg = "\xff\xd8\xff\xe0" "000000000000";
const std::string kGif = "GIF89a0000000000";

// Every test starts from the same window size and an app that is initialised and loaded before any
// file is registered.
struct World : test::ViewerWorld {

    World() {
        view.client = {784, 491};  // a 800 x 550 window at 96 dpi: the viewing area is 784 x 444
        app.Initialize({15, 15});
        app.Load("");
    }
    // A decodable picture file of w x h pixels.
    void image(const std::string& path, int32_t w, int32_t h, const std::string& bytes = kPng) {
        // The bytes only decide the size on disk and how the kind is named; the pixel size comes
        // from the picture the loader hands back for this path.
        fs.addFile(path, bytes);
        loader.acceptGdiPlus(path, MakePicture(w, h));
    }
    // The flags follow the callers: restart for a reload, noCache for a random slideshow step,
    // change for a step within the list; failures give false, as the failure test expects.
    bool open(const std::string& path, bool restart = false, bool noCache = false, bool change = false) {
        return endWait(
            browsing().ShellOpenImage({.path = path, .RestartLoad = restart, .NoCache = noCache, .bChangeOpen = change}));
    }
    // The current entry shares the shown picture, so it counts here alongside any decoded
    // neighbours.
    int cached() const {
        int n = 0;
        for (auto& e : st.ImageList) n += e.CachedPicture != nullptr;
        return n;
    }
    // With handle false the picture has no handle, which the failure test expects to be refused
    // like an undecodable file.
    static PicturePtr MakePicture(int32_t w, int32_t h, bool handle = true) { return test::MakePicture(w, h, handle); }
};

// The kinds a decoding engine reads are listed with the folder and named in the size panel
// once a picture comes back; an SVG only by its name and content.
TEST(OpenPipeline, WebpAvifSvgAndBigEndianTiffAreListedAndNamed) {
    World w;
    const struct {
        const char* path;
        std::string bytes;
        int32_t w, h;
        const char* panel;
    } files[] = {
        {"C:\\n\\a.webp", hostile::Real(hostile::kRealWebp24, sizeof hostile::kRealWebp24), 24, 24, "24x24 WEBP"},
        {"C:\\n\\b.avif", hostile::Real(hostile::kRealAvif8, sizeof hostile::kRealAvif8), 8, 8, "8x8 AVIF"},
        {"C:\\n\\c.svg", hostile::Svg(), 40, 20, "40x20 SVG"},
        {"C:\\n\\d.tif", hostile::Tiff(30, 20, true), 30, 20, "30x20 TIFF"},
        {"C:\\n\\e.jpg", hostile::Svg(), 40, 20, "40x20 Unknown"},  // SVG text under another name
    };
    // e.jpg is listed by its extension even though its bytes are SVG text, which is why the folder
    // shows five entries.
    for (const auto& f : files) w.image(f.path, f.w, f.h, f.bytes);
    ASSERT_TRUE(w.open("C:\\n"));
    EXPECT_EQ(w.view.panels[0], "1/5");
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(w.open(files[i].path));
        EXPECT_EQ(w.view.panels[2], files[i].panel) << files[i].path;
    }
}

TEST(OpenPipeline, OpensAFileOfAFolderAndFillsTitleAndPanels) {
    World w;
    w.image("C:\\pics\\a.png", 10, 10);
    w.image("C:\\pics\\B.jpg", 4000, 3000, kJpeg);
    // Registered without a decodable picture and with an extension outside the picture kinds, it
    // stays out of the list.
    w.image("C:\\pics\\c.png", 10, 10);
    w.fs.addFile("C:\\pics\\notes.txt", "hello");
    w.clock.step = 125;  // every reading advances the clock
    // The spelling differs in case from the stored B.jpg; the title and path panel keep the
    // spelling passed in.
    ASSERT_TRUE(w.open("C:\\pics\\b.jpg"));
    EXPECT_EQ(w.st.ImageList.size(), 3u);
    // Index 1 because the folder lists a.png, B.jpg, c.png in that order.
    EXPECT_EQ(w.st.CurrentIndex, 1);
    EXPECT_EQ(w.view.title, "Lumvex - b.jpg");
    EXPECT_EQ(w.view.panels[0], "2/3");
    EXPECT_EQ(w.view.panels[1], "100%");
    EXPECT_EQ(w.view.panels[2], "4000x3000 JPEG");
    EXPECT_EQ(w.view.panels[5], "载入于0.12 秒");  // 125 ms: 0.125 rounds to even
    // kJpeg is 16 bytes long.
    EXPECT_EQ(w.view.panels[3], "16 字节");
    EXPECT_EQ(w.view.panels[4], "   C:\\pics\\b.jpg");
    EXPECT_EQ(w.view.iconPath, "C:\\pics\\b.jpg");
    EXPECT_TRUE(w.st.ImageShown);
    EXPECT_TRUE(w.view.imageBoxVisible);
    // Actual size: the picture itself is the box's background, centred (negative offsets).
    EXPECT_EQ(w.view.boxPicture, w.st.CurrentPicture);
    // Worked numbers: (784 - 4000) / 2 = -1608 and (444 - 3000) / 2 = -1278, so the box overhangs
    // the viewing area on every side.
    EXPECT_EQ(w.view.imageBox, (PixelRect{(784 - 4000) / 2, (444 - 3000) / 2, 4000, 3000}));
    EXPECT_EQ(w.view.cursor, ImageCursor::Move);
    // The current entry shares the shown picture; its neighbours are decoded.
    w.settle();
    EXPECT_EQ(w.st.ImageList[1].CachedPicture, w.st.CurrentPicture);
    // Three pictures: the current entry and its two neighbours, which here are the whole list.
    EXPECT_EQ(w.cached(), 3);
}

TEST(OpenPipeline, FitModeShrinksNeverEnlargesAndZoomStepsFromTheFit) {
    World w;
    w.imageView().SelectZoomType(1);
    w.image("C:\\p\\wide.png", 4000, 1000);
    w.image("C:\\p\\small.png", 100, 50);
    ASSERT_TRUE(w.open("C:\\p\\wide.png"));
    // 784 / 4000 = 0.196 scales the height to 196, and (444 - 196) / 2 = 124 centres it
    // vertically.
    EXPECT_EQ(w.view.imageBox, (PixelRect{0, 124, 784, 196}));
    // The fit scale 0.196 is shown as 19%, not rounded up to 20%.
    EXPECT_EQ(w.view.panels[1], "19%");
    EXPECT_EQ(w.imageView().ZoomStep(), -5);
    EXPECT_EQ(w.view.stretched, w.st.CurrentPicture);
    EXPECT_EQ(w.view.preview, nullptr) << "the preview is gone once the drawing is done";
    EXPECT_EQ(w.view.boxPicture, nullptr) << "a fitted display keeps only its own bitmap";
    w.imageView().ResizeImage(true);
    // One enlarge step from the fit lands on 20%, and two shrink steps from there reach 10%.
    EXPECT_EQ(w.view.panels[1], "20%");
    w.imageView().ResizeImage(false);
    w.imageView().ResizeImage(false);
    EXPECT_EQ(w.view.panels[1], "10%");
    // At 10% the picture is 400 x 100, centred at (784 - 400) / 2 = 192 and (444 - 100) / 2 = 172.
    EXPECT_EQ(w.view.imageBox, (PixelRect{192, 172, 400, 100}));

    ASSERT_TRUE(w.open("C:\\p\\small.png"));
    // The 100 x 50 picture keeps its size in fit mode, centred at (784 - 100) / 2 = 342 and (444 -
    // 50) / 2 = 197.
    EXPECT_EQ(w.view.imageBox, (PixelRect{342, 197, 100, 50}));
    EXPECT_EQ(w.view.panels[1], "100%");
}

TEST(OpenPipeline, ZoomSequenceAndScreenCap) {
    World w;
    w.view.screen = {1920, 1080};
    w.image("C:\\p\\a.png", 1000, 500);
    ASSERT_TRUE(w.open("C:\\p\\a.png"));
    std::vector<std::string> seen;
    for (int i = 0; i < 7; ++i) {
        w.imageView().ResizeImage(true);
        seen.push_back(w.view.panels[1]);
    }
    // The steps stop at 576%: 1000 x 5.76 = 5760, which is three times the 1920-pixel screen width
    // set above.
    EXPECT_EQ(seen, (std::vector<std::string>{"150%", "200%", "300%", "500%", "576%", "576%", "576%"}));
    EXPECT_EQ(w.view.imageBox.width, 5760);
    w.imageView().ResizeImage(false);
    // A single shrink from the capped size returns to the last regular step.
    EXPECT_EQ(w.view.panels[1], "500%");
    // Choosing a mode repaints from step 0.
    w.app.OnCommand(MenuId::ZoomActual);
    EXPECT_EQ(w.view.panels[1], "100%");
    EXPECT_EQ(w.imageView().ZoomStep(), 0);
}

TEST(OpenPipeline, FailureDisplayKeepsTheFileInTheList) {
    World w;
    w.image("C:\\p\\a.png", 10, 10);
    w.fs.addFile("C:\\p\\broken.png", "junk");
    w.image("C:\\p\\zero.png", 10, 0);  // a picture of no height: nothing to divide by
    w.image("C:\\p\\nohandle.png", 10, 10);
    // This overrides the picture registered on the line above with one that has no handle.
    w.loader.acceptGdiPlus("C:\\p\\nohandle.png", test::MakePicture(10, 10, false));
    ASSERT_TRUE(w.open("C:\\p\\a.png"));
    // gone.png was never added to the file system, so it cannot be read at all.
    for (const char* bad : {"C:\\p\\broken.png", "C:\\p\\zero.png", "C:\\p\\nohandle.png", "C:\\p\\gone.png"}) {
        EXPECT_FALSE(w.open(bad)) << bad;
        EXPECT_EQ(w.view.panels[5], "文件无效") << bad;
        EXPECT_EQ(w.view.panels[1], "") << bad;
        EXPECT_EQ(w.view.panels[2], "") << bad;
        // substr(5) drops "C:\p\" and leaves the file name.
        EXPECT_EQ(w.view.title, "Lumvex - " + std::string(bad).substr(5)) << bad;
        EXPECT_FALSE(w.st.ImageShown);
        EXPECT_EQ(w.st.CurrentPicture, nullptr);
        EXPECT_FALSE(w.view.imageBoxVisible);
        EXPECT_EQ(w.st.CurrentFile, bad);
        // A file that failed to show is still the current list entry.
        EXPECT_EQ(w.st.ImageList[w.st.CurrentIndex].Path, bad);
    }
    // The last failure was the missing file, whose size cannot be read.
    EXPECT_EQ(w.view.panels[3], "未知大小");
    EXPECT_EQ(w.st.ImageList.size(), 5u);  // the missing file joined the list at its end
    EXPECT_FALSE(w.open(""));
}

TEST(OpenPipeline, BrowseModes) {
    World w;
    w.image("C:\\a\\a.png", 1, 1);
    w.image("C:\\a\\b.png", 1, 1);
    w.image("C:\\a\\c.png", 1, 1);
    w.image("C:\\d\\d.png", 1, 1);
    // y.dat holds PNG bytes and decodes, but its extension is not a picture kind, so the folder
    // listing leaves it out.
    w.fs.addFile("C:\\a\\y.dat", kPng);
    w.loader.acceptGdiPlus("C:\\a\\y.dat");
    w.fs.addDir("C:\\empty");

    // Mode 0: a file outside the extensions joins at the end; another folder replaces the list.
    ASSERT_TRUE(w.open("C:\\a\\y.dat"));
    // Opened directly, it joins at the end as the fourth entry.
    EXPECT_EQ(w.view.panels[0], "4/4");
    // The kind is named from the content, so a .dat file shows as PNG.
    EXPECT_EQ(w.view.panels[2], "100x100 PNG");
    ASSERT_TRUE(w.open("C:\\d"));
    EXPECT_EQ(w.st.CurrentFile, "C:\\d\\d.png");
    EXPECT_EQ(w.view.panels[0], "1/1");
    EXPECT_FALSE(w.open("C:\\empty")) << "a folder without images opens nothing";
    EXPECT_EQ(w.st.CurrentFile, "C:\\d\\d.png");
    // The failed folder open leaves the previous folder's list in place.
    EXPECT_EQ(w.st.ListFolder, "C:\\d");

    // Mode 1: the list stays and a new file goes right after the current one.
    World m;
    m.app.settings().Browse = 1;
    // The second world gets copies of the first world's files and decodes, so both see the same
    // files.
    m.fs = w.fs;
    m.loader = w.loader;
    ASSERT_TRUE(m.open("C:\\a\\b.png"));
    ASSERT_TRUE(m.open("C:\\d\\d.png"));
    std::vector<std::string> paths;
    for (auto& e : m.st.ImageList) paths.push_back(e.Path);
    // d.png is inserted right after b.png rather than at the end, and the rest of folder a keeps
    // its order.
    EXPECT_EQ(paths, (std::vector<std::string>{"C:\\a\\a.png", "C:\\a\\b.png", "C:\\d\\d.png", "C:\\a\\c.png"}));
    EXPECT_EQ(m.view.panels[0], "3/4");
    // A folder is refused with a message and the current image comes back.
    ASSERT_TRUE(m.open("C:\\a"));
    ASSERT_EQ(m.view.messages.size(), 1u);
    EXPECT_EQ(m.view.messages[0], "该模式不支持添加目录，请切换至默认模式。");
    EXPECT_EQ(m.st.CurrentFile, "C:\\d\\d.png");
    EXPECT_EQ(m.st.ImageList.size(), 4u);
}

TEST(OpenPipeline, DriveRootAndCaseInsensitivePaths) {
    World w;
    w.image("C:\\x.png", 1, 1);
    // Both spellings of the drive exist as folders, so the test shows which one the list is built
    // from.
    w.fs.addDir("C:");
    w.fs.addDir("C:\\");
    ASSERT_TRUE(w.open("C:\\"));
    EXPECT_EQ(w.st.ListFolder, "C:\\") << "\"C:\" alone would name the current folder of drive C";
    EXPECT_EQ(w.st.CurrentFile, "C:\\x.png");
    // A spelling that differs only in case must find the existing entry instead of adding a second
    // one.
    ASSERT_TRUE(w.open("c:\\X.PNG"));
    EXPECT_EQ(w.st.ImageList.size(), 1u) << "one entry for both spellings";
}

TEST(OpenPipeline, ReloadDecodesAfreshAndNextAndBackShowTheFreshPicture) {
    World w;
    for (const char* p : {"C:\\p\\a.png", "C:\\p\\b.png"}) {
        w.fs.addFile(p, kPng);
        w.loader.acceptGdiPlus(p);  // a new picture object for every decode
    }
    ASSERT_TRUE(w.open("C:\\p\\a.png"));
    // Settling lets the neighbour b.png finish decoding and be adopted into its entry.
    w.settle();
    const PicturePtr cachedB = w.st.ImageList[1].CachedPicture;
    ASSERT_NE(cachedB, nullptr);
    const size_t calls = w.loader.gdiPlusCalls.size();
    ASSERT_TRUE(w.app.OnCommand(MenuId::Reload));
    // A reload decodes only the current file; the neighbour is not decoded again.
    EXPECT_EQ(w.loader.gdiPlusCalls.size(), calls + 1);
    // The neighbour keeps the very same picture object it held before the reload.
    EXPECT_EQ(w.st.ImageList[1].CachedPicture, cachedB);
    const PicturePtr fresh = w.st.CurrentPicture;
    EXPECT_EQ(w.st.ImageList[0].CachedPicture, fresh) << "the entry holds the fresh picture";
    w.browsing().ChangeImage(true);
    w.browsing().ChangeImage(false);
    EXPECT_EQ(w.st.CurrentPicture, fresh) << "next and back show the file as reloaded";
}

TEST(OpenPipeline, NestedOpenDuringPendingEventsLeavesAConsistentState) {
    World w;
    w.imageView().SelectZoomType(1);
    for (const char* p : {"C:\\p\\1.png", "C:\\p\\2.png", "C:\\p\\3.png", "C:\\p\\4.png", "C:\\p\\5.png"})
        w.image(p, 2000, 2000);
    // While the first open shows its preview, the user already asks for the last image.
    w.view.onPendingEvents = [&] { w.open("C:\\p\\5.png"); };
    // The outer open still reports success although the inner open decides what ends up shown.
    EXPECT_TRUE(w.open("C:\\p\\1.png"));
    EXPECT_EQ(w.st.CurrentFile, "C:\\p\\5.png");
    EXPECT_EQ(w.view.title, "Lumvex - 5.png");
    EXPECT_EQ(w.view.panels[0], "5/5");
    EXPECT_EQ(w.st.CurrentPicture, w.st.ImageList[4].CachedPicture);
    EXPECT_EQ(w.view.stretched, w.st.CurrentPicture) << "the outer open must not paint over the inner one";
    EXPECT_LE(w.cached(), 3);
    // 5.png is at index 4, so the first entry is not its neighbour and must not keep the outer
    // open's picture.
    EXPECT_EQ(w.st.ImageList[0].CachedPicture, nullptr);
}

// A large picture lets events run between its preview and its fitted drawing; one that
// holds few more pixels than the box (a decode at display size) is drawn at once, the
// events running after it.
TEST(OpenPipeline, OnlyALargePictureLetsEventsRunBeforeItsFittedDrawing) {
    struct {
        int w, h;
        bool eventsFirst;
    } cases[] = {{2000, 2000, true}, {800, 600, false}, {300, 200, false}};
    for (const auto& c : cases) {
        World w;
        w.imageView().SelectZoomType(1);
        const std::string path = "C:\\p\\" + std::to_string(c.w) + ".png";
        w.image(path, c.w, c.h);
        bool drawnBeforeEvents = false;
        // This records whether the fitted drawing already exists when events first run.
        w.view.onPendingEvents = [&] { drawnBeforeEvents = w.view.stretched != nullptr; };
        ASSERT_TRUE(w.open(path));
        EXPECT_EQ(drawnBeforeEvents, !c.eventsFirst) << c.w << "x" << c.h;
        EXPECT_NE(w.view.stretched, nullptr);
    }
}

TEST(OpenPipeline, ZoomWhileAFittedPaintLetsEventsRunWinsOverThatPaint) {
    World w;
    w.imageView().SelectZoomType(1);
    w.image("C:\\p\\wide.png", 2000, 1000);
    std::string zoomText;
    PixelRect zoomBox;
    // Ctrl+wheel handled while the fitted paint shows its preview.
    w.view.onPendingEvents = [&] {
        w.imageView().ResizeImage(true);
        zoomText = w.view.panels[1];
        zoomBox = w.view.imageBox;
    };
    ASSERT_TRUE(w.open("C:\\p\\wide.png"));
    ASSERT_FALSE(zoomText.empty());
    // The zoom done inside the events must stay on screen; the resumed fitted paint may not
    // overwrite its percentage or its box.
    EXPECT_EQ(w.view.panels[1], zoomText) << "the stale paint writes no fit percentage";
    EXPECT_EQ(w.view.imageBox, zoomBox);
    EXPECT_EQ(w.view.stretchedRect, (PixelRect{0, 0, zoomBox.width, zoomBox.height}))
        << "nothing drawn at the old rectangle into the zoomed box";
    EXPECT_EQ(w.view.preview, nullptr);
    EXPECT_EQ(w.view.title, "Lumvex - wide.png") << "the open itself completes";
}

TEST(OpenPipeline, ResizeRefitsInFitModeAndRecentresInActualMode) {
    World w;
    w.image("C:\\p\\big.png", 2000, 1000);
    ASSERT_TRUE(w.open("C:\\p\\big.png"));
    w.view.client = {1000, 647};  // viewing area 1000 x 600
    w.app.OnResize();
    // In actual size, 2000 x 1000 is centred in 1000 x 600: (1000 - 2000) / 2 = -500 and (600 -
    // 1000) / 2 = -200.
    EXPECT_EQ(w.view.imageBox, (PixelRect{-500, -200, 2000, 1000}));
    w.imageView().SelectZoomType(1);
    // Fitted to 1000 wide the picture is 1000 x 500, and (600 - 500) / 2 = 50.
    EXPECT_EQ(w.view.imageBox, (PixelRect{0, 50, 1000, 500}));
    w.view.client = {500, 647};
    w.app.OnResize();
    // With a viewing area of 500 x 600 the picture fits at 500 x 250, so (600 - 250) / 2 = 175 and
    // the scale is 25%.
    EXPECT_EQ(w.view.imageBox, (PixelRect{0, 175, 500, 250}));
    EXPECT_EQ(w.view.panels[1], "25%");
    // The whole picture now fits, so the move cursor used for an overhanging picture is gone.
    EXPECT_EQ(w.view.cursor, ImageCursor::Default);
}

TEST(OpenPipeline, GifPlaysInTheControlAndAStillImageAfterItUnloadsIt) {
    World w;
    w.image("C:\\p\\anim.gif", 100, 50, kGif);
    w.image("C:\\p\\photo.png", 100, 50);
    // The key is given in lower case while the file is registered with upper-case letters.
    w.gif.parsable.insert("c:\\p\\anim.gif");
    w.loader.acceptGdiPlus("C:\\p\\anim.gif", test::MakePicture(100, 10));  // its first frame's size
    ASSERT_TRUE(w.open("C:\\p\\anim.gif"));
    EXPECT_TRUE(w.st.CurrentIsGif);
    EXPECT_EQ(w.view.panels[2], "100x50 [3帧] GIF") << "sized by the logical screen";
    EXPECT_TRUE(w.gif.visible());
    EXPECT_TRUE(w.gif.animate);
    EXPECT_TRUE(w.gif.autoSize) << "actual size: the control takes the GIF's own size";
    EXPECT_EQ(w.gif.stretch, 0);
    EXPECT_EQ(w.view.boxPicture, nullptr) << "the control shows a GIF, not the box";

    // Fit mode and zoom steps stretch it and start its animation again.
    const int starts = w.gif.animationStarts;
    w.imageView().SelectZoomType(1);
    EXPECT_EQ(w.gif.stretch, 2);
    EXPECT_FALSE(w.gif.autoSize);
    EXPECT_EQ(w.gif.animationStarts, starts + 1);
    w.imageView().ResizeImage(true);
    EXPECT_EQ(w.view.panels[1], "150%") << "after a fitted GIF the first enlarge is 150 %";
    // 150% of the 100 x 50 logical size is 150 x 75.
    EXPECT_EQ(w.gif.rect, (PixelRect{0, 0, 150, 75}));
    EXPECT_EQ(w.gif.animationStarts, starts + 2);
    // Zoom steps resize the GIF control; nothing goes through the stretched drawing.
    EXPECT_EQ(w.view.stretchedDraws, 0);

    ASSERT_TRUE(w.open("C:\\p\\photo.png"));
    EXPECT_FALSE(w.gif.visible());
    // Opening a still picture unloads the animation from the control as well as hiding it.
    EXPECT_TRUE(w.gif.loaded.empty());
    EXPECT_FALSE(w.st.CurrentIsGif);
}

TEST(OpenPipeline, GifThatDoesNotParseShowsAsAStillPicture) {
    World w;
    w.image("C:\\p\\good.gif", 10, 10, kGif);
    // odd.gif is never marked parsable, so it has to fall back to the still-picture path.
    w.image("C:\\p\\odd.gif", 100, 50, kGif);
    w.gif.parsable.insert("c:\\p\\good.gif");
    ASSERT_TRUE(w.open("C:\\p\\good.gif"));
    ASSERT_TRUE(w.open("C:\\p\\odd.gif"));
    EXPECT_FALSE(w.st.CurrentIsGif);
    EXPECT_FALSE(w.gif.visible()) << "the previous file's animation must not stay over the new one";
    EXPECT_TRUE(w.gif.loaded.empty());
    // A still GIF is named without a frame count.
    EXPECT_EQ(w.view.panels[2], "100x50 GIF");
    EXPECT_EQ(w.view.boxPicture, w.st.CurrentPicture);
}

TEST(OpenPipeline, FailureStopsAndHidesTheAnimation) {
    World w;
    w.image("C:\\p\\anim.gif", 10, 10, kGif);
    w.gif.parsable.insert("c:\\p\\anim.gif");
    // PlayGIF is on here so that the failed open has a running animation to stop.
    w.app.settings().PlayGIF = true;
    ASSERT_TRUE(w.open("C:\\p\\anim.gif"));
    ASSERT_TRUE(w.gif.animate);
    // missing.gif was never added, so the open fails while the previous animation is still
    // playing.
    EXPECT_FALSE(w.open("C:\\p\\missing.gif"));
    EXPECT_FALSE(w.gif.animate);
    EXPECT_FALSE(w.gif.visible());

    World still;
    // Same file and setup as above, differing only in PlayGIF.
    still.app.settings().PlayGIF = false;
    still.image("C:\\p\\anim.gif", 10, 10, kGif);
    still.gif.parsable.insert("c:\\p\\anim.gif");
    ASSERT_TRUE(still.open("C:\\p\\anim.gif"));
    EXPECT_FALSE(still.gif.animate) << "with PlayGIF off the first frame stands still";
}

}  // namespace
}  // namespace lumvex
