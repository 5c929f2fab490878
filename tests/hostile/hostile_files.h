#pragma once
// Hostile and broken image files, made here rather than collected: headers that claim more
// pixels than any memory holds, and real pictures cut short at each of their block
// boundaries (and at sampled offsets), with zeroed or random header bytes. Portable C++,
// shared by the core's tests, the end-to-end tests and the long hostile run.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "foreign_samples.h"

namespace lumvex::hostile {

using Bytes = std::string;

inline void Le16(Bytes& b, uint32_t v) {
    b += char(v & 0xFF);
    b += char((v >> 8) & 0xFF);
}
inline void Le32(Bytes& b, uint32_t v) {
    Le16(b, v & 0xFFFF);
    Le16(b, v >> 16);
}
inline void Be16(Bytes& b, uint32_t v) {
    b += char((v >> 8) & 0xFF);
    b += char(v & 0xFF);
}
inline void Be32(Bytes& b, uint32_t v) {
    Be16(b, v >> 16);
    Be16(b, v & 0xFFFF);
}

inline uint32_t Crc32(const Bytes& data, size_t from = 0) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < data.size(); ++i) {
        c ^= static_cast<unsigned char>(data[i]);
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

inline void PngChunk(Bytes& out, const char* type, const Bytes& data) {
    Be32(out, static_cast<uint32_t>(data.size()));
    Bytes body = type;
    body += data;
    out += body;
    Be32(out, Crc32(body));
}

// A PNG whose header claims w x h (RGBA, 8 bits) and whose data is one tiny zlib stream.
inline Bytes Png(uint32_t w, uint32_t h) {
    Bytes out("\x89PNG\r\n\x1a\n", 8);
    Bytes ihdr;
    Be32(ihdr, w);
    Be32(ihdr, h);
    ihdr += Bytes("\x08\x06\x00\x00\x00", 5);
    PngChunk(out, "IHDR", ihdr);
    PngChunk(out, "IDAT", Bytes("\x78\x9c\x63\x60\x00\x00\x00\x02\x00\x01", 10));
    PngChunk(out, "IEND", "");
    return out;
}

// A baseline JPEG header claiming w x h, three components, cut after a few scan bytes.
inline Bytes Jpeg(uint32_t w, uint32_t h) {
    Bytes out("\xFF\xD8", 2);
    out += Bytes("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    out += Bytes("\xFF\xDB\x00\x43\x00", 5) + Bytes(64, '\x01');
    out += Bytes("\xFF\xC0\x00\x11\x08", 5);
    Be16(out, h);
    Be16(out, w);
    out += Bytes("\x03\x01\x11\x00\x02\x11\x00\x03\x11\x00", 10);
    // One DC and one AC table with a single one-bit code each.
    out += Bytes("\xFF\xC4\x00\x14\x00\x01", 6) + Bytes(15, '\0') + Bytes(1, '\0');
    out += Bytes("\xFF\xC4\x00\x14\x10\x01", 6) + Bytes(15, '\0') + Bytes(1, '\0');
    out += Bytes("\xFF\xDA\x00\x0C\x03\x01\x00\x02\x00\x03\x00\x00\x3F\x00", 14);
    out += Bytes(16, '\0');
    out += Bytes("\xFF\xD9", 2);
    return out;
}

// A single-strip RGB TIFF claiming w x h; the strip holds a few bytes only.
inline Bytes Tiff(uint32_t w, uint32_t h, bool bigEndian = false) {
    auto u16 = [&](Bytes& b, uint32_t v) { bigEndian ? Be16(b, v) : Le16(b, v); };
    auto u32 = [&](Bytes& b, uint32_t v) { bigEndian ? Be32(b, v) : Le32(b, v); };
    Bytes out = bigEndian ? Bytes("MM\0*", 4) : Bytes("II*\0", 4);
    u32(out, 8);
    struct Entry {
        uint16_t tag, type;
        uint32_t value;
    };
    const Entry entries[] = {{256, 4, w}, {257, 4, h}, {258, 3, 8}, {259, 3, 1}, {262, 3, 2},
                             {273, 4, 0}, {277, 3, 3}, {278, 4, h}, {279, 4, 16}};
    const uint32_t count = sizeof entries / sizeof entries[0];
    const uint32_t dataAt = 8 + 2 + 12 * count + 4;
    u16(out, count);
    for (const Entry& e : entries) {
        u16(out, e.tag);
        u16(out, e.type);
        u32(out, 1);
        const uint32_t v = e.tag == 273 ? dataAt : e.value;
        if (e.type == 3) {
            u16(out, v);
            u16(out, 0);
        } else {
            u32(out, v);
        }
    }
    u32(out, 0);
    out += Bytes(16, '\x80');
    return out;
}

// A GIF with a w x h logical screen and one frame of fw x fh, its data one tiny block.
inline Bytes Gif(uint32_t w, uint32_t h, uint32_t fw, uint32_t fh, int frames = 1) {
    Bytes out = "GIF89a";
    Le16(out, w);
    Le16(out, h);
    out += Bytes("\x80\x00\x00", 3);          // a global table of two colours
    out += Bytes("\x00\x00\x00\xFF\xFF\xFF", 6);
    for (int i = 0; i < frames; ++i) {
        out += Bytes("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8);
        out += '\x2C';
        Le16(out, 0);
        Le16(out, 0);
        Le16(out, fw);
        Le16(out, fh);
        out += Bytes("\x00\x02\x02\x44\x01\x00", 6);
    }
    out += ';';
    return out;
}

// A 24-bit BMP whose header says w x h (negative: top-down), with a few pixel bytes.
inline Bytes Bmp(int32_t w, int32_t h) {
    Bytes out = "BM";
    Le32(out, 14 + 40 + 12);
    Le32(out, 0);
    Le32(out, 14 + 40);
    Le32(out, 40);
    Le32(out, static_cast<uint32_t>(w));
    Le32(out, static_cast<uint32_t>(h));
    Le16(out, 1);
    Le16(out, 24);
    Le32(out, 0);
    Le32(out, 12);
    Le32(out, 2835);
    Le32(out, 2835);
    Le32(out, 0);
    Le32(out, 0);
    out += Bytes(12, '\x40');
    return out;
}

// An icon whose one entry says 16 x 16 but holds a PNG claiming w x h.
inline Bytes IconWithPng(uint32_t w, uint32_t h) {
    const Bytes png = Png(w, h);
    Bytes out("\0\0\1\0\1\0", 6);
    out += Bytes("\x10\x10\x00\x00\x01\x00\x20\x00", 8);
    Le32(out, static_cast<uint32_t>(png.size()));
    Le32(out, 22);
    return out + png;
}

// A placeable metafile whose bounds and units per inch give a huge natural size.
inline Bytes PlaceableWmf(int16_t right, int16_t bottom, uint16_t inch) {
    Bytes out("\xD7\xCD\xC6\x9A\0\0", 6);
    Le16(out, 0);
    Le16(out, 0);
    Le16(out, static_cast<uint16_t>(right));
    Le16(out, static_cast<uint16_t>(bottom));
    Le16(out, inch);
    Le32(out, 0);
    Le16(out, 0);  // checksum, not checked by the decoders we know
    // The metafile header (9 words) and the end record (3 words).
    Le16(out, 1);
    Le16(out, 9);
    Le16(out, 0x300);
    Le32(out, 9 + 3);
    Le16(out, 0);
    Le32(out, 3);
    Le16(out, 0);
    Le32(out, 3);
    Le16(out, 0);
    return out;
}

// An enhanced metafile whose frame (in 1/100 mm) is `frameW` x `frameH`.
inline Bytes Emf(int32_t frameW, int32_t frameH) {
    Bytes out;
    Le32(out, 1);
    Le32(out, 108);
    for (int32_t v : {0, 0, 10, 10}) Le32(out, static_cast<uint32_t>(v));              // bounds
    for (int32_t v : {0, 0, frameW, frameH}) Le32(out, static_cast<uint32_t>(v));      // frame
    Le32(out, 0x464D4520);                                                              // " EMF"
    Le32(out, 0x10000);
    Le32(out, 108 + 20);
    Le32(out, 2);
    Le16(out, 0);
    Le16(out, 0);
    Le32(out, 0);
    Le32(out, 0);
    Le32(out, 0);
    for (int32_t v : {1024, 768, 320, 240}) Le32(out, static_cast<uint32_t>(v));  // device, mm
    Le32(out, 0);
    Le32(out, 0);
    Le32(out, 0);
    Le32(out, 320000);
    Le32(out, 240000);
    Le32(out, 14);  // EMR_EOF
    Le32(out, 20);
    Le32(out, 0);
    Le32(out, 16);
    Le32(out, 20);
    return out;
}


inline void Le24(Bytes& b, uint32_t v) {
    Le16(b, v & 0xFFFF);
    b += char((v >> 16) & 0xFF);
}

// A RIFF WebP of the given chunks (each a four-character type and its data).
inline Bytes Riff(std::initializer_list<std::pair<const char*, Bytes>> chunks) {
    Bytes body = "WEBP";
    for (const auto& [type, data] : chunks) {
        body += type;
        Le32(body, static_cast<uint32_t>(data.size()));
        body += data;
        if (data.size() % 2) body += '\0';
    }
    Bytes out = "RIFF";
    Le32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

// A lossless bitstream's header claiming w x h (1 to 16384 each), then a few data bytes.
inline Bytes Vp8l(uint32_t w, uint32_t h) {
    Bytes d = "\x2F";
    Le32(d, ((w - 1) & 0x3FFF) | ((h - 1) & 0x3FFF) << 14);
    return d + Bytes(8, '\x55');
}

// A lossy key frame's header claiming w x h (up to 16383 each; the two bits above are the
// upscale hint), then a few data bytes.
inline Bytes Vp8(uint32_t w, uint32_t h) {
    Bytes d("\x50\x02\x00\x9D\x01\x2A", 6);
    Le16(d, w);
    Le16(d, h);
    return d + Bytes(8, '\x55');
}

inline Bytes WebpLossless(uint32_t w, uint32_t h) { return Riff({{"VP8L", Vp8l(w, h)}}); }
inline Bytes WebpLossy(uint32_t w, uint32_t h) { return Riff({{"VP8 ", Vp8(w, h)}}); }

// An extended WebP whose canvas is w x h (1 to 2^24 each) over a 1 x 1 lossless picture.
inline Bytes WebpCanvas(uint32_t w, uint32_t h) {
    Bytes x(4, '\0');
    Le24(x, w - 1);
    Le24(x, h - 1);
    return Riff({{"VP8X", x}, {"VP8L", Vp8l(1, 1)}});
}

// An ISO media box.
inline Bytes IsoBox(const char* type, const Bytes& body) {
    Bytes out;
    Be32(out, static_cast<uint32_t>(8 + body.size()));
    return out + type + body;
}

// A HEIF still picture (brand "avif" or "heic") whose one item declares w x h in its
// properties, its coded data a few bytes.
inline Bytes IsoPicture(const char* brand, uint32_t w, uint32_t h) {
    const Bytes fullBox(4, '\0');
    Bytes ispe = fullBox;
    Be32(ispe, w);
    Be32(ispe, h);
    const bool avif = Bytes(brand) == "avif";
    const Bytes hdlr = fullBox + Bytes(4, '\0') + "pict" + Bytes(13, '\0');
    const Bytes pitm = fullBox + Bytes("\0\1", 2);
    const Bytes ipco = IsoBox("ispe", ispe);
    const Bytes ipma = fullBox + Bytes("\0\0\0\1\0\1\1\x81", 8);
    const Bytes meta = IsoBox("meta", fullBox + IsoBox("hdlr", hdlr) + IsoBox("pitm", pitm) +
                                          IsoBox("iprp", IsoBox("ipco", ipco) + IsoBox("ipma", ipma)));
    return IsoBox("ftyp", Bytes(brand) + Bytes(4, '\0') + (avif ? "avifmif1miaf" : "mif1heic")) + meta +
           IsoBox("mdat", Bytes(16, '\x12'));
}

// An SVG whose root element has `attributes`.
inline Bytes SvgWith(const std::string& attributes) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes + "><rect width=\"1\" height=\"1\"/></svg>\n";
}

struct Case {
    std::string name;  // a file name, with the extension it is given
    Bytes bytes;
};

// Headers that claim more pixels than memory holds, one of each kind the viewer reads,
// some under a wrong extension.
inline std::vector<Case> Oversized() {
    return {
        {"png-65535x65535.png", Png(65535, 65535)},
        {"png-2g-wide.png", Png(0x7FFFFFFF, 1)},
        {"jpeg-50000x50000.jpg", Jpeg(50000, 50000)},
        {"tiff-749mp.tif", Tiff(27376, 27376)},
        {"tiff-749mp-big-endian.tif", Tiff(27376, 27376, true)},
        {"gif-screen-and-frame-65535.gif", Gif(65535, 65535, 65535, 65535)},
        {"gif-small-screen-huge-frame.gif", Gif(16, 16, 65535, 65535)},
        {"gif-many-large-frames.gif", Gif(20000, 20000, 20000, 20000, 40)},
        {"bmp-65535x65535.bmp", Bmp(65535, 65535)},
        {"bmp-int-min-height.bmp", Bmp(1, INT32_MIN)},
        {"ico-png-65535.ico", IconWithPng(65535, 65535)},
        {"wmf-inch-1.wmf", PlaceableWmf(32767, 32767, 1)},
        {"emf-huge-frame.emf", Emf(0x7FFFFFFF, 0x7FFFFFFF)},
        {"png-named-jpg.jpg", Png(65535, 65535)},
        {"gif-named-bmp.bmp", Gif(65535, 65535, 1, 1)},
        {"jpeg-no-extension", Jpeg(50000, 50000)},
        {"webp-canvas-2^24.webp", WebpCanvas(1u << 24, 1u << 24)},
        {"webp-canvas-named-png.png", WebpCanvas(1u << 24, 1u << 24)},
        {"avif-ispe-65535.avif", IsoPicture("avif", 65535, 65535)},
        {"avif-ispe-2g-wide.avif", IsoPicture("avif", 0x7FFFFFFF, 1)},
        {"avif-ispe-named-jpg.jpg", IsoPicture("avif", 65535, 65535)},
        {"heic-ispe-65535-named.avif", IsoPicture("heic", 65535, 65535)},
        {"svg-100000px.svg", SvgWith("width=\"100000\" height=\"100000\"")},
        {"svg-viewbox-1e9.svg", SvgWith("viewBox=\"0 0 1e9 1e9\"")},
        {"svg-in-inches.svg", SvgWith("width=\"1000in\" height=\"1000in\"")},
    };
}

// Where a file's blocks begin: the places a file cut short is most likely to trip a
// reader. Walks the block structure of PNG, JPEG, GIF, BMP, TIFF, icons, metafiles, WebP's
// chunks and the boxes of AVIF and HEIF; for other bytes, nothing.
inline std::vector<size_t> BlockBoundaries(const Bytes& b) {
    std::vector<size_t> at;
    auto u8 = [&](size_t i) -> uint32_t { return i < b.size() ? static_cast<unsigned char>(b[i]) : 0; };
    auto le16 = [&](size_t i) { return u8(i) | u8(i + 1) << 8; };
    auto le32 = [&](size_t i) { return le16(i) | le16(i + 2) << 16; };
    auto be16 = [&](size_t i) { return u8(i) << 8 | u8(i + 1); };
    auto be32 = [&](size_t i) { return be16(i) << 16 | be16(i + 2); };
    if (b.rfind("\x89PNG", 0) == 0) {
        for (size_t i = 8; i + 8 <= b.size(); i += 12 + be32(i)) {
            at.push_back(i);
            at.push_back(i + 8);
            if (be32(i) > b.size()) break;
        }
    } else if (b.rfind("\xFF\xD8", 0) == 0) {
        for (size_t i = 2; i + 4 <= b.size();) {
            at.push_back(i);
            const uint32_t m = u8(i + 1);
            if (u8(i) != 0xFF || m == 0xDA || m == 0xD9) break;
            i += 2 + be16(i + 2);
        }
    } else if (b.rfind("GIF8", 0) == 0) {
        at.push_back(6);
        at.push_back(13);
        size_t i = 13 + ((u8(10) & 0x80) ? 3u << ((u8(10) & 7) + 1) : 0);
        auto subBlocks = [&](size_t j) {
            while (j < b.size() && u8(j)) j += 1 + u8(j);
            return j + 1;
        };
        while (i < b.size()) {
            at.push_back(i);
            if (u8(i) == 0x21) {
                i = subBlocks(i + 2);
            } else if (u8(i) == 0x2C) {
                at.push_back(i + 10);
                i += 10 + ((u8(i + 9) & 0x80) ? 3u << ((u8(i + 9) & 7) + 1) : 0);
                at.push_back(i);
                i = subBlocks(i + 1);
            } else {
                break;
            }
        }
    } else if (b.rfind("BM", 0) == 0) {
        at = {2, 14, 18, 26, size_t(14) + le32(14), size_t(le32(10))};
    } else if (b.rfind("II*", 0) == 0) {
        const size_t ifd = le32(4);
        at = {4, 8, ifd, ifd + 2};
        for (size_t e = 0; e < le16(ifd) && e < 64; ++e) at.push_back(ifd + 2 + 12 * e + 8);
    } else if (b.rfind("\xD7\xCD\xC6\x9A", 0) == 0) {
        // The placeable header, the metafile header, then records of a size in words each.
        at = {6, 14, 22, 22 + 18};
        for (size_t i = 22 + 18, n = 0; i + 6 <= b.size() && n < 16; i += 2 * size_t(le32(i)), ++n) {
            at.push_back(i);
            if (le32(i) < 3) break;
        }
    } else if (b.rfind(Bytes("\1\0\0\0", 4), 0) == 0 && b.size() >= 52) {
        // The header record (its signature, size and length of the file), then each record.
        at = {8, 40, 44, 52, 88};
        for (size_t i = 0, n = 0; i + 8 <= b.size() && n < 16; i += le32(i + 4), ++n) {
            at.push_back(i);
            at.push_back(i + 8);
            if (le32(i + 4) < 8) break;
        }
    } else if (b.rfind("RIFF", 0) == 0) {
        // The RIFF header, then each chunk's header and data, padded to an even length.
        at = {4, 8, 12};
        for (size_t i = 12, n = 0; i + 8 <= b.size() && n < 64; i += 8 + le32(i + 4) + (le32(i + 4) & 1), ++n) {
            at.push_back(i);
            at.push_back(i + 8);
            if (le32(i + 4) > b.size()) break;
        }
    } else if (b.size() >= 8 && b.compare(4, 4, "ftyp") == 0) {
        // Each box's header and body, into the containers on the way to the image sizes.
        std::vector<std::pair<size_t, size_t>> todo = {{0, b.size()}};
        for (size_t n = 0; !todo.empty() && n < 256; ++n) {
            auto [i, end] = todo.back();
            todo.pop_back();
            if (i + 8 > end || be32(i) < 8 || be32(i) > end - i) continue;
            at.push_back(i);
            at.push_back(i + 8);
            todo.push_back({i + be32(i), end});
            const Bytes type = b.substr(i + 4, 4);
            if (type == "meta") todo.push_back({i + 12, i + be32(i)});
            if (type == "iprp" || type == "ipco") todo.push_back({i + 8, i + be32(i)});
        }
    } else if (b.rfind(Bytes("\0\0\1\0", 4), 0) == 0 || b.rfind(Bytes("\0\0\2\0", 4), 0) == 0) {
        at.push_back(6);
        for (size_t e = 0; e < le16(4) && e < 16; ++e) {
            at.push_back(6 + 16 * e);
            at.push_back(le32(6 + 16 * e + 12));
            at.push_back(size_t(le32(6 + 16 * e + 12)) + 16);
        }
    }
    std::vector<size_t> out;
    for (size_t i : at)
        if (i > 0 && i < b.size()) out.push_back(i);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// A zip archive of one stored file: what a renamed download often is.
inline Bytes Zip() {
    const Bytes name = "readme.txt", data(512, 'z');
    const uint32_t crc = Crc32(data);
    Bytes out("PK\3\4", 4);
    for (uint32_t v : {20u, 0u, 0u, 0u, 0u}) Le16(out, v);  // version, flags, stored, time, date
    Le32(out, crc);
    Le32(out, static_cast<uint32_t>(data.size()));
    Le32(out, static_cast<uint32_t>(data.size()));
    Le16(out, static_cast<uint32_t>(name.size()));
    Le16(out, 0);
    out += name + data;
    const uint32_t central = static_cast<uint32_t>(out.size());
    out += Bytes("PK\1\2", 4);
    for (uint32_t v : {20u, 20u, 0u, 0u, 0u, 0u}) Le16(out, v);
    Le32(out, crc);
    Le32(out, static_cast<uint32_t>(data.size()));
    Le32(out, static_cast<uint32_t>(data.size()));
    for (uint32_t v : {static_cast<uint32_t>(name.size()), 0u, 0u, 0u, 0u}) Le16(out, v);
    Le32(out, 0);
    Le32(out, 0);
    out += name;
    const uint32_t centralSize = static_cast<uint32_t>(out.size()) - central;
    out += Bytes("PK\5\6", 4);
    for (uint32_t v : {0u, 0u, 1u, 1u}) Le16(out, v);
    Le32(out, centralSize);
    Le32(out, central);
    Le16(out, 0);
    return out;
}

inline Bytes Svg() {
    return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
           "<rect width=\"40\" height=\"20\" fill=\"red\"/></svg>\n";
}

// Files of formats the viewer does not read, whole and cut short, many under the name of
// one it does: the system's decoders refuse them, and what the fallback loader makes of
// them is not to be trusted. Also WebP and AVIF cut short (no decoder finishes them), HEIC
// (no decoder of its pictures ships), an SVG under another name (not taken for one), and
// the shortest metafile signatures.
inline std::vector<Case> Foreign() {
    const Bytes avif = Real(kRealAvif8, sizeof kRealAvif8), avif24 = Real(kRealAvif24, sizeof kRealAvif24),
                webp = Real(kRealWebp24, sizeof kRealWebp24), heic = Real(kRealHeic8, sizeof kRealHeic8),
                zip = Zip(), svg = Svg();
    // An AVIF whose meta box claims to run past the end of the file.
    Bytes metaOverflow = avif;
    metaOverflow.replace(28, 4, Bytes("\x7F\xFF\xFF\xFF", 4));
    std::vector<Case> out = {
        {"avif-first400.avif", avif24.substr(0, 400)},
        {"avif-first400-named.gif", avif24.substr(0, 400)},
        {"avif-meta-overflow.avif", metaOverflow},
        {"avif-without-mdat.avif", avif.substr(0, avif.size() - 36)},
        {"heic.heic", heic},
        {"heic-named.png", heic},
        {"heic-named.avif", heic},
        {"webp-first200.webp", webp.substr(0, 200)},
        {"webp-first200-named.png", webp.substr(0, 200)},
        {"webp-riff-only.webp", webp.substr(0, 12)},
        {"zip-named.bmp", zip},
        {"zip-named.wmf", zip},
        {"zip-named.webp", zip},
        {"zip.zip", zip},
        {"svg-named.jpg", svg},
        {"svg-in-html.svg", "<html><body>" + svg + "</body></html>"},
        {"wmf-signature-only.wmf", Bytes("\xD7\xCD\xC6\x9A\0\0", 6)},
        {"wmf-placeable-header-only.wmf", PlaceableWmf(100, 100, 96).substr(0, 22)},
        {"emf-first-record-only.emf", Emf(1000, 1000).substr(0, 8)},
        {"emf-header-only.emf", Emf(1000, 1000).substr(0, 88)},
    };
    for (size_t n : {size_t{8}, size_t{12}, size_t{16}, size_t{32}, size_t{64}, size_t{128}}) {
        out.push_back({"avif-first" + std::to_string(n) + ".bmp", avif.substr(0, n)});
        out.push_back({"avif-first" + std::to_string(n) + ".avif", avif.substr(0, n)});
        out.push_back({"webp-first" + std::to_string(n) + ".jpg", webp.substr(0, n)});
        out.push_back({"webp-first" + std::to_string(n) + ".webp", webp.substr(0, n)});
        out.push_back({"zip-first" + std::to_string(n) + ".bmp", zip.substr(0, n)});
    }
    return out;
}

// Whole small pictures of the kinds only the decoding engine reads, under their own names
// and under others (the kind is taken from the content, an SVG's from its name too): with
// the engine they show, without it they get the failure display.
inline std::vector<Case> EngineKinds() {
    const Bytes avif = Real(kRealAvif8, sizeof kRealAvif8), webp = Real(kRealWebp24, sizeof kRealWebp24);
    return {
        {"avif.avif", avif},       {"avif-named.bmp", avif}, {"avif-named.jpg", avif}, {"avif-named.ico", avif},
        {"webp.webp", webp},       {"webp-named.gif", webp}, {"svg.svg", Svg()},
    };
}

// `name` with `what` put before its extension.
inline std::string Variant(const std::string& name, const std::string& what) {
    const size_t dot = name.rfind('.');
    return name.substr(0, dot) + "-" + what + (dot == std::string::npos ? "" : name.substr(dot));
}

// One good picture cut to each length from 1 to `upTo` bytes: the headers of every format
// end within the first 64.
inline std::vector<Case> SmallCuts(const std::string& name, const Bytes& good, size_t upTo = 64) {
    std::vector<Case> out;
    for (size_t n = 1; n <= upTo && n < good.size(); ++n)
        out.push_back({Variant(name, "first" + std::to_string(n)), good.substr(0, n)});
    return out;
}

// A small deterministic generator, so that every run makes the same files.
struct Lcg {
    uint64_t state;
    uint32_t next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(state >> 33);
    }
};

// Broken variants of one good picture: cut at each block boundary and at `samples` other
// offsets, its first `header` bytes zeroed, and random bytes written over its header.
inline std::vector<Case> Broken(const std::string& name, const Bytes& good, int samples = 8, uint64_t seed = 1) {
    std::vector<Case> out;
    auto add = [&](const std::string& what, Bytes bytes) { out.push_back({Variant(name, what), std::move(bytes)}); };
    for (size_t i : BlockBoundaries(good)) add("cut" + std::to_string(i), good.substr(0, i));
    Lcg rng{seed};
    for (int k = 0; k < samples && good.size() > 1; ++k) {
        const size_t i = 1 + rng.next() % (good.size() - 1);
        add("cut" + std::to_string(i), good.substr(0, i));
    }
    const size_t header = std::min<size_t>(good.size(), 64);
    if (header <= 4) return out;
    Bytes zeroed = good;
    std::fill(zeroed.begin() + 4, zeroed.begin() + static_cast<std::ptrdiff_t>(header), '\0');
    add("zeroed", zeroed);
    for (int k = 0; k < 3; ++k) {
        Bytes noisy = good;
        for (size_t i = 4; i < header; ++i) noisy[i] = static_cast<char>(rng.next());
        add("noise" + std::to_string(k), noisy);
    }
    return out;
}

}  // namespace lumvex::hostile
