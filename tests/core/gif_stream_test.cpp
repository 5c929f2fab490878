#include <gtest/gtest.h>

#include <vector>

#include "core/gif/gif_reader.h"
#include "fakes/memory_byte_source.h"
#include "gif_fixtures.h"

namespace lumvex {
namespace {

using namespace test::gif;

Bytes toBytes(std::span<const std::byte> s) {
    Bytes b;
    for (std::byte x : s) b.push_back(static_cast<unsigned char>(x));
    return b;
}

struct World {
    test::MemoryByteSource files;
    GifReader reader{files};
    bool load(const Bytes& bytes) {
        files.add("C:\\a.gif", bytes);
        return reader.LoadGIF("C:\\a.gif");
    }
    Bytes stream(int32_t i) { return toBytes(reader.FrameStream(i)); }
};

struct FakePicture : Picture {
    PixelSize size() const override { return {1, 1}; }
    bool hasHandle() const override { return true; }
    Raster pixels() const override { return {}; }
};

struct RecordingDecoder : PictureDecoder {
    PicturePtr pictureFromBytes(std::span<const std::byte> bytes) override {
        seen.push_back(toBytes(bytes));
        return fail ? nullptr : std::make_shared<FakePicture>();
    }
    std::vector<Bytes> seen;
    bool fail = false;
};

TEST(GifStream, SingleFrameStreamIsTheFileUpToItsDataThenATrailer) {
    for (const Bytes& file : {concat({header(), looping(2), gce(1, 10, 0), image(), trailer()}),
                              concat({header("GIF87a"), image(1, 2, 3, 4, 1), trailer()})}) {
        World w;
        ASSERT_TRUE(w.load(file));
        EXPECT_EQ(w.stream(1), file);
    }
    // Blocks after the frame's data are not part of its stream.
    World w;
    const Bytes frame = concat({header(), gce(), image()});
    ASSERT_TRUE(w.load(concat({frame, comment("after"), trailer()})));
    EXPECT_EQ(w.stream(1), concat({frame, trailer()}));
}

TEST(GifStream, EachFrameIsTheHeaderItsOwnSliceAndATrailer) {
    const Bytes front = concat({header(), looping(0), comment("front")});
    const Bytes firstGce = gce(0, 10);
    const Bytes first = image(0, 0, 8, 6);
    // Frame 2 carries a comment between its extension and its image descriptor.
    const Bytes secondGce = gce(2, 30, 1);
    const Bytes second = concat({comment("inside"), image(2, 2, 3, 3, 0)});
    World w;
    ASSERT_TRUE(w.load(concat({front, firstGce, first, secondGce, second, trailer()})));

    // The header ends with the first extension's introducer; every slice starts at its label.
    const Bytes streamHeader = concat({front, {0x21}});
    EXPECT_EQ(w.stream(1), concat({streamHeader, Bytes(firstGce.begin() + 1, firstGce.end()), first, trailer()}));
    EXPECT_EQ(w.stream(2), concat({streamHeader, Bytes(secondGce.begin() + 1, secondGce.end()), second, trailer()}));
    // Building frame 1 again after the longer frame 2 leaves nothing of frame 2 in its stream.
    EXPECT_EQ(w.stream(1).size(), streamHeader.size() + firstGce.size() - 1 + first.size() + 1);
}

TEST(GifStream, LaterFramesJoinAHeaderThatStopsAtTheFirstImage) {
    // The first image has no graphic control extension, the second has one.
    const Bytes front = header();
    const Bytes first = image();
    const Bytes secondGce = gce(0, 5);
    const Bytes second = image(1, 1, 2, 2);
    World w;
    ASSERT_TRUE(w.load(concat({front, first, secondGce, second, trailer()})));
    EXPECT_EQ(w.reader.gifHeaderLen(), static_cast<int32_t>(front.size()));
    EXPECT_EQ(w.stream(1), concat({front, first, trailer()}));
    // The slice starts at the 0xF9 label; the stream gets its introducer back.
    EXPECT_EQ(w.stream(2), concat({front, secondGce, second, trailer()}));
}

// Whether a stream has an introducer between the header and the slice follows where the
// slice starts (at its extension's label or at its image separator), whatever the frame's
// place in the list once frames have been removed.
TEST(GifStream, TheJoinFollowsWhereTheSliceStartsNotTheFramesPlace) {
    const Bytes front = header();
    const Bytes plain = image();                   // the first image, without an extension
    const Bytes firstGce = gce(1, 4);
    const Bytes secondGce = gce(2, 5);
    const Bytes second = image(1, 1, 2, 2);
    const Bytes thirdGce = gce(3, 6, 1);
    const Bytes third = image(2, 0, 3, 3, 0);
    struct Case {
        const char* what;
        Bytes file;
        std::vector<int32_t> removed;  // in this order
        std::vector<Bytes> streams;    // of the frames left
    };
    const Case cases[] = {
        {"first frame without an extension removed", concat({front, plain, secondGce, second, trailer()}), {1},
         {concat({front, secondGce, second, trailer()})}},
        {"the frame after it removed", concat({front, plain, secondGce, second, thirdGce, third, trailer()}), {2},
         {concat({front, plain, trailer()}), concat({front, thirdGce, third, trailer()})}},
        {"both of the first two removed", concat({front, plain, secondGce, second, thirdGce, third, trailer()}),
         {1, 1},
         {concat({front, thirdGce, third, trailer()})}},
        {"first frame with an extension removed",
         concat({front, firstGce, plain, secondGce, second, trailer()}), {1},
         {concat({front, secondGce, second, trailer()})}},
        // Later images without an extension of their own: their streams drop the header's
        // trailing introducer, or never had it.
        {"GIF87a with two images", concat({header("GIF87a"), plain, third, trailer()}), {},
         {concat({header("GIF87a"), plain, trailer()}), concat({header("GIF87a"), third, trailer()})}},
        {"an image after a frame with an extension", concat({front, firstGce, plain, third, trailer()}), {},
         {concat({front, firstGce, plain, trailer()}), concat({front, third, trailer()})}},
        {"with and without in turn, the first removed",
         concat({front, firstGce, plain, second, thirdGce, third, trailer()}), {1},
         {concat({front, second, trailer()}), concat({front, thirdGce, third, trailer()})}},
    };
    for (const Case& c : cases) {
        World w;
        ASSERT_TRUE(w.load(c.file)) << c.what;
        for (int32_t i : c.removed) ASSERT_TRUE(w.reader.RemoveFrame(i)) << c.what;
        ASSERT_EQ(w.reader.gifFrameCount(), static_cast<int32_t>(c.streams.size())) << c.what;
        // Backwards too: each build writes the joining byte afresh.
        for (int32_t i = 1; i <= w.reader.gifFrameCount(); ++i)
            EXPECT_EQ(w.stream(i), c.streams[static_cast<size_t>(i - 1)]) << c.what << ", frame " << i;
        for (int32_t i = w.reader.gifFrameCount(); i >= 1; --i)
            EXPECT_EQ(w.stream(i), c.streams[static_cast<size_t>(i - 1)]) << c.what << ", frame " << i;
    }
}

TEST(GifStream, BuildsInOneBufferAndReadsTheFrameAgainEachTime) {
    World w;
    ASSERT_TRUE(w.load(concat({header(), gce(), image(0, 0, 8, 6, 2), gce(), image(), trailer()})));
    const std::byte* buffer = w.reader.FrameStream(2).data();
    const int readsBefore = w.files.reads;
    for (int32_t i : {1, 2, 1, 2}) EXPECT_EQ(w.reader.FrameStream(i).data(), buffer);
    EXPECT_EQ(w.files.reads - readsBefore, 4);
}

TEST(GifStream, NoFrameNoStream) {
    World w;
    RecordingDecoder decoder;
    EXPECT_TRUE(w.reader.FrameStream(1).empty());
    EXPECT_EQ(w.reader.FrameImage(1, decoder), nullptr);
    ASSERT_TRUE(w.load(concat({header(), gce(), image(), gce(), image(), trailer()})));
    for (int32_t i : {0, -1, 3}) {
        EXPECT_TRUE(w.reader.FrameStream(i).empty()) << i;
        EXPECT_EQ(w.reader.FrameImage(i, decoder), nullptr) << i;
    }
    w.reader.UnloadGIF();
    EXPECT_TRUE(w.reader.FrameStream(1).empty());
    EXPECT_TRUE(decoder.seen.empty());
}

TEST(GifStream, FrameImageHandsTheStreamToTheDecoder) {
    World w;
    RecordingDecoder decoder;
    ASSERT_TRUE(w.load(concat({header(), gce(), image(), gce(), image(3, 3, 1, 1), trailer()})));
    EXPECT_NE(w.reader.FrameImage(2, decoder), nullptr);
    ASSERT_EQ(decoder.seen.size(), 1u);
    EXPECT_EQ(decoder.seen[0], w.stream(2));
    decoder.fail = true;
    EXPECT_EQ(w.reader.FrameImage(1, decoder), nullptr);
}

}  // namespace
}  // namespace lumvex
