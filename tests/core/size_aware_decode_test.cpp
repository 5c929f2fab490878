// Decoding at the size shown: a large photo's first picture is a decode shrunk to the
// viewing area, everything reported is the whole image's, and the whole image follows off
// this thread when the view or a command needs its pixels.
#include <gtest/gtest.h>

#include "core/app/viewer_app.h"
#include "fakes/viewer_world.h"

namespace lumvex {
namespace {

const std::string kJpeg = "\xff\xd8\xff\xe0" "000000000000";

// A folder of three 6000 x 4000 photos that the engine decodes, fitted to an 800 x 550 window.
struct World : test::ViewerWorld {
    World() {
        view.client = {784, 491};  // the viewing area is 784 x 444
        app.Initialize({15, 15});
        app.Load("");
        imageView().SelectZoomType(1);
        loader.engineShrinks = true;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
            fs.addFile(std::string("C:\\p\\") + name, kJpeg);
            loader.acceptEngine(std::string("C:\\p\\") + name, test::MakePicture(6000, 4000));
        }
    }
    ~World() { app.QueryUnload(); }
    bool open(const std::string& path) { return endWait(browsing().ShellOpenImage({.path = path})); }
    PixelSize held() const { return st.CurrentPicture ? st.CurrentPicture->heldSize() : PixelSize{}; }
};

TEST(SizeAwareDecode, AFittedPhotoIsDecodedForTheAreaAndReportsTheWholeImage) {
    World w;
    ASSERT_TRUE(w.open("C:\\p\\a.jpg"));
    // Fitted into 784 x 444 it is 666 x 444: an eighth (750 x 500) covers it.
    ASSERT_FALSE(w.loader.engineTargets.empty());
    EXPECT_EQ(w.loader.engineTargets.front().width, 784);
    EXPECT_EQ(w.loader.engineTargets.front().height, 444);
    EXPECT_EQ(w.held(), (PixelSize{750, 500}));
    EXPECT_EQ(w.view.panels[2], "6000x4000 JPEG");
    EXPECT_EQ(w.view.panels[1], "11%");  // of the whole image's width
    w.settle();
    // The neighbour is decoded at the same size, and nothing more is needed yet.
    for (const DecodeSize& t : w.loader.engineTargets) EXPECT_EQ(t.width, 784);
    EXPECT_EQ(w.loader.engineTargets.size(), 2u);
    EXPECT_EQ(w.held(), (PixelSize{750, 500}));
}

TEST(SizeAwareDecode, ActualSizeAndZoomStepsBringTheWholeImageOffThisThread) {
    World w;
    ASSERT_TRUE(w.open("C:\\p\\a.jpg"));
    w.settle();
    const PicturePtr shrunk = w.st.CurrentPicture;
    const size_t before = w.loader.engineTargets.size();
    // Zoom steps up to where the box is larger than the pixels held (15 % -> 20 % -> 30 %).
    for (int i = 0; i < 3; ++i) w.imageView().ResizeImage(true);
    w.settle();
    ASSERT_EQ(w.loader.engineTargets.size(), before + 1) << "one whole-image decode";
    EXPECT_EQ(w.loader.engineTargets.back().width, 0);
    EXPECT_TRUE(w.st.CurrentPicture->fullResolution());
    EXPECT_NE(w.st.CurrentPicture, shrunk);
    EXPECT_EQ(w.view.stretched, w.st.CurrentPicture) << "drawn again from the whole image";
    EXPECT_EQ(w.st.ImageList[0].CachedPicture, w.st.CurrentPicture);
    // Actual size from a shrunk picture of the next photo: its whole image follows too.
    ASSERT_TRUE(w.open("C:\\p\\b.jpg"));
    EXPECT_FALSE(w.st.CurrentPicture->fullResolution());
    w.imageView().SelectZoomType(0);
    w.settle();
    EXPECT_TRUE(w.st.CurrentPicture->fullResolution());
    EXPECT_EQ(w.view.boxPicture, w.st.CurrentPicture);
    EXPECT_EQ(w.view.panels[1], "100%");
}

TEST(SizeAwareDecode, ADecodeForAFileNoLongerShownChangesNothing) {
    World w;
    ASSERT_TRUE(w.open("C:\\p\\a.jpg"));
    w.settle();
    w.imageView().SelectZoomType(0);  // queues the whole image of a.jpg
    w.imageView().SelectZoomType(1);
    ASSERT_TRUE(w.open("C:\\p\\c.jpg"));
    const PicturePtr shown = w.st.CurrentPicture;
    w.settle();
    EXPECT_EQ(w.st.CurrentPicture, shown);
    EXPECT_FALSE(w.st.CurrentPicture->fullResolution());
}

TEST(SizeAwareDecode, CommandsOnTheImagesPixelsWaitForTheWholeImage) {
    for (const Command c : {Command::CopyPicture, Command::SaveAs, Command::WallpaperCenter}) {
        World w;
        ASSERT_TRUE(w.open("C:\\p\\a.jpg"));
        w.settle();
        ASSERT_FALSE(w.st.CurrentPicture->fullResolution());
        w.app.Run(c);
        EXPECT_TRUE(w.st.CurrentPicture->fullResolution()) << int(c);
        EXPECT_GE(w.encoder.busyShown, 1) << "the hourglass while it waits";
        EXPECT_FALSE(w.encoder.busy);
    }
    // A program that ends while the command waits drops the command.
    {
        World w;
        ASSERT_TRUE(w.open("C:\\p\\a.jpg"));
        w.settle();
        w.view.ending = true;
        w.app.Run(Command::CopyPicture);
        EXPECT_EQ(w.clipboard.puts, 0);
        EXPECT_FALSE(w.encoder.busy);
    }
    // Commands that need no pixels wait for nothing.
    World w;
    ASSERT_TRUE(w.open("C:\\p\\a.jpg"));
    w.settle();
    w.app.Run(Command::Next);
    w.settle();
    EXPECT_FALSE(w.st.CurrentPicture->fullResolution());
}

}  // namespace
}  // namespace lumvex
