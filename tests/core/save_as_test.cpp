// Save As and copying the picture: the dialog's request, what each type hands the encoders,
// where the bytes go, and every way it fails without touching the target.
#include <gtest/gtest.h>

#include "core/commands/save_as.h"
#include "core/image/bmp_writer.h"
#include "core/image/gif_transparency.h"
#include "core/image/quantize.h"
#include "fakes/viewer_world.h"

namespace lumvex {
namespace {

using Outcome = SaveDialogAnswer::Outcome;
// Every World creates this folder, and every save in these tests targets it; World::file joins it
// with a bare name to read a result back.
const std::string kFolder = "C:\\out";
// The background used when nothing changes the settings, passed to EncodeBmp24 and EncodeDib24 to
// build the expected flattened bytes.
constexpr std::uint32_t kGrey = 0x808080;  // BackColor 0

// 2 x 1: opaque orange, half-transparent blue.
Raster Sample() { return {2, 1, {0xFFFF8000, 0x800000FF}}; }

// A viewer state with a picture shown from a png file, whose pixels are replaced by Sample, so the
// encoders and the BMP writer see the 2 x 1 image.
struct World : test::ViewerWorld {
    // Held by shared_ptr so that tests can still change the raster, metafile flag or emf bytes
    // after CurrentPicture points at the same object.
    std::shared_ptr<test::FakePicture> picture = std::make_shared<test::FakePicture>(53, 26);
    World() {
        picture->raster = Sample();
        st.CurrentPicture = picture;
        st.CurrentFile = "C:\\pics\\a.png";
        st.ImageShown = true;
        // The target folder exists up front, so saves into kFolder have somewhere to land.
        fs.addDir(kFolder);
    }
    // Queues the dialog's answer, a full path under kFolder plus a 1-based type that follows the
    // filter order checked below (1 BMP, 2 JPEG, 3 GIF, 4 PNG, 5 TIFF), then runs the command.
    void saveAs(const std::string& name, int type) {
        saveDialog.choose(kFolder + "\\" + name, type);
        app.Run(Command::SaveAs);
    }
    std::string file(const std::string& name) const { return fs.bytesOf(kFolder + "\\" + name); }
};

// Turns bytes into a string so they compare directly with fs.bytesOf, which returns strings.
std::string Text(const std::vector<std::uint8_t>& b) { return {b.begin(), b.end()}; }

// Without a choose call the fake dialog answers cancelled, so this checks the request itself: its
// title, default name, and the five filters whose positions are the type numbers.
TEST(SaveAs, AsksWithTheTitleDefaultNameAndTheFiveTypesInOrder) {
    World w;
    w.app.Run(Command::SaveAs);  // the dialog is cancelled
    ASSERT_TRUE(w.saveDialog.asked);
    const SaveDialogRequest& r = *w.saveDialog.asked;
    EXPECT_EQ(r.title, "图片另存为");
    EXPECT_EQ(r.defaultName, "新图片");
    const std::pair<std::string, std::string> expected[] = {
        {"Windows位图(*.bmp;*.dib)", "*.bmp;*.dib"},
        {"JPEG File(*.jpg;*.jpeg;*.jpe;*.jfif)", "*.jpg;*.jpeg;*.jpe;*.jfif"},
        {"GIF File(*.gif)", "*.gif"},
        {"PNG File(*.png)", "*.png"},
        {"TIFF File(*.tif;*.tiff)", "*.tif;*.tiff"},
    };
    // Asserted first so the loop below cannot index past the end of expected.
    ASSERT_EQ(r.types.size(), std::size(expected));
    for (size_t i = 0; i < r.types.size(); ++i) {
        EXPECT_EQ(r.types[i].description, expected[i].first);
        EXPECT_EQ(r.types[i].patterns, expected[i].second);
    }
    // Empty: the dialog gives a bare name the chosen type's extension and keeps a typed one.
    EXPECT_EQ(r.defaultExtension, "");
    // Cancelled: nothing asked of the encoders, nothing written, nothing said.
    EXPECT_TRUE(w.encoder.calls.empty());
    // busyShown counts how often the busy state was shown; zero means a cancel never shows it.
    EXPECT_EQ(w.encoder.busyShown, 0);
    EXPECT_TRUE(w.view.messages.empty());
}

// A fresh World per case keeps one case's file out of another case's folder listing.
TEST(SaveAs, EachTypeWritesItsOwnDataToThePathAsReturned) {
    struct Case {
        int type;
        const char* name;
        const char* clsid;  // empty: written by the core itself
    } cases[] = {
        {1, "a.bmp", ""},
        {2, "a.jpg", "{557CF401-1A04-11D3-9A73-0000F81EF32E}"},
        {3, "a.gif", "{557CF402-1A04-11D3-9A73-0000F81EF32E}"},
        {4, "a.png", "{557CF406-1A04-11D3-9A73-0000F81EF32E}"},
        {5, "a.tif", "{557CF405-1A04-11D3-9A73-0000F81EF32E}"},
        // The data follow the chosen type; the name is not touched, with or without an extension.
        {4, "photo.jpg", "{557CF406-1A04-11D3-9A73-0000F81EF32E}"},
        {2, "新图片", "{557CF401-1A04-11D3-9A73-0000F81EF32E}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.saveAs(c.name, c.type);
        EXPECT_TRUE(w.view.messages.empty());
        EXPECT_FALSE(w.encoder.busy);
        // Type 1 takes its own path: the file must equal EncodeBmp24 of Sample on the default
        // grey, and no encoder call is made.
        if (c.type == 1) {
            EXPECT_TRUE(w.encoder.calls.empty()) << "BMP is not the platform encoders' job";
            EXPECT_EQ(w.file(c.name), Text(EncodeBmp24(Sample(), kGrey)));
            continue;
        }
        ASSERT_EQ(w.encoder.calls.size(), 1u);
        EXPECT_EQ(w.encoder.calls[0].settings.encoderClsid, c.clsid);
        // Paired with the check above that busy is off afterwards: the busy state is on during the
        // encode and cleared once it ends.
        EXPECT_TRUE(w.encoder.busyWhileEncoding);
        // For JPEG, PNG and TIFF the expected file body is the clsid text itself; for GIF it is
        // the fake encoder's minimal GIF.
        EXPECT_EQ(w.file(c.name), c.type == 3 ? Text(test::FakeImageEncoder::MinimalGif()) : c.clsid);
        // A single entry means no second file, such as one with an added extension, was created
        // next to the chosen name.
        EXPECT_EQ(w.fs.list(kFolder + "\\*").size(), 1u) << "only the chosen name is written";
    }
}

TEST(SaveAs, AlphaIsKeptForPngAndTiffAndFlattenedOnTheBackgroundForJpegAndBmp) {
    // PNG and TIFF get the ARGB pixels unchanged, alpha included, not a palette image.
    for (int type : {4, 5}) {
        World w;
        w.saveAs("a", type);
        ASSERT_EQ(w.encoder.calls.size(), 1u);
        EXPECT_FALSE(w.encoder.calls[0].indexed);
        EXPECT_EQ(w.encoder.calls[0].image.argb, Sample().argb);
    }
    // TIFF asks for 32 bits a pixel when there is alpha to keep, 24 otherwise.
    const auto tiffDepth = [](Raster pixels) {
        World w;
        w.picture->raster = pixels;
        w.saveAs("a.tif", 5);
        // Parameter index 1 is the colour depth, which follows compression as in the settings test
        // below; at() fails the test if there was no encoder call.
        return w.encoder.calls.at(0).settings.parameters.at(1).value;
    };
    EXPECT_EQ(tiffDepth(Sample()), 32u);
    // A single fully opaque pixel has no alpha to keep, so the depth drops to 24.
    EXPECT_EQ(tiffDepth({1, 1, {0xFF123456}}), 24u);
    World w;
    w.app.settings().BackColor = 2;  // white
    w.saveAs("a.jpg", 2);
    ASSERT_EQ(w.encoder.calls.size(), 1u);
    // Blue at half over white; orange as it was.
    EXPECT_EQ(w.encoder.calls[0].image.argb, (std::vector<std::uint32_t>{0xFFFF8000, 0xFF7F7FFF}));
    // The same World is reused, so BMP is also flattened on white.
    w.saveAs("a.bmp", 1);
    EXPECT_EQ(w.file("a.bmp"), Text(EncodeBmp24(Sample(), 0xFFFFFF)));
}

TEST(SaveAs, GifGetsThePaletteImageWithATransparentEntryMarkedInTheFile) {
    World w;
    // The middle pixel has alpha 0, so the palette needs two opaque colours plus one transparent
    // entry.
    w.picture->raster = {3, 1, {0xFF102030, 0x00000000, 0xFF405060}};
    w.saveAs("a.gif", 3);
    std::vector<std::uint8_t> marked = test::FakeImageEncoder::MinimalGif();
    // The expected file is the fake's minimal GIF run through MarkGifTransparent with entry 2;
    // this is asserted because if marking failed, the comparison would mean nothing.
    ASSERT_TRUE(MarkGifTransparent(marked, 2));
    EXPECT_EQ(w.file("a.gif"), Text(marked)) << "the encoder's file, with entry 2 transparent";
    ASSERT_EQ(w.encoder.calls.size(), 1u);
    const IndexedRaster& p = w.encoder.calls[0].palette;
    EXPECT_TRUE(w.encoder.calls[0].indexed);
    EXPECT_EQ(p.width, 3);
    ASSERT_EQ(p.palette.size(), 3u);
    ASSERT_EQ(p.transparentIndex, 2);
    // Opaque pixels are checked through a palette lookup, so the test does not depend on their
    // index order.
    EXPECT_EQ(p.palette[p.indices[0]], 0xFF102030u);
    EXPECT_EQ(p.indices[1], 2);
    EXPECT_EQ(p.palette[p.indices[2]], 0xFF405060u);
}

TEST(SaveAs, FailuresSayTheSameAndLeaveTheTargetAsItWas) {
    enum class Fault { NoPicture, NoHandle, NoPixels, Metafile, Encoder, BrokenGif, Write, DialogFailed, BadType };
    // Metafile and Encoder skip type 1 because BMP never reaches the encoders. BrokenGif only
    // applies to GIF, and BadType uses 0 and 6, just outside 1 to 5.
    struct Case {
        Fault fault;
        std::vector<int> types;
    } cases[] = {
        {Fault::NoPicture, {1, 2, 3, 4, 5}}, {Fault::NoHandle, {1, 2, 3, 4, 5}}, {Fault::NoPixels, {1, 2, 3, 4, 5}},
        {Fault::Metafile, {2, 3, 4, 5}},     {Fault::Encoder, {2, 3, 4, 5}},     {Fault::Write, {1, 2, 3, 4, 5}},
        {Fault::BrokenGif, {3}},             {Fault::DialogFailed, {1}},         {Fault::BadType, {0, 6}},
    };
    for (const Case& c : cases) {
        for (int type : c.types) {
            SCOPED_TRACE(testing::Message() << "fault " << int(c.fault) << " type " << type);
            World w;
            // old.img is the target of every case and has known bytes, so any partial or replaced
            // write would show.
            w.fs.addFile(kFolder + "\\old.img", "old bytes");
            switch (c.fault) {
                case Fault::NoPicture: w.st.CurrentPicture = nullptr; break;
                case Fault::NoHandle: w.st.CurrentPicture = std::make_shared<test::FakePicture>(10, 10, false); break;
                case Fault::NoPixels: w.picture->raster = {}; break;
                case Fault::Metafile: w.picture->metafile = true; break;
                case Fault::Encoder: w.encoder.fail = true; break;
                // The encoder returns a GIF that ends after its signature and one byte; the save
                // must report failure instead of writing it.
                case Fault::BrokenGif: w.encoder.gifAnswer = std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a', 0}; break;
                case Fault::Write: w.fs.failWrite = true; break;
                case Fault::DialogFailed: break;
                case Fault::BadType: break;
            }
            w.saveDialog.choose(kFolder + "\\old.img", type);
            // Set after choose, so it overrides the queued answer and the dialog reports failure
            // instead of a path.
            if (c.fault == Fault::DialogFailed) w.saveDialog.answer.outcome = Outcome::Failed;
            w.app.Run(Command::SaveAs);
            EXPECT_EQ(w.view.messages, std::vector<std::string>{"保存失败"});
            EXPECT_EQ(w.file("old.img"), "old bytes");
            EXPECT_FALSE(w.encoder.busy);
            // A metafile must be refused for types 2 to 5 before any encoder is called.
            if (c.fault == Fault::Metafile) {
                EXPECT_TRUE(w.encoder.calls.empty());
            }
        }
    }
}

TEST(SaveAs, MetafileAsBmpIsItsRenderingAndSavingOverTheShownFileReplacesIt) {
    World w;
    w.picture->metafile = true;  // pixels() is the drawing rendered at its natural size
    // The shown file is the save target, so this checks that saving over the picture on screen
    // succeeds and replaces its bytes.
    w.st.CurrentFile = kFolder + "\\shown.bmp";
    w.fs.addFile(w.st.CurrentFile, "the shown file");
    w.saveAs("shown.bmp", 1);
    EXPECT_TRUE(w.view.messages.empty());
    EXPECT_EQ(w.file("shown.bmp"), Text(EncodeBmp24(Sample(), kGrey)));
}

TEST(EncoderSettings, TheParameterBlocksAsData) {
    const std::string quality = "{1D5BE4B5-FA4A-452D-9CDD-5DB35105E7EB}";
    const std::string compression = "{E09D739D-CCD4-44EE-8EBA-3FBF8BE4FC58}";
    const std::string depth = "{66087055-AD66-4C7C-9A18-38A2310B8337}";
    // Uses the same constants Save As uses, so 80, 6 and 24 below are what those constants give.
    // Each parameter is a guid string, a field fixed at 4, and a value.
    const auto of = [](SaveFormat f) { return EncoderSettingsFor(f, kSaveQuality, kSaveColourDepth, kSaveCompression); };
    EXPECT_EQ(of(SaveFormat::Jpeg),
              (EncoderSettings{"{557CF401-1A04-11D3-9A73-0000F81EF32E}", {{quality, 4, 80}}}));
    EXPECT_EQ(of(SaveFormat::Gif), (EncoderSettings{"{557CF402-1A04-11D3-9A73-0000F81EF32E}", {}}));
    EXPECT_EQ(of(SaveFormat::Png), (EncoderSettings{"{557CF406-1A04-11D3-9A73-0000F81EF32E}", {}}));
    EXPECT_EQ(of(SaveFormat::Tiff),
              (EncoderSettings{"{557CF405-1A04-11D3-9A73-0000F81EF32E}", {{compression, 4, 6}, {depth, 4, 24}}}));
    // BMP has no clsid and no parameters, matching the core-written BMP case in the type table
    // above.
    EXPECT_EQ(of(SaveFormat::Bmp), EncoderSettings{});
}

TEST(CopyPicture, TheClipboardGetsItsOwnCopyOfWhatIsShown) {
    World w;
    w.app.Run(Command::CopyPicture);
    // A raster picture goes to the clipboard as a DIB flattened on the default grey.
    EXPECT_EQ(w.clipboard.format, test::FakeClipboard::Format::Dib);
    EXPECT_EQ(w.clipboard.bytes, EncodeDib24(Sample(), kGrey));

    w.picture->metafile = true;
    w.picture->emf = {1, 2, 3, 4};
    w.app.Run(Command::CopyPicture);
    // A metafile with emf bytes goes as an enhanced metafile, copied byte for byte.
    EXPECT_EQ(w.clipboard.format, test::FakeClipboard::Format::EnhMetafile);
    EXPECT_EQ(w.clipboard.bytes, w.picture->emf);

    // A drawing that gives no metafile bytes still goes as its rendering.
    w.picture->emf.clear();
    w.app.Run(Command::CopyPicture);
    EXPECT_EQ(w.clipboard.format, test::FakeClipboard::Format::Dib);
}

TEST(CopyPicture, WithoutAPictureTheClipboardIsEmptiedAndARefusalPassesInSilence) {
    World w;
    // The clipboard starts with other content, so the check can show that it was emptied.
    w.clipboard.format = test::FakeClipboard::Format::FileDrop;
    w.st.CurrentPicture = nullptr;
    w.app.Run(Command::CopyPicture);
    EXPECT_EQ(w.clipboard.format, test::FakeClipboard::Format::None);

    World busy;
    busy.clipboard.refuse = true;
    busy.app.Run(Command::CopyPicture);
    // A refusing clipboard is tried exactly once, and nothing is reported to the user.
    EXPECT_EQ(busy.clipboard.puts, 1);
    EXPECT_TRUE(busy.view.messages.empty());
}

}  // namespace
}  // namespace lumvex
