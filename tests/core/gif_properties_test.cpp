/*
 * Tests GifControl's saving and restoring of its settings and of the GIF itself, its frame editing
 * and the loading or unloading that follows from setting a file name. WriteProperties puts each
 * value, with its default, into a MemoryPropertyStore in a fixed order, and puts the whole file in
 * as bytes. ReadProperties reads the values back and writes the embedded bytes to a temporary file
 * named by GetTempGifPath, then loads that copy. That copy is deleted when another GIF replaces
 * it, when the name is cleared and when the control is destroyed. RemoveFrame and MoveFrame
 * recompute the logical window from the frames' placed edges.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/gif/gif_properties.h"
#include "fakes/gif_control_fakes.h"
#include "gif_fixtures.h"

namespace lumvex {
namespace {

using namespace test::gif;

// Each test builds its own World, so no temporary files, stores or loaded GIFs carry over between
// cases.
struct World : test::GifControlWorld {};

// Comments before the trailer bring the file to exactly `size` bytes.
Bytes padded(Bytes body, size_t size) {
    // One byte is kept back for the trailer; a 100-byte body padded to 1000 leaves 899 bytes for
    // comments.
    size_t rem = size - body.size() - 1;  // the trailer
    while (rem > 0) {
        // Full 259-byte comments are taken only while more than 264 bytes remain; past that, the
        // rest goes into one last comment. For 899 this gives 259, 259, 259 and then 122.
        const size_t block = rem > 259 + 5 ? 259 : rem;  // 4 bytes of framing, up to 255 of text
        // Each comment is its text plus the 4 framing bytes, so it fills exactly `block` bytes of
        // the count.
        append(body, comment(std::string(block - 4, 'x')));
        rem -= block;
    }
    // The trailer comes after the padding, so the file still ends the way a GIF must.
    append(body, trailer());
    return body;
}

// Two frames with looping count 3, a thousand bytes in all.
Bytes thousandBytes() {
    // Frame 1 has disposal 0 and a 10 cs delay. Frame 2, 4 x 3 at (2, 1), has disposal 2 and a
    // transparent index of 1. Comments pad the file to exactly 1000 bytes.
    return padded(concat({header(), looping(3), gce(0, 10), image(), gce(2, 10, 1), image(2, 1, 4, 3)}), 1000);
}

// The store holds embedded file data as std::byte, so fixture bytes must be converted before they
// can be compared as a PropertyValue.
std::vector<std::byte> asBytes(const Bytes& b) {
    std::vector<std::byte> out(b.size());
    for (size_t i = 0; i < b.size(); ++i) out[i] = std::byte{b[i]};
    return out;
}

// Each value is changed away from what the load set, so that a restored value can only have come
// from the store.
TEST(GifProperties, StoreRoundTripEmbedsTheFileAndRestoresItBesideTheProgram) {
    const Bytes file = thousandBytes();
    // Guards the padding arithmetic, since the fileLen expectation below depends on this exact
    // size.
    ASSERT_EQ(file.size(), 1000u);
    // The store outlives the writing World so that a second, fresh World can read it.
    test::MemoryPropertyStore store;
    {
        World w;
        ASSERT_TRUE(w.load(file));
        w.control.setGifMaxLoops(7);
        w.control.setAutoSize(false);
        w.control.setStretch(1);
        w.control.setStretchMethod(1);
        w.control.setBackColor(0x00FFFFFF);
        w.control.setGifMinFrameDelay(20);
        w.control.WriteProperties(store);
    }
    // store.order records the order of the writes, which puts the scale values after minDelay and
    // the length before the data.
    EXPECT_EQ(store.order, (std::vector<std::string>{"nrLoops", "autoSize", "bkColor", "minDelay", "scaleFactor",
                                                     "scaleMode", "fileLen", "fileData"}));
    const auto& v = store.values;
    // Each entry carries both the value written and the default it was written against.
    EXPECT_EQ(v.at("nrLoops").value, PropertyValue{int16_t{7}});
    EXPECT_EQ(v.at("nrLoops").defaultValue, PropertyValue{int16_t{0}});
    EXPECT_EQ(v.at("autoSize").value, PropertyValue{false});
    EXPECT_EQ(v.at("autoSize").defaultValue, PropertyValue{true});
    EXPECT_EQ(v.at("bkColor").value, PropertyValue{int32_t{0x00FFFFFF}});
    EXPECT_EQ(v.at("bkColor").defaultValue, PropertyValue{static_cast<int32_t>(0x8000000F)});
    EXPECT_EQ(v.at("minDelay").value, PropertyValue{int16_t{20}});
    EXPECT_EQ(v.at("minDelay").defaultValue, PropertyValue{int16_t{50}});
    EXPECT_EQ(v.at("scaleFactor").value, PropertyValue{int16_t{1}});
    EXPECT_EQ(v.at("scaleMode").value, PropertyValue{int16_t{1}});
    // For the 1000-byte file the stored length is 999, one less than its size.
    EXPECT_EQ(v.at("fileLen").value, PropertyValue{int32_t{999}});
    EXPECT_EQ(v.at("fileLen").defaultValue, std::nullopt);  // always written
    EXPECT_EQ(v.at("fileData").value, PropertyValue{asBytes(file)});

    // A new World has no file of its own; everything it shows has to come from the store.
    World r;
    ASSERT_TRUE(r.control.ReadProperties(store));
    // The fake's folder plus the first free name, index 0, since nothing is occupied.
    const std::string temp = "C:\\Program Files\\Lumvex\\~tLV(0).gif";
    ASSERT_EQ(r.temp.files.count(temp), 1u);
    EXPECT_EQ(r.temp.files.at(temp), file);
    EXPECT_EQ(r.control.gifFileName(), temp);
    EXPECT_TRUE(r.control.gifTempFile());
    // Two frames show that the copy itself was loaded, not just written.
    EXPECT_EQ(r.control.gifFrameCount(), 2);
    // The stored values replace what the load set: the file said 3 loops.
    EXPECT_EQ(r.control.gifMaxLoops(), 7);
    EXPECT_FALSE(r.control.AutoSize());
    EXPECT_EQ(r.control.Stretch(), 1);
    EXPECT_EQ(r.control.StretchMethod(), 1);
    EXPECT_EQ(r.control.BackColor(), 0x00FFFFFF);
    EXPECT_EQ(r.control.gifMinFrameDelay(), 20);

    // The copy goes when the GIF is replaced.
    ASSERT_TRUE(r.load(file, "C:\\b.gif"));
    EXPECT_EQ(r.temp.deleted, (std::vector<std::string>{temp}));
    EXPECT_FALSE(r.control.gifTempFile());
}

// The store holds only the file; every other value is absent and so falls back to its default.
TEST(GifProperties, TheTemporaryCopyGoesOnUnloadAndWithTheControl) {
    test::MemoryPropertyStore store;
    store.write("fileLen", int32_t{999}, std::nullopt);
    store.write("fileData", asBytes(thousandBytes()), std::nullopt);
    {
        World w;
        // With index 0 taken, the restore has to pick index 1.
        w.temp.occupy("C:\\Program Files\\Lumvex\\~tLV(0).gif");  // another instance's copy
        ASSERT_TRUE(w.control.ReadProperties(store));
        EXPECT_EQ(w.control.gifFileName(), "C:\\Program Files\\Lumvex\\~tLV(1).gif");
        w.control.setGifFileName("");
        EXPECT_EQ(w.control.gifFileName(), "{none}");
        EXPECT_EQ(w.temp.deleted, (std::vector<std::string>{"C:\\Program Files\\Lumvex\\~tLV(1).gif"}));
        // Only the copy this control made is deleted.
        EXPECT_EQ(w.temp.files.size(), 1u);  // the other copy stays
    }
    {
        World w;
        // The control is built on the World's own fakes, so it can be destroyed on its own while
        // the fakes it uses are still alive.
        auto control = std::make_unique<GifControl>(
            GifControlPorts{w.files, w.decoder, w.surface, w.timer, w.clock, w.temp});
        ASSERT_TRUE(control->ReadProperties(store));
        // Nothing is deleted while the control still holds the copy.
        EXPECT_TRUE(w.temp.deleted.empty());
        control.reset();  // destroying the control unloads
        EXPECT_EQ(w.temp.deleted, (std::vector<std::string>{"C:\\Program Files\\Lumvex\\~tLV(0).gif"}));
    }
}

TEST(GifProperties, ANameIsFreeWhenNoFileHasIt) {
    struct Case {
        const char* folder;
        std::vector<std::string> taken;
        const char* want;
    } cases[] = {
        {"C:\\Lumvex", {}, "C:\\Lumvex\\~tLV(0).gif"},
        {"C:\\Lumvex\\", {}, "C:\\Lumvex\\~tLV(0).gif"},  // no doubled separator
        {"C:\\Lumvex", {"C:\\Lumvex\\~tLV(0).gif"}, "C:\\Lumvex\\~tLV(1).gif"},
        {"C:\\Lumvex", {"C:\\Lumvex\\~tLV(0).gif", "C:\\Lumvex\\~tLV(1).gif"}, "C:\\Lumvex\\~tLV(2).gif"},
        {"C:\\Lumvex", {"C:\\Lumvex\\~tLV(1).gif"}, "C:\\Lumvex\\~tLV(0).gif"},  // the first free one
    };
    // Each case has a fresh fake file set, so the names taken in one case don't leak into the
    // next.
    for (const Case& c : cases) {
        test::MemoryByteSource files;
        test::MemoryTempFiles temp(files);
        temp.folder = c.folder;
        for (const std::string& t : c.taken) temp.occupy(t);
        // The message names the folder and the count of taken names, which tells the cases apart.
        EXPECT_EQ(GetTempGifPath(temp), c.want) << c.folder << " " << c.taken.size();
    }
}

// With nothing loaded the length is written as a 16-bit zero, not the 32-bit length used when a
// file exists, and no data entry follows it.
TEST(GifProperties, WithoutAGifOnlyAZeroLengthIsStored) {
    World w;
    test::MemoryPropertyStore store;
    w.control.WriteProperties(store);
    EXPECT_EQ(store.values.at("fileLen").value, PropertyValue{int16_t{0}});
    EXPECT_EQ(store.values.count("fileData"), 0u);

    World r;
    // A zero length restores successfully without writing any temporary file.
    ASSERT_TRUE(r.control.ReadProperties(store));
    EXPECT_EQ(r.control.gifFileName(), "{none}");
    EXPECT_TRUE(r.temp.files.empty());
    // Defaults where the store has nothing.
    EXPECT_TRUE(r.control.AutoSize());
    EXPECT_EQ(r.control.BackColor(), static_cast<int32_t>(0x8000000F));
    EXPECT_EQ(r.control.gifMinFrameDelay(), 50);
}

TEST(GifProperties, ARestoreThatFailsLeavesTheControlEmptyButTakesTheValues) {
    // A GIF89a header for 8 x 6 with no global table, then a comment "abc" and a stray 0, with no
    // image and no trailer. The copy gets written, but it doesn't load.
    const Bytes broken = {'G', 'I', 'F', '8', '9', 'a', 8, 0, 6, 0, 0, 0, 0, 0x21, 0xFE, 3, 'a', 'b', 'c', 0, 0};
    struct Case {
        const char* what;
        std::optional<PropertyValue> data;
        bool failWrite;
        bool fileStays;
    } cases[] = {
        {"no data", std::nullopt, false, false},
        {"data of the wrong kind", PropertyValue{int32_t{5}}, false, false},
        {"the copy cannot be written", PropertyValue{asBytes(thousandBytes())}, true, false},
        {"the copy is no GIF we play", PropertyValue{asBytes(broken)}, false, true},
    };
    for (const Case& c : cases) {
        test::MemoryPropertyStore store;
        store.write("fileLen", int32_t{999}, std::nullopt);
        if (c.data) store.write("fileData", *c.data, std::nullopt);
        // This value comes after the file data, so reading it shows that the reading went on past
        // a failed restore.
        store.write("scaleFactor", int16_t{2}, std::nullopt);
        World w;
        w.temp.failWrites = c.failWrite;
        // A failed restore of the file still counts as a successful read.
        EXPECT_TRUE(w.control.ReadProperties(store)) << c.what;
        EXPECT_EQ(w.control.gifFileName(), "{none}") << c.what;
        EXPECT_FALSE(w.control.gifTempFile()) << c.what;
        // Only the unplayable copy stays on disk; the other cases never write one.
        EXPECT_EQ(w.temp.files.size(), c.fileStays ? 1u : 0u) << c.what;
        EXPECT_EQ(w.control.Stretch(), 2) << c.what;
    }
}

// The values before the one that doesn't fit are taken; the ones after it are never read.
TEST(GifProperties, AStoredValueThatDoesNotFitEndsTheReading) {
    test::MemoryPropertyStore store;
    store.write("nrLoops", int16_t{4}, std::nullopt);
    // A 16-bit zero is accepted for a flag and read as false.
    store.write("autoSize", int16_t{0}, std::nullopt);           // any number reads as a flag
    // Three bytes can't be a colour, so the read stops at this entry.
    store.write("bkColor", std::vector<std::byte>(3), std::nullopt);  // no colour
    store.write("minDelay", int16_t{90}, std::nullopt);
    World w;
    EXPECT_FALSE(w.control.ReadProperties(store));  // reaches the host: nothing was restored
    // Values read before the failure stay applied.
    EXPECT_EQ(w.control.gifMaxLoops(), 4);
    EXPECT_FALSE(w.control.AutoSize());
    EXPECT_EQ(w.control.gifMinFrameDelay(), 50);  // not reached

    // Rewriting nrLoops with a 32-bit 40000 makes the very first value fail.
    store.write("nrLoops", int32_t{40000}, std::nullopt);  // past 16 bits
    World v;
    EXPECT_FALSE(v.control.ReadProperties(store));
    // Nothing was taken, so the count stays at the control's own unloaded value of -1, not at the
    // stored default of 0.
    EXPECT_EQ(v.control.gifMaxLoops(), -1);
}

// Three frames: 8 x 6 at (0, 0), 4 x 3 at (2, 1), 2 x 2 at (1, 1).
Bytes threeFrames() {
    // Frame 1 alone sets the 8 x 6 size; the others sit inside it.
    return concat({header(), gce(), image(0, 0, 8, 6), gce(), image(2, 1, 4, 3), gce(), image(1, 1, 2, 2), trailer()});
}

TEST(GifProperties, RemoveFrameKeepsAtLeastOneFrame) {
    struct Case {
        int32_t index;
        bool ok;
        int32_t count;
    } cases[] = {{2, true, 2}, {0, false, 3}, {-1, false, 3}, {4, false, 3}, {3, true, 2}};
    for (const Case& c : cases) {
        World w;
        ASSERT_TRUE(w.load(threeFrames()));
        // Starting with true shows that a successful removal clears the flag itself.
        bool resized = true;
        EXPECT_EQ(w.control.RemoveFrame(c.index, resized), c.ok) << c.index;
        EXPECT_EQ(w.control.gifFrameCount(), c.count) << c.index;
        if (c.ok) {
            EXPECT_FALSE(resized) << c.index;  // frame 1 still spans the screen
        }
    }
    World w;
    bool resized = false;
    // With nothing loaded, there is no frame to remove.
    EXPECT_FALSE(w.control.RemoveFrame(1, resized));  // nothing loaded
    ASSERT_TRUE(w.load(concat({header(), gce(), image(), trailer()})));
    // The last remaining frame can't be removed.
    EXPECT_FALSE(w.control.RemoveFrame(1, resized));  // the only frame
    // Removing the frame that set the size shrinks the logical window to the others.
    ASSERT_TRUE(w.load(threeFrames()));
    // Without the 8 x 6 frame, the edges come from the others: 2 + 4 = 6 wide and 1 + 3 = 4 high,
    // against 3 x 3 for the 2 x 2 frame at (1, 1).
    ASSERT_TRUE(w.control.RemoveFrame(1, resized));
    EXPECT_TRUE(resized);
    EXPECT_EQ(w.control.reader().gifLogicalWindowCx(), 6);
    EXPECT_EQ(w.control.reader().gifLogicalWindowCy(), 4);
    // AutoSize is on by default, so the surface follows the new logical size.
    EXPECT_EQ(w.surface.outer, (PixelSize{6, 4}));  // AutoSize followed
}

TEST(GifProperties, MoveFrameGrowsTheLogicalWindowByTheOffsets) {
    World w;
    bool resized = false;
    // With nothing loaded, there is no frame to move.
    EXPECT_FALSE(w.control.MoveFrame(1, 10, 10, resized));  // nothing loaded
    ASSERT_TRUE(w.load(concat({header("GIF89a", 100, 50), gce(), image(0, 0, 100, 50), trailer()})));
    // A move adds the offsets to the frame's far edge: 10 + 100 = 110 wide and 10 + 50 = 60 high.
    ASSERT_TRUE(w.control.MoveFrame(1, 10, 10, resized));
    EXPECT_TRUE(resized);
    EXPECT_EQ(w.control.reader().gifLogicalWindowCx(), 110);
    EXPECT_EQ(w.control.reader().gifLogicalWindowCy(), 60);
    EXPECT_EQ(w.control.reader().Frame(1)->FrameLeft(), 10);
    EXPECT_EQ(w.control.reader().Frame(1)->ResetFrameAttributes(-8), 0);  // the loaded left stays

    struct Case {
        int32_t index, x, y;
    } refused[] = {
        {2, 0, 0},          // no such frame
        {0, 0, 0},
        {1, 40000, 0},      // past 16 bits
        {1, 0, -40000},
        {1, 32700, 0},      // the bounding box would pass 32767
    };
    // 32700 + 100 = 32800 passes 32767, and 40000 doesn't fit 16 bits. Every refusal leaves the
    // 110-wide window alone.
    for (const Case& c : refused) EXPECT_FALSE(w.control.MoveFrame(c.index, c.x, c.y, resized)) << c.x << "," << c.y;
    EXPECT_EQ(w.control.reader().gifLogicalWindowCx(), 110);
}

TEST(GifProperties, TheBoundingBoxIgnoresTheScreenDescriptor) {
    World w;
    // The file claims a 200 x 100 screen for one 8 x 6 frame at (3, 2).
    ASSERT_TRUE(w.load(concat({header("GIF89a", 200, 100), gce(), image(3, 2, 8, 6), trailer()})));
    bool resized = false;
    // Moving to the spot the frame already has still recomputes the box, which is 3 + 8 = 11 by 2
    // + 6 = 8, not the 200 x 100 screen.
    ASSERT_TRUE(w.control.MoveFrame(1, 3, 2, resized));  // the same place
    EXPECT_TRUE(resized);
    EXPECT_EQ(w.control.reader().gifLogicalWindowCx(), 11);
    EXPECT_EQ(w.control.reader().gifLogicalWindowCy(), 8);
    // The box is already 11 x 8 now, so nothing changes and resized stays false.
    ASSERT_TRUE(w.control.MoveFrame(1, 3, 2, resized));
    EXPECT_FALSE(resized);
}

TEST(GifProperties, FileNameAssignmentLoadsOrUnloads) {
    World w;
    // The file is registered under the name the control will be given.
    w.files.add("C:\\a.gif", threeFrames());
    w.control.setGifFileName("C:\\a.gif");
    EXPECT_EQ(w.control.gifFileName(), "C:\\a.gif");
    w.control.setGifFileName("C:\\missing.gif");  // a failed load keeps what is shown
    EXPECT_EQ(w.control.gifFileName(), "C:\\a.gif");
    // An empty name unloads: the name shows "{none}" and no frames are left.
    w.control.setGifFileName("");
    EXPECT_EQ(w.control.gifFileName(), "{none}");
    EXPECT_EQ(w.control.gifFrameCount(), 0);
}

}  // namespace
}  // namespace lumvex
