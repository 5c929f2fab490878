#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/browse/orientation.h"
#include "fakes/memory_byte_source.h"

namespace lumvex {
namespace {

using Bytes = std::vector<unsigned char>;

void Put16(Bytes& b, bool little, uint32_t v) {
    if (little) b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)});
    else b.insert(b.end(), {uint8_t(v >> 8), uint8_t(v)});
}
void Put32(Bytes& b, bool little, uint32_t v) {
    if (little) b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
    else b.insert(b.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

struct Entry {
    uint16_t tag, type;
    uint32_t count, value;  // a short value sits in the first two bytes of the field
};

// A TIFF structure whose first directory, at `ifdAt` (8: right after the header), holds `entries`.
Bytes Tiff(bool little, std::vector<Entry> entries, uint32_t ifdAt = 8) {
    Bytes b = little ? Bytes{'I', 'I'} : Bytes{'M', 'M'};
    Put16(b, little, 42);
    Put32(b, little, ifdAt);
    b.resize(ifdAt, 0);
    Put16(b, little, uint32_t(entries.size()));
    for (const Entry& e : entries) {
        Put16(b, little, e.tag);
        Put16(b, little, e.type);
        Put32(b, little, e.count);
        if (e.type == 3) {
            Put16(b, little, e.value);
            Put16(b, little, 0);
        } else {
            Put32(b, little, e.value);
        }
    }
    Put32(b, little, 0);  // no next directory
    return b;
}

Bytes Segment(uint8_t marker, const Bytes& body) {
    Bytes b{0xFF, marker};
    Put16(b, false, uint32_t(body.size() + 2));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// SOI, a JFIF APP0, the Exif APP1 around `tiff`, then the start of the image data.
Bytes Jpeg(const Bytes& tiff, bool exifFirst = false) {
    Bytes b{0xFF, 0xD8};
    Bytes exif{'E', 'x', 'i', 'f', 0, 0};
    exif.insert(exif.end(), tiff.begin(), tiff.end());
    const Bytes app0 = Segment(0xE0, {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
    const Bytes app1 = Segment(0xE1, exif);
    for (const Bytes* s : exifFirst ? std::vector{&app1, &app0} : std::vector{&app0, &app1}) b.insert(b.end(), s->begin(), s->end());
    const Bytes sos = Segment(0xDA, {1, 1, 0, 0, 63, 0});
    b.insert(b.end(), sos.begin(), sos.end());
    b.insert(b.end(), {0x12, 0x34, 0xFF, 0xD9});
    return b;
}

int32_t Orientation(const Bytes& bytes) {
    test::MemoryByteSource src;
    src.add("f", bytes);
    auto file = src.open("f");
    return ReadOrientation(*file);
}

const Entry kWidth{0x0100, 3, 1, 40};

TEST(Orientation, EveryValueInBothByteOrdersFromJpegAndTiff) {
    for (bool little : {true, false})
        for (uint16_t v = 1; v <= 8; ++v) {
            const Bytes tiff = Tiff(little, {kWidth, {0x0112, 3, 1, v}});
            EXPECT_EQ(Orientation(Jpeg(tiff)), v) << (little ? "II " : "MM ") << v;
            EXPECT_EQ(Orientation(Jpeg(tiff, true)), v) << "Exif before JFIF " << v;
            EXPECT_EQ(Orientation(tiff), v) << "a TIFF file " << v;
        }
    EXPECT_FALSE(OrientationSwapsSides(4));
    EXPECT_TRUE(OrientationSwapsSides(6));
}

TEST(Orientation, MalformedOrMissingReadsAsStored) {
    const Bytes good = Tiff(true, {kWidth, {0x0112, 3, 1, 6}});
    Bytes ifdPastEnd = good;
    ifdPastEnd[4] = 0xF0;  // the directory offset points past the end
    Bytes hugeCount = good;
    hugeCount[8] = 0xFF, hugeCount[9] = 0xFF;
    Bytes wrongMagic = good;
    wrongMagic[2] = 43;
    // A TIFF file whose directory lies at its end, after the pixel data, is read too.
    Bytes late = Tiff(false, {{0x0112, 3, 1, 3}}, 4000);
    struct {
        const char* what;
        Bytes bytes;
        int32_t expected;
    } cases[] = {
        {"no orientation tag", Jpeg(Tiff(true, {kWidth})), 1},
        {"value 0", Jpeg(Tiff(true, {{0x0112, 3, 1, 0}})), 1},
        {"value 9", Jpeg(Tiff(true, {{0x0112, 3, 1, 9}})), 1},
        {"a long, not a short", Jpeg(Tiff(true, {{0x0112, 4, 1, 6}})), 1},
        {"count 0", Jpeg(Tiff(true, {{0x0112, 3, 0, 6}})), 1},
        {"count 2", Jpeg(Tiff(true, {{0x0112, 3, 2, 6}})), 1},
        {"count 2, little-endian TIFF", Tiff(false, {{0x0112, 3, 2, 6}}), 1},
        {"count 65536", Jpeg(Tiff(true, {{0x0112, 3, 0x10000, 6}})), 1},
        {"directory past the end", Jpeg(ifdPastEnd), 1},
        {"65535 entries", Jpeg(hugeCount), 1},
        {"not 42", Jpeg(wrongMagic), 1},
        {"a PNG", {0x89, 'P', 'N', 'G', 13, 10, 26, 10}, 1},
        {"empty", {}, 1},
        {"only SOI", {0xFF, 0xD8}, 1},
        {"all fill bytes", Bytes(5000, 0xFF), 1},
        {"late directory", late, 3},
    };
    for (auto& c : cases) EXPECT_EQ(Orientation(c.bytes), c.expected) << c.what;

    // Truncated anywhere, or with the segment length cut short, nothing is read out of bounds.
    const Bytes jpeg = Jpeg(good);
    for (size_t n = 0; n < jpeg.size(); ++n) {
        const int32_t v = Orientation(Bytes(jpeg.begin(), jpeg.begin() + long(n)));
        EXPECT_TRUE(v == 1 || v == 6) << n;
    }
    Bytes shortSegment = jpeg;
    shortSegment[2 + 18 + 2] = 0, shortSegment[2 + 18 + 3] = 12;  // APP1 says 12 bytes: the TIFF does not fit
    EXPECT_EQ(Orientation(shortSegment), 1);
    // Exif after the image data starts is not looked for.
    Bytes afterSos{0xFF, 0xD8};
    const Bytes sos = Segment(0xDA, {1, 1, 0, 0, 63, 0});
    afterSos.insert(afterSos.end(), sos.begin(), sos.end());
    const Bytes rest = Jpeg(good);
    afterSos.insert(afterSos.end(), rest.begin() + 2, rest.end());
    EXPECT_EQ(Orientation(afterSos), 1);
}

}  // namespace
}  // namespace lumvex
