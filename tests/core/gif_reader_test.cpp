/*
 * Tests how GifReader parses GIF bytes served from a MemoryByteSource, by loading files built from
 * fixtures and checking what the reader reports. The checks cover each frame's byte range, delay,
 * disposal, placement and transparency, and how long the header is. They also cover the signature,
 * the loop count, the 16-bit limits, the logical window, and colours looked up in the global and
 * local tables. Failure cases check that a failed or truncated load leaves the previous GIF and
 * its open file untouched, that unloading closes the file, that frame indices are one-based and
 * how ColorFromTable reads from the loaded file.
 */
#include <gtest/gtest.h>

#include "core/gif/gif_reader.h"
#include "fakes/memory_byte_source.h"
#include "gif_fixtures.h"

namespace lumvex {
namespace {

using namespace test::gif;

// `files` is declared before `reader`, so it is constructed first and destroyed last, outliving
// the reader that holds it.
struct World {
    test::MemoryByteSource files;
    GifReader reader{files};

    // Registers the bytes under `path`, then loads from that path; calling it again replaces the
    // loaded GIF.
    bool load(const Bytes& bytes, const std::string& path = "C:\\a.gif") {
        files.add(path, bytes);
        return reader.LoadGIF(path);
    }
};

// Two frames: the first has a graphic control extension, a looping block sits in front.
Bytes twoFrames() {
    // Frame 1 has disposal 2 and 10 cs. Frame 2 has disposal 1, 20 cs and a transparent index of
    // 1, and sits 4 x 3 at (2, 1). The looping block comes first, with a count of 0.
    return concat({header(), looping(0), gce(2, 10), image(), gce(1, 20, 1), image(2, 1, 4, 3), trailer()});
}

TEST(GifReader, LoadsTwoFramesWithPlacementDelayDisposalAndByteRanges) {
    World w;
    const Bytes head = header();  // 13 + 2 entries * 3 = 19 bytes
    const Bytes loop = looping(0);
    ASSERT_TRUE(w.load(twoFrames()));
    EXPECT_TRUE(w.reader.isLoaded());
    EXPECT_EQ(w.reader.gifFileName(), "C:\\a.gif");
    EXPECT_EQ(w.reader.gifVersion(), "GIF89a");
    ASSERT_EQ(w.reader.gifFrameCount(), 2);

    // The offset of the first frame's 0x21: the header plus the 19-byte looping block.
    const int32_t firstGce = static_cast<int32_t>(head.size() + loop.size());
    // The header runs through the 0x21 that opens the first frame's extension, one byte past
    // `firstGce`.
    EXPECT_EQ(w.reader.gifHeaderLen(), firstGce + 1);  // through the first 0x21

    const int32_t imageLen = static_cast<int32_t>(image().size());
    const GifFrame& f1 = *w.reader.Frame(1);
    EXPECT_EQ(f1.FrameDataStart(), firstGce + 1);  // at the 0xF9 label
    // The end lies just past the image: the 8-byte extension, then the image bytes. It is also
    // where the next block's 0x21 sits.
    EXPECT_EQ(f1.FrameDataEnd(), firstGce + 8 + imageLen);
    // A delay of 10 cs becomes 100 ms.
    EXPECT_EQ(f1.frameDelay(), 100);
    EXPECT_EQ(f1.FrameDisposal(), 2);
    EXPECT_FALSE(f1.isTransparent());
    // -1 marks a frame without a transparent colour.
    EXPECT_EQ(f1.FrameTransparentColor(), -1);
    EXPECT_EQ(f1.FrameWidth(), 8);
    EXPECT_EQ(f1.FrameHeight(), 6);

    const GifFrame& f2 = *w.reader.Frame(2);
    // Frame 2 starts at the label just after the 0x21 that frame 1 ends on.
    EXPECT_EQ(f2.FrameDataStart(), f1.FrameDataEnd() + 1);
    // From the label, 7 more bytes of the extension come before the image.
    EXPECT_EQ(f2.FrameDataEnd(), f2.FrameDataStart() + 7 + imageLen);
    EXPECT_EQ(f2.frameDelay(), 200);
    EXPECT_EQ(f2.FrameDisposal(), 1);
    EXPECT_EQ(f2.FrameLeft(), 2);
    EXPECT_EQ(f2.FrameTop(), 1);
    EXPECT_EQ(f2.FrameWidth(), 4);
    EXPECT_EQ(f2.FrameHeight(), 3);
    EXPECT_TRUE(f2.isTransparent());
    // Neither frame uses disposal 3.
    EXPECT_FALSE(w.reader.gifUsesRestorePrev());
    EXPECT_EQ(w.reader.gifLogicalWindowCx(), 8);
    EXPECT_EQ(w.reader.gifLogicalWindowCy(), 6);
}

TEST(GifReader, HeaderLengthIsFixedByTheFirstFrameOpeningBlock) {
    {
        // Comment in front of the first frame's graphic control extension.
        World w;
        const Bytes front = concat({header(), comment("hi")});
        ASSERT_TRUE(w.load(concat({front, gce(), image(), trailer()})));
        // A comment in front of the first extension belongs to the header, which runs through that
        // extension's 0x21.
        EXPECT_EQ(w.reader.gifHeaderLen(), static_cast<int32_t>(front.size()) + 1);
    }
    {
        // GIF87a, one image and nothing else: the header stops at the image separator.
        World w;
        const Bytes front = header("GIF87a");
        ASSERT_TRUE(w.load(concat({front, image(), trailer()})));
        // With no extension in front, there is no +1: both the header and the frame's data stop
        // and start at the 0x2C.
        EXPECT_EQ(w.reader.gifHeaderLen(), static_cast<int32_t>(front.size()));
        EXPECT_EQ(w.reader.Frame(1)->FrameDataStart(), static_cast<int32_t>(front.size()));
        // A single frame with no looping block gives -1.
        EXPECT_EQ(w.reader.gifMaxLoops(), -1);
    }
    {
        // A graphic control extension that no image follows still fixes the header.
        World w;
        const Bytes front = header();
        const Bytes lone = gce(3, 50);
        ASSERT_TRUE(w.load(concat({front, lone, gce(1, 7), image(), trailer()})));
        // The lone extension is the first opening block, so the header stops at its 0x21, not at
        // the later one.
        EXPECT_EQ(w.reader.gifHeaderLen(), static_cast<int32_t>(front.size()) + 1);
        // The frame's slice starts at the label of the second extension, the one just before its
        // image.
        EXPECT_EQ(w.reader.Frame(1)->FrameDataStart(), static_cast<int32_t>(front.size() + lone.size()) + 1);
        EXPECT_EQ(w.reader.Frame(1)->frameDelay(), 70);  // the later extension is the frame's
        EXPECT_TRUE(w.reader.gifUsesRestorePrev());        // every extension is looked at
    }
}

// An image without a graphic control extension of its own is a frame with the defaults
// (no delay, no disposal, opaque) whose slice starts at its separator, wherever it comes.
TEST(GifReader, ImagesWithoutTheirOwnExtensionAreFramesWithDefaults) {
    // `opens` is an index into `parts`, not a byte offset; the byte offset is computed by summing
    // the sizes of the parts before it.
    struct Frame {
        size_t opens;  // the part that opens its slice: an extension or the image itself
        int16_t delay;
        uint8_t disposal;
        bool transparent;
    };
    struct Case {
        const char* what;
        std::vector<Bytes> parts;
        int16_t maxLoops;
        std::vector<Frame> frames;
    };
    // A single image with no looping block gives a count of -1, several images give 0, and a
    // looping block gives its own count.
    const Case cases[] = {
        {"one GIF87a image", {header("GIF87a"), image(), trailer()}, -1, {{1, 0, 0, false}}},
        {"GIF87a with two images",
         {header("GIF87a"), image(), image(1, 1, 2, 2), trailer()},
         0,
         {{1, 0, 0, false}, {2, 0, 0, false}}},
        {"GIF87a with a comment between its images",
         {header("GIF87a"), image(0, 0, 8, 6, 1), comment("between"), image(4, 0, 4, 6), trailer()},
         0,
         {{1, 0, 0, false}, {3, 0, 0, false}}},
        {"an image after a frame with an extension",
         {header(), looping(2), gce(2, 10, 1), image(), image(3, 3, 1, 1), trailer()},
         2,
         {{2, 100, 2, true}, {4, 0, 0, false}}},
        {"with and without in turn",
         {header(), image(), gce(1, 20), image(), image(), gce(3, 5, 0), image(), trailer()},
         0,
         {{1, 0, 0, false}, {2, 200, 1, false}, {4, 0, 0, false}, {5, 50, 3, true}}},
    };
    for (const Case& c : cases) {
        World w;
        Bytes file;
        for (const Bytes& p : c.parts) append(file, p);
        ASSERT_TRUE(w.load(file)) << c.what;
        ASSERT_EQ(w.reader.gifFrameCount(), static_cast<int32_t>(c.frames.size())) << c.what;
        EXPECT_EQ(w.reader.gifMaxLoops(), c.maxLoops) << c.what;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            const Frame& want = c.frames[i];
            size_t at = 0;
            // The frame's expected offset is the total size of the parts before the one that opens
            // it.
            for (size_t p = 0; p < want.opens; ++p) at += c.parts[p].size();
            // A part beginning with 0x21 is an extension; any other part here is an image,
            // beginning with 0x2C.
            const bool extension = c.parts[want.opens][0] == 0x21;
            GifFrame& f = *w.reader.Frame(static_cast<int32_t>(i + 1));
            const std::string where = std::string(c.what) + ", frame " + std::to_string(i + 1);
            // An extension's slice starts at its label, one byte in; an image's slice starts at
            // its separator.
            EXPECT_EQ(f.FrameDataStart(), static_cast<int32_t>(at + (extension ? 1 : 0))) << where;
            EXPECT_EQ(f.sliceStartsAtImage(), !extension) << where;
            EXPECT_EQ(f.frameDelay(), want.delay) << where;
            EXPECT_EQ(f.FrameDisposal(), want.disposal) << where;
            EXPECT_EQ(f.isTransparent(), want.transparent) << where;
            if (!want.transparent) {
                EXPECT_EQ(f.FrameTransparentColor(), -1) << where;
            }
            // The defaults are what the file said: a host's change is undone back to them.
            f.setFrameDelay(990);
            f.setFrameDisposal(7);
            // Flags are combined to reset several attributes in one call.
            f.ResetFrameAttributes(GifFrame::kDelay | GifFrame::kDisposal);
            EXPECT_EQ(f.frameDelay(), want.delay) << where;
            EXPECT_EQ(f.FrameDisposal(), want.disposal) << where;
        }
    }
}

TEST(GifReader, SignatureIsCheckedWithoutCaseAndKeptAsWritten) {
    struct Case { const char* version; bool loads; };
    // The signature is matched without regard to case against GIF87a and GIF89a. Another version,
    // a space or a PNG signature fails.
    for (const Case c : {Case{"GIF89a", true}, Case{"GIF87a", true}, Case{"GIF89A", true}, Case{"gif87a", true},
                         Case{"GIF88a", false}, Case{"GIF89 ", false}, Case{"\x89PNG\r\n", false}}) {
        World w;
        EXPECT_EQ(w.load(concat({header(c.version), gce(), image(), trailer()})), c.loads) << c.version;
        if (c.loads) {
            // The version is kept exactly as written, case included.
            EXPECT_EQ(w.reader.gifVersion(), c.version);
        }
    }
}

TEST(GifReader, LoopCount) {
    struct Case {
        const char* what;
        Bytes file;
        bool loads;
        int16_t maxLoops;
    };
    // Only a looping block that comes before the first image counts. Placed later, it is ignored
    // and the default for the frame count applies. A count above 32767 fails the whole load.
    const Case cases[] = {
        {"one frame, no looping block", concat({header(), gce(), image(), trailer()}), true, -1},
        {"two frames, no looping block", concat({header(), gce(), image(), gce(), image(), trailer()}), true, 0},
        {"count 0", concat({header(), looping(0), gce(), image(), trailer()}), true, 0},
        {"count 5", concat({header(), looping(5), gce(), image(), gce(), image(), trailer()}), true, 5},
        {"count 32767", concat({header(), looping(32767), gce(), image(), trailer()}), true, 32767},
        {"count 40000", concat({header(), looping(40000), gce(), image(), trailer()}), false, 0},
        {"looping block after the first frame",
         concat({header(), gce(), image(), looping(5), gce(), image(), trailer()}), true, 0},
        {"looping block after the only frame", concat({header(), gce(), image(), looping(5), trailer()}), true, -1},
        {"looping block between the first extension and its image",
         concat({header(), gce(), looping(7), image(), trailer()}), true, 7},
    };
    for (const Case& c : cases) {
        World w;
        ASSERT_EQ(w.load(c.file), c.loads) << c.what;
        if (c.loads) {
            EXPECT_EQ(w.reader.gifMaxLoops(), c.maxLoops) << c.what;
        }
    }
}

TEST(GifReader, OtherApplicationExtensionsArePassedOver) {
    Bytes xmp = {0x21, 0xFF, 11};                                   // application extension, block size
    for (char ch : std::string_view("XMP DataXMP")) xmp.push_back(static_cast<unsigned char>(ch));  // id + auth
    append(xmp, {3, 0x01, 0x88, 0x13, 0});  // a sub-block that looks like a loop count, then terminator
    World w;
    ASSERT_TRUE(w.load(concat({header(), xmp, gce(), image(), trailer()})));
    // Only the NETSCAPE2.0 identifier carries a loop count, so this block changes nothing and the
    // count stays -1.
    EXPECT_EQ(w.reader.gifMaxLoops(), -1);

    // NETSCAPE with a sub-block other than the loop count: that byte is a sub-block size.
    Bytes buffering = {0x21, 0xFF, 11};
    for (char ch : std::string_view("NETSCAPE2.0")) buffering.push_back(static_cast<unsigned char>(ch));
    append(buffering, {5, 2, 0, 0, 1, 0, 0});  // 5-byte sub-block (id 2: buffering), terminator
    ASSERT_TRUE(w.load(concat({header(), buffering, gce(), image(), trailer()})));
    // A sub-block whose id isn't the loop count is skipped as a whole, leaving the count at -1 and
    // the frame intact.
    EXPECT_EQ(w.reader.gifMaxLoops(), -1);
    EXPECT_EQ(w.reader.gifFrameCount(), 1);
}

TEST(GifReader, DelayIsTimesTenAndMustFitSixteenBits) {
    struct Case { uint32_t delayCs; bool loads; int16_t ms; };
    // The delay in ms is the cs value times ten, and it must fit in int16_t. 3276 gives 32760,
    // while 3277 would give 32770 and fails the load.
    for (const Case c : {Case{0, true, 0}, Case{10, true, 100}, Case{3276, true, 32760}, Case{3277, false, 0},
                         Case{65535, false, 0}}) {
        World w;
        ASSERT_EQ(w.load(concat({header(), gce(0, c.delayCs), image(), trailer()})), c.loads) << c.delayCs;
        if (c.loads) {
            EXPECT_EQ(w.reader.Frame(1)->frameDelay(), c.ms);
        }
    }
}

TEST(GifReader, SixteenBitOverflowsFailTheLoad) {
    struct Case { const char* what; Bytes file; };
    // Every coordinate and size must be at most 32767. Any field at 32768 or above fails the load.
    const Case cases[] = {
        {"screen width", concat({header("GIF89a", 32768, 6), gce(), image(), trailer()})},
        {"screen 65535 x 65535", concat({header("GIF89a", 65535, 65535), gce(), image(), trailer()})},
        {"frame left", concat({header(), gce(), image(32768, 0), trailer()})},
        {"frame top", concat({header(), gce(), image(0, 40000), trailer()})},
        {"frame width", concat({header(), gce(), image(0, 0, 32768, 1), trailer()})},
        {"frame height", concat({header(), gce(), image(0, 0, 1, 65535), trailer()})},
    };
    for (const Case& c : cases) {
        World w;
        EXPECT_FALSE(w.load(c.file)) << c.what;
    }
    World w;
    // Each field at 32767 is allowed, even though left plus width would be 65534, because the
    // fields are checked one by one.
    ASSERT_TRUE(w.load(concat({header("GIF89a", 32767, 32767), gce(), image(32767, 32767, 32767, 32767), trailer()})));
    EXPECT_EQ(w.reader.gifLogicalWindowCx(), 32767);
}

TEST(GifReader, LogicalScreenGrowsToTheWidestAndTallestFrame) {
    World w;
    // Screen 10 x 10; a frame 40 wide pushed 100 to the right, and a 5 x 30 one.
    ASSERT_TRUE(w.load(concat({header("GIF89a", 10, 10), gce(), image(100, 0, 40, 5), gce(), image(0, 0, 5, 30),
                               trailer()})));
    EXPECT_EQ(w.reader.gifLogicalWindowCx(), 40);  // the offset is not added
    EXPECT_EQ(w.reader.gifLogicalWindowCy(), 30);
}

TEST(GifReader, StrayBytesBetweenBlocksAreSkipped) {
    World w;
    // 0x99 is no known block, so it is skipped together with the sub-block chain that follows it.
    Bytes unknown = {0x99, 2, 0xAB, 0xCD, 0};  // an unknown block byte, then a sub-block chain
    // Zero bytes between blocks are passed over, wherever they sit.
    ASSERT_TRUE(w.load(concat({header(), {0, 0, 0}, gce(), {0}, image(), {0, 0}, unknown, gce(), image(), {0},
                               trailer()})));
    EXPECT_EQ(w.reader.gifFrameCount(), 2);
}

TEST(GifReader, BackgroundColourComesFromTheGlobalTable) {
    struct Case { const char* what; int sizeField; int bkgIndex; int32_t color; };
    // The size field n gives 2^(n+1) entries, so 0 means 2 and 2 means 8. An index at or past the
    // end, or no table at all, gives 0.
    for (const Case c : {Case{"entry 1 of 2", 0, 1, entryColor(kGlobalBase, 1)},
                         Case{"entry 5 of 8", 2, 5, entryColor(kGlobalBase, 5)},
                         Case{"index past the table", 0, 2, 0},
                         Case{"no global table", kNoTable, 1, 0}}) {
        World w;
        ASSERT_TRUE(w.load(concat({header("GIF89a", 8, 6, c.sizeField, c.bkgIndex), gce(), image(), trailer()})))
            << c.what;
        EXPECT_EQ(w.reader.gifWindowBkgColor(), c.color) << c.what;
    }
}

TEST(GifReader, TransparentColourComesFromTheTableThatAppliesToTheFrame) {
    struct Case { const char* what; int globalField; int localField; int index; int32_t color; };
    // A frame's local table takes the place of the global one for that frame. With neither table,
    // or an index past the end, the colour is 0.
    for (const Case c : {Case{"global table of 2, index 1", 0, kNoTable, 1, entryColor(kGlobalBase, 1)},
                         Case{"local table wins", 0, 1, 3, entryColor(kLocalBase, 3)},
                         Case{"local table without a global one", kNoTable, 0, 1, entryColor(kLocalBase, 1)},
                         Case{"index past the table", 0, kNoTable, 2, 0},
                         Case{"no table at all", kNoTable, kNoTable, 1, 0}}) {
        World w;
        ASSERT_TRUE(w.load(concat({header("GIF89a", 8, 6, c.globalField, 0), gce(0, 0, c.index),
                                   image(0, 0, 8, 6, c.localField), trailer()})))
            << c.what;
        GifFrame& f = *w.reader.Frame(1);
        EXPECT_TRUE(f.isTransparent());
        EXPECT_EQ(f.FrameTransparentColor(), c.color) << c.what;
        // Asked with the negated flag, the reset returns the colour loaded from the file, here the
        // same one as before.
        EXPECT_EQ(f.ResetFrameAttributes(-GifFrame::kTransparentColor), c.color) << c.what;
    }
}

TEST(GifReader, TransparencyStateAndAnimationTime) {
    struct Case { const char* what; Bytes file; int32_t state; };
    // State 0 means no frame is transparent, 1 means every frame is, and 2 means only some are.
    const Case cases[] = {
        {"all opaque", concat({header(), gce(), image(), gce(), image(), trailer()}), 0},
        {"all transparent", concat({header(), gce(0, 0, 0), image(), gce(0, 0, 1), image(), trailer()}), 1},
        {"some transparent", concat({header(), gce(), image(), gce(0, 0, 1), image(), trailer()}), 2},
    };
    for (const Case& c : cases) {
        World w;
        ASSERT_TRUE(w.load(c.file));
        EXPECT_EQ(w.reader.gifTransparencyState(), c.state) << c.what;
    }

    World w;
    // With nothing loaded, both the state and the time are 0.
    EXPECT_EQ(w.reader.gifTransparencyState(), 0);
    EXPECT_EQ(w.reader.gifAnimationTime(), 0);
    // Delays of 0, 100 and 20 ms: the short ones count as the minimum frame delay.
    ASSERT_TRUE(w.load(concat({header(), gce(0, 0), image(), gce(0, 10), image(), gce(0, 2), image(), trailer()})));
    EXPECT_EQ(w.reader.gifMinFrameDelay(), 50);
    // Each delay below the 50 ms minimum counts as 50: 50 + 100 + 50 = 200.
    EXPECT_EQ(w.reader.gifAnimationTime(), 200);
    w.reader.setGifMinFrameDelay(3);
    // Asking for 3 stores 5, as this shows.
    EXPECT_EQ(w.reader.gifMinFrameDelay(), 5);
    // Now only the 0 is raised, to 5: 5 + 100 + 20 = 125.
    EXPECT_EQ(w.reader.gifAnimationTime(), 125);
    w.reader.Frame(1)->setFrameDelay(1000);  // a host's change counts
    // The changed 1000 replaces the raised 5: 1000 + 100 + 20 = 1120.
    EXPECT_EQ(w.reader.gifAnimationTime(), 1120);
}

TEST(GifReader, MalformedStructureFailsTheLoad) {
    struct Case { const char* what; Bytes file; };
    // The last case is a 13-byte GIF87a header with no table, an image separator that breaks off
    // after four bytes, and a trailer.
    const Case cases[] = {
        {"no trailer", concat({header(), gce(), image()})},
        {"trailer without a frame", concat({header(), comment("just words, no picture"), trailer()})},
        {"19 bytes", concat({header("GIF87a", 1, 1, kNoTable), {0x2C, 0, 0, 0, 0, 0x3B}})},
    };
    for (const Case& c : cases) {
        World w;
        EXPECT_FALSE(w.load(c.file)) << c.what;
        EXPECT_FALSE(w.reader.isLoaded()) << c.what;
        // A failed load closes the file it opened and leaves nothing loaded.
        EXPECT_EQ(w.files.openFiles, 0) << c.what;  // the file it opened is closed again
    }
}

TEST(GifReader, FileCutAtAnyByteFailsAndKeepsThePreviousGif) {
    const Bytes full = concat({header(), looping(3), comment("c"), gce(2, 5, 1), image(0, 0, 8, 6, 1),
                               gce(3, 7), image(1, 1, 2, 2), trailer()});
    World w;
    ASSERT_TRUE(w.load(full, "C:\\good.gif"));
    // Every prefix of the full file, from empty up to one byte short of the trailer, must fail.
    for (size_t len = 0; len < full.size(); ++len) {
        EXPECT_FALSE(w.load(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(len)), "C:\\cut.gif"))
            << len;
    }
    EXPECT_EQ(w.reader.gifFileName(), "C:\\good.gif");
    EXPECT_EQ(w.reader.gifFrameCount(), 2);
    EXPECT_EQ(w.reader.gifMaxLoops(), 3);
    // good.gif is still the one open file; none of the cut files stays open.
    EXPECT_EQ(w.files.openFiles, 1);
}

TEST(GifReader, FailedLoadLeavesThePreviousGifUntouched) {
    World w;
    ASSERT_TRUE(w.load(twoFrames(), "C:\\first.gif"));
    w.reader.Frame(2)->setFrameDelay(1234);  // a host's change survives too
    // The bytes are copied now so they can be compared after the failed loads.
    const std::vector<std::byte> stream2(w.reader.FrameStream(2).begin(), w.reader.FrameStream(2).end());
    const int32_t headerLen = w.reader.gifHeaderLen();

    // Differs in every recorded field, then fails on its delay.
    EXPECT_FALSE(w.load(concat({header("GIF87a", 99, 99, kNoTable), looping(9), gce(3, 4000), image(), trailer()}),
                        "C:\\second.gif"));
    // A path with no file behind it fails too, without disturbing anything.
    EXPECT_FALSE(w.reader.LoadGIF("C:\\missing.gif"));

    EXPECT_EQ(w.reader.gifFileName(), "C:\\first.gif");
    EXPECT_EQ(w.reader.gifVersion(), "GIF89a");
    EXPECT_EQ(w.reader.gifLogicalWindowCx(), 8);
    // The background comes from entry 1 of the first file's global table, not from the failed one.
    EXPECT_EQ(w.reader.gifWindowBkgColor(), entryColor(kGlobalBase, 1));
    EXPECT_EQ(w.reader.gifMaxLoops(), 0);
    EXPECT_FALSE(w.reader.gifUsesRestorePrev());
    EXPECT_EQ(w.reader.gifHeaderLen(), headerLen);
    ASSERT_EQ(w.reader.gifFrameCount(), 2);
    EXPECT_EQ(w.reader.Frame(2)->frameDelay(), 1234);
    const std::span<const std::byte> again = w.reader.FrameStream(2);
    EXPECT_TRUE(std::equal(again.begin(), again.end(), stream2.begin(), stream2.end()));
    // first.gif stays open, and the failed loads leave no file of their own open.
    EXPECT_EQ(w.files.openFiles, 1);
}

TEST(GifReader, SuccessfulLoadReplacesTheGifAndClosesTheOldFile) {
    World w;
    ASSERT_TRUE(w.load(twoFrames(), "C:\\first.gif"));
    ASSERT_TRUE(w.load(concat({header("GIF87a"), image(), trailer()}), "C:\\second.gif"));
    EXPECT_EQ(w.reader.gifFileName(), "C:\\second.gif");
    EXPECT_EQ(w.reader.gifFrameCount(), 1);
    EXPECT_EQ(w.reader.gifMaxLoops(), -1);
    // The old file was closed when the new one loaded, so just one file stays open.
    EXPECT_EQ(w.files.openFiles, 1);
}

TEST(GifReader, UnloadClosesTheFileAndKeepsTheDescriptiveFields) {
    World w;
    EXPECT_EQ(w.reader.gifFileName(), "{none}");
    ASSERT_TRUE(w.load(concat({header("GIF89A", 20, 30), looping(4), gce(3), image(), trailer()})));
    // Unloading clears the name, the frames and the open file, but keeps the version, the size and
    // the loop count as they were loaded.
    w.reader.UnloadGIF();
    EXPECT_FALSE(w.reader.isLoaded());
    EXPECT_EQ(w.files.openFiles, 0);
    EXPECT_EQ(w.reader.gifFileName(), "{none}");
    EXPECT_EQ(w.reader.gifFrameCount(), 0);
    // With no frames left, there is no frame 1 to return.
    EXPECT_EQ(w.reader.Frame(1), nullptr);
    EXPECT_EQ(w.reader.gifAnimationTime(), 0);
    EXPECT_EQ(w.reader.gifTransparencyState(), 0);
    EXPECT_EQ(w.reader.gifVersion(), "GIF89A");
    EXPECT_EQ(w.reader.gifLogicalWindowCx(), 20);
    EXPECT_EQ(w.reader.gifLogicalWindowCy(), 30);
    EXPECT_EQ(w.reader.gifMaxLoops(), 4);
    // A second unload, with nothing loaded, must not fail.
    w.reader.UnloadGIF();  // twice is harmless
}

TEST(GifReader, FrameIndexIsOneBased) {
    World w;
    // Before any load there are no frames at all.
    EXPECT_EQ(w.reader.Frame(1), nullptr);
    ASSERT_TRUE(w.load(twoFrames()));
    // Index 0, negative indices and any index past the count return null.
    EXPECT_EQ(w.reader.Frame(0), nullptr);
    EXPECT_EQ(w.reader.Frame(-1), nullptr);
    EXPECT_EQ(w.reader.Frame(3), nullptr);
    EXPECT_NE(w.reader.Frame(1), w.reader.Frame(2));
}

TEST(GifReader, MaxLoopsAssignment) {
    World w;
    // Values below -1 are stored as 1, as -5 shows. The values -1, 0 and 9 are kept as given.
    for (const auto& [given, stored] : {std::pair<int16_t, int16_t>{-5, 1}, {-1, -1}, {0, 0}, {9, 9}}) {
        w.reader.setGifMaxLoops(given);
        EXPECT_EQ(w.reader.gifMaxLoops(), stored) << given;
    }
}

TEST(GifReader, ColorFromTableReadsTheLoadedFile) {
    World w;
    int32_t index = 1;
    // With no file loaded, the lookup fails.
    EXPECT_FALSE(w.reader.ColorFromTable(14, index, 0));  // nothing loaded
    // A global table size field of 1 gives 4 entries.
    ASSERT_TRUE(w.load(concat({header("GIF89a", 8, 6, 1), gce(), image(), trailer()})));

    struct Case { int32_t seekIdx; int32_t index; uint8_t sizeField; bool ok; int32_t result; };
    // Moving seekIdx from 14 to 17, three bytes on, shifts the lookup by one entry. Negative
    // indices are left as they are, an index past the table gives 0, and a table reaching past the
    // end of the file fails with the index unchanged.
    for (const Case c : {Case{14, 3, 1, true, entryColor(kGlobalBase, 3)},
                         Case{14, -7, 1, true, -7},    // negative indices stay
                         Case{14, 4, 1, true, 0},      // past a 4-entry table
                         Case{17, 0, 1, true, entryColor(kGlobalBase, 1)},
                         Case{14, 1000, 200, false, 1000},  // past the end of the file
                         Case{-100, 0, 1, false, 0}}) {
        // The index is an in-out value: on success it holds the colour found, and on failure it
        // keeps its old value.
        int32_t t = c.index;
        EXPECT_EQ(w.reader.ColorFromTable(c.seekIdx, t, c.sizeField), c.ok) << c.seekIdx << " " << c.index;
        EXPECT_EQ(t, c.result) << c.seekIdx << " " << c.index;
    }
}

}  // namespace
}  // namespace lumvex
