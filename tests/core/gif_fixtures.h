#pragma once
// Small GIF files assembled block by block for the reader's tests. Each helper writes one
// block with its fields spelled out; the pixel data is a token sub-block, since the reader
// never decodes it.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace lumvex::test::gif {

using Bytes = std::vector<unsigned char>;

inline void put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<unsigned char>(v & 0xFF));  // little-endian: low byte first
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

inline void append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// Starts a block with its leading bytes.
inline Bytes start(std::initializer_list<unsigned char> first) {
    Bytes b;
    b.reserve(64);
    for (unsigned char x : first) b.push_back(x);
    return b;
}

// Colour tables are filled so that every entry is recognisable: entry k of a table made
// with `base` is R = base + k, G = base + k + 1, B = base + k + 2.
inline int32_t entryColor(int base, int k) {
    return (base + k) | ((base + k + 1) << 8) | ((base + k + 2) << 16);  // 0x00BBGGRR
}
inline void colorTable(Bytes& b, int sizeField, int base) {
    for (int k = 0; k < (2 << sizeField); ++k) {
        b.push_back(static_cast<unsigned char>(base + k));      // red
        b.push_back(static_cast<unsigned char>(base + k + 1));  // green
        b.push_back(static_cast<unsigned char>(base + k + 2));  // blue
    }
}

constexpr int kGlobalBase = 0x10;
constexpr int kLocalBase = 0x80;
constexpr int kNoTable = -1;

// Signature, logical screen descriptor and the global colour table (2^(sizeField+1)
// entries), or no table when sizeField is kNoTable.
inline Bytes header(std::string_view version = "GIF89a", uint32_t width = 8, uint32_t height = 6,
                    int globalSizeField = 0, int bkgIndex = 1) {
    Bytes b(version.begin(), version.end());  // "GIF89a" / "GIF87a"
    put16(b, width);                          // logical screen width
    put16(b, height);                         // logical screen height
    const bool table = globalSizeField != kNoTable;
    // packed: bit 7 global table, bits 4-6 colour resolution (unused), bits 0-2 table size
    b.push_back(static_cast<unsigned char>((table ? 0x80 | globalSizeField : 0) | 0x70));
    b.push_back(static_cast<unsigned char>(bkgIndex));  // background colour index
    b.push_back(0);                                     // pixel aspect ratio
    if (table) colorTable(b, globalSizeField, kGlobalBase);
    return b;
}

inline Bytes looping(uint32_t count) {
    Bytes b = start({0x21, 0xFF,  // extension introducer, application extension label
                     11});        // block size
    for (char ch : std::string_view("NETSCAPE2.0")) b.push_back(static_cast<unsigned char>(ch));  // id + auth code
    b.push_back(3);  // sub-block size
    b.push_back(1);  // sub-block id: loop count
    put16(b, count);
    b.push_back(0);  // block terminator
    return b;
}

inline Bytes comment(std::string_view text) {
    Bytes b = start({0x21, 0xFE,                                // extension introducer, comment label
                     static_cast<unsigned char>(text.size())});  // sub-block size
    for (char ch : text) b.push_back(static_cast<unsigned char>(ch));
    b.push_back(0);  // block terminator
    return b;
}

// Graphic control extension; transparentIndex < 0 means the frame is opaque.
inline Bytes gce(int disposal = 0, uint32_t delayCs = 0, int transparentIndex = -1) {
    Bytes b = start({0x21, 0xF9,  // extension introducer, graphic control label
                     4});         // block size
    // packed: bits 2-4 disposal, bit 1 user input (unused), bit 0 transparency flag
    b.push_back(static_cast<unsigned char>((disposal << 2) | (transparentIndex >= 0 ? 1 : 0)));
    put16(b, delayCs);                                                           // delay, 1/100 s
    b.push_back(static_cast<unsigned char>(transparentIndex >= 0 ? transparentIndex : 0));  // transparent index
    b.push_back(0);                                                              // block terminator
    return b;
}

// Image descriptor, optional local colour table, LZW minimum code size and two data
// sub-blocks closed by their terminator.
inline Bytes image(uint32_t left = 0, uint32_t top = 0, uint32_t width = 8, uint32_t height = 6,
                   int localSizeField = kNoTable) {
    Bytes b = start({0x2C});  // image separator
    put16(b, left);
    put16(b, top);
    put16(b, width);
    put16(b, height);
    const bool table = localSizeField != kNoTable;
    b.push_back(static_cast<unsigned char>(table ? 0x80 | localSizeField : 0));  // packed: bit 7 local table
    if (table) colorTable(b, localSizeField, kLocalBase);
    b.push_back(2);                      // LZW minimum code size
    append(b, {3, 0xAA, 0xBB, 0xCC});    // data sub-block of 3 bytes
    append(b, {2, 0xDD, 0xEE});          // data sub-block of 2 bytes
    b.push_back(0);                      // block terminator
    return b;
}

inline Bytes trailer() { return {0x3B}; }

inline Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const Bytes& p : parts) append(b, p);
    return b;
}

}  // namespace lumvex::test::gif
