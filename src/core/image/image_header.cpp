#include "core/image/image_header.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>

namespace lumvex {

namespace {

constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();

uint64_t SatMul(uint64_t a, uint64_t b) { return a != 0 && b > kMax / a ? kMax : a * b; }
uint64_t SatAdd(uint64_t a, uint64_t b) { return b > kMax - a ? kMax : a + b; }

// A window over the file that the walks read through: the first read brings 64 KB, later
// ones more, so that walking a large GIF costs a few reads rather than one per block.
class Cursor {
public:
    Cursor(const ReadAtFn& read, uint64_t size) : read_(read), size_(size) {}

    uint64_t size() const { return size_; }

    // All `n` bytes at `offset`, or false when the file does not hold them.
    bool get(uint64_t offset, std::byte* out, size_t n) {
        if (offset > size_ || n > size_ - offset) return false;
        if (offset < start_ || offset - start_ > buf_.size() || n > buf_.size() - (offset - start_)) {
            const size_t want = std::max(n, chunk_);
            chunk_ = std::min<size_t>(chunk_ * 2, kMaxChunk);
            buf_ = read_ ? read_(offset, want) : std::vector<std::byte>{};
            if (buf_.size() > want) buf_.resize(want);  // a reader that gives more than asked
            start_ = offset;
            if (buf_.size() < n) return false;  // the file shrank, or a read failed
        }
        std::memcpy(out, buf_.data() + (offset - start_), n);
        return true;
    }

    std::optional<uint32_t> u8(uint64_t at) { return number(at, 1, false); }
    std::optional<uint32_t> u16(uint64_t at, bool bigEndian = false) { return number(at, 2, bigEndian); }
    std::optional<uint32_t> u32(uint64_t at, bool bigEndian = false) { return number(at, 4, bigEndian); }
    // A signed 32-bit little-endian number as its magnitude (INT_MIN included).
    std::optional<uint64_t> abs32(uint64_t at) {
        const auto v = u32(at);
        if (!v) return std::nullopt;
        const int64_t s = static_cast<int32_t>(*v);
        return static_cast<uint64_t>(s < 0 ? -s : s);
    }
    std::optional<uint64_t> abs16(uint64_t at) {
        const auto v = u16(at);
        if (!v) return std::nullopt;
        const int64_t s = static_cast<int16_t>(static_cast<uint16_t>(*v));
        return static_cast<uint64_t>(s < 0 ? -s : s);
    }

    bool startsWith(uint64_t at, std::initializer_list<uint8_t> sig) {
        std::array<std::byte, 16> b{};
        if (sig.size() > b.size() || !get(at, b.data(), sig.size())) return false;
        size_t i = 0;
        for (uint8_t s : sig)
            if (std::to_integer<uint8_t>(b[i++]) != s) return false;
        return true;
    }

private:
    static constexpr size_t kFirstChunk = 64 * 1024;
    static constexpr size_t kMaxChunk = 1024 * 1024;

    std::optional<uint32_t> number(uint64_t at, size_t n, bool bigEndian) {
        std::array<std::byte, 4> b{};
        if (!get(at, b.data(), n)) return std::nullopt;
        uint32_t v = 0;
        for (size_t i = 0; i < n; ++i) {
            const uint32_t byte = std::to_integer<uint32_t>(b[bigEndian ? i : n - 1 - i]);
            v = (v << 8) | byte;
        }
        return v;
    }

    const ReadAtFn& read_;
    uint64_t size_;
    std::vector<std::byte> buf_;
    uint64_t start_ = 0;
    size_t chunk_ = kFirstChunk;
};

// Keeps the largest of the rasters seen.
void Consider(HeaderClaim& claim, uint64_t w, uint64_t h) {
    if (SatMul(w, h) > claim.pixels() || (claim.width == 0 && claim.height == 0)) {
        claim.width = w;
        claim.height = h;
    }
}

bool IsPng(Cursor& c, uint64_t at) { return c.startsWith(at, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}); }

// A PNG's IHDR: the first chunk, 13 bytes long.
void ReadPngSize(Cursor& c, uint64_t at, HeaderClaim& claim) {
    const auto len = c.u32(at + 8, true);
    if (!len || *len != 13 || !c.startsWith(at + 12, {'I', 'H', 'D', 'R'})) return;
    const auto w = c.u32(at + 16, true), h = c.u32(at + 20, true);
    if (w && h) Consider(claim, *w, *h);
}

void ReadBmp(Cursor& c, HeaderClaim& claim) {
    const auto infoSize = c.u32(14);
    if (!infoSize) return;
    if (*infoSize == 12) {  // the old core header: 16-bit sizes
        const auto w = c.u16(18), h = c.u16(20);
        if (w && h) Consider(claim, *w, *h);
    } else if (*infoSize >= 16) {
        // Negative heights are top-down pictures; a negative width is no picture, but its
        // magnitude is what a careless decoder would ask for.
        const auto w = c.abs32(18), h = c.abs32(22);
        if (w && h) Consider(claim, *w, *h);
    }
}

// Past a run of data sub-blocks; false when the file ends inside it.
bool SkipSubBlocks(Cursor& c, uint64_t& pos) {
    for (;;) {
        const auto len = c.u8(pos);
        if (!len) return false;
        pos += 1 + *len;
        if (*len == 0) return true;
    }
}

void ReadGif(Cursor& c, HeaderClaim& claim) {
    const auto sw = c.u16(6), sh = c.u16(8), flags = c.u8(10);
    if (!sw || !sh || !flags) return;
    uint64_t right = *sw, bottom = *sh;
    uint64_t pos = 13;
    if (*flags & 0x80) pos += 3ull << ((*flags & 7) + 1);
    // Every frame, to the end of the file: a decoder may read them all before the first is
    // shown, and the frames are composed on a screen that grows to hold each of them.
    while (pos < c.size()) {
        const auto b = c.u8(pos);
        if (!b || *b == 0x3B) break;
        if (*b == 0x00) {  // stray padding between blocks, skipped by lenient readers
            ++pos;
            continue;
        }
        if (*b == 0x21) {
            pos += 2;
            if (!SkipSubBlocks(c, pos)) break;
        } else if (*b == 0x2C) {
            const auto left = c.u16(pos + 1), top = c.u16(pos + 3), w = c.u16(pos + 5), h = c.u16(pos + 7),
                       f = c.u8(pos + 9);
            if (!left || !top || !w || !h || !f) break;
            right = std::max<uint64_t>(right, uint64_t{*left} + *w);
            bottom = std::max<uint64_t>(bottom, uint64_t{*top} + *h);
            claim.allFramePixels = SatAdd(claim.allFramePixels, uint64_t{*w} * *h);
            pos += 10;
            if (*f & 0x80) pos += 3ull << ((*f & 7) + 1);
            pos += 1;  // the LZW minimum code size
            if (!SkipSubBlocks(c, pos)) break;
        } else {
            break;  // not a GIF block: decoders stop here
        }
    }
    Consider(claim, right, bottom);
}

bool IsJpegFrameMarker(uint32_t m) {
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// The first frame header, found the way a decoder finds it: segment by segment, skipping
// bytes that are no marker. Where its length field is; none when there is no frame header.
std::optional<uint64_t> FindJpegFrame(Cursor& c) {
    uint64_t pos = 2;
    while (pos < c.size()) {
        // To the next 0xFF, past fill bytes, to a marker that is not a stuffed zero.
        auto b = c.u8(pos);
        if (!b) return std::nullopt;
        if (*b != 0xFF) {
            ++pos;
            continue;
        }
        while ((b = c.u8(pos)) && *b == 0xFF) ++pos;
        if (!b) return std::nullopt;
        const uint32_t marker = *b;
        ++pos;
        if (marker == 0x00) continue;
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end of image, or scan data without a frame
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
        const auto len = c.u16(pos, true);
        if (!len || *len < 2) return std::nullopt;
        if (IsJpegFrameMarker(marker)) return pos;
        pos += *len;
    }
    return std::nullopt;
}

void ReadJpeg(Cursor& c, HeaderClaim& claim) {
    const auto frame = FindJpegFrame(c);
    if (!frame) return;
    const auto h = c.u16(*frame + 3, true), w = c.u16(*frame + 5, true);
    if (w && h) Consider(claim, *w, *h);
}

void ReadTiff(Cursor& c, bool big, HeaderClaim& claim) {
    // The first page only: that is the one the decoders turn into a picture.
    const auto ifd = c.u32(4, big);
    if (!ifd || *ifd < 8) return;
    const auto count = c.u16(*ifd, big);
    if (!count) return;
    const uint64_t room = c.size() > uint64_t{*ifd} + 2 ? (c.size() - *ifd - 2) / 12 : 0;
    const uint64_t entries = std::min<uint64_t>(*count, room);
    std::optional<uint64_t> width, height, tileWidth, tileHeight;
    for (uint64_t i = 0; i < entries; ++i) {
        const uint64_t e = *ifd + 2 + 12 * i;
        const auto tag = c.u16(e, big), type = c.u16(e + 2, big);
        if (!tag || !type) return;
        std::optional<uint32_t> value;
        if (*type == 3) value = c.u16(e + 8, big);       // SHORT
        else if (*type == 4) value = c.u32(e + 8, big);  // LONG
        if (!value) continue;
        // A tag given twice counts the first time, as the decoder takes it.
        auto first = [&](std::optional<uint64_t>& field) {
            if (!field) field = *value;
        };
        switch (*tag) {
            case 256: first(width); break;
            case 257: first(height); break;
            case 322: first(tileWidth); break;
            case 323: first(tileHeight); break;
            default: break;
        }
    }
    if (width && height) Consider(claim, *width, *height);
    if (tileWidth && tileHeight) Consider(claim, *tileWidth, *tileHeight);
}

void ReadIcon(Cursor& c, HeaderClaim& claim) {
    const auto count = c.u16(4);
    if (!count) return;
    // Every entry in the directory (each image it points at may claim more than the
    // directory's byte-sized numbers say), up to a bound that keeps the walk short.
    constexpr uint64_t kMaxEntries = 1024;
    const uint64_t entries = std::min<uint64_t>({*count, (c.size() - 6) / 16, kMaxEntries});
    for (uint64_t i = 0; i < entries; ++i) {
        const uint64_t e = 6 + 16 * i;
        const auto bw = c.u8(e), bh = c.u8(e + 1), offset = c.u32(e + 12);
        if (!bw || !bh || !offset) return;
        Consider(claim, *bw ? *bw : 256, *bh ? *bh : 256);
        if (IsPng(c, *offset)) {
            ReadPngSize(c, *offset, claim);
        } else if (const auto size = c.u32(*offset); size && *size >= 16) {
            const auto w = c.abs32(*offset + 4), h = c.abs32(*offset + 8);  // h counts the mask too
            if (w && h) Consider(claim, *w, *h);
        }
    }
}

// Metafiles are drawn at their natural size: that is the raster a display or a save makes.
void ReadWmf(Cursor& c, HeaderClaim& claim) {
    const auto left = c.u16(6), top = c.u16(8), right = c.u16(10), bottom = c.u16(12), inch = c.u16(14);
    if (!left || !top || !right || !bottom || !inch || *inch == 0) return;
    const int64_t dx = static_cast<int16_t>(*right) - static_cast<int64_t>(static_cast<int16_t>(*left));
    const int64_t dy = static_cast<int16_t>(*bottom) - static_cast<int64_t>(static_cast<int16_t>(*top));
    auto px = [&](int64_t d) { return (static_cast<uint64_t>(d < 0 ? -d : d) * 96 + *inch - 1) / *inch; };
    Consider(claim, px(dx), px(dy));
}

void ReadEmf(Cursor& c, HeaderClaim& claim) {
    std::array<std::optional<uint32_t>, 8> v;  // bounds (device pixels), then frame (1/100 mm)
    for (size_t i = 0; i < v.size(); ++i) {
        v[i] = c.u32(8 + 4 * i);
        if (!v[i]) return;
    }
    auto span = [&](size_t lo, size_t hi) {
        const int64_t d = int64_t{static_cast<int32_t>(*v[hi])} - static_cast<int32_t>(*v[lo]);
        return static_cast<uint64_t>(d < 0 ? -d : d);
    };
    Consider(claim, span(0, 2), span(1, 3));
    // 2540 hundredths of a millimetre make an inch of 96 pixels.
    Consider(claim, (span(4, 6) * 96 + 2539) / 2540, (span(5, 7) * 96 + 2539) / 2540);
}

HeaderClaim Read(Cursor& c) {
    HeaderClaim claim;
    if (c.startsWith(0, {'B', 'M'})) {
        claim.format = HeaderFormat::Bmp;
        ReadBmp(c, claim);
    } else if (c.startsWith(0, {'G', 'I', 'F', '8'})) {
        claim.format = HeaderFormat::Gif;
        ReadGif(c, claim);
    } else if (c.startsWith(0, {0xFF, 0xD8})) {
        claim.format = HeaderFormat::Jpeg;
        ReadJpeg(c, claim);
    } else if (IsPng(c, 0)) {
        claim.format = HeaderFormat::Png;
        ReadPngSize(c, 0, claim);
    } else if (c.startsWith(0, {'I', 'I', 0x2A, 0x00}) || c.startsWith(0, {'M', 'M', 0x00, 0x2A})) {
        claim.format = HeaderFormat::Tiff;
        ReadTiff(c, c.startsWith(0, {'M', 'M'}), claim);
    } else if (c.startsWith(0, {0x00, 0x00, 0x01, 0x00}) || c.startsWith(0, {0x00, 0x00, 0x02, 0x00})) {
        claim.format = c.startsWith(2, {0x01}) ? HeaderFormat::Ico : HeaderFormat::Cur;
        ReadIcon(c, claim);
    } else if (c.startsWith(0, {0xD7, 0xCD, 0xC6, 0x9A})) {
        claim.format = HeaderFormat::Wmf;
        ReadWmf(c, claim);
    } else if (c.startsWith(0, {0x01, 0x00, 0x00, 0x00}) &&
               (c.startsWith(40, {' ', 'E', 'M', 'F'}) || c.startsWith(4, {0x6C, 0x00, 0x00, 0x00}))) {
        claim.format = HeaderFormat::Emf;
        ReadEmf(c, claim);
    }
    return claim;
}

// Whether the `n` bytes at `at` lie inside the file.
bool Inside(const Cursor& c, uint64_t at, uint64_t n) { return at <= c.size() && n <= c.size() - at; }

// The file and info headers, the colour table and, for rows stored as they are, every row.
bool BmpFits(Cursor& c) {
    const auto offBits = c.u32(10), info = c.u32(14);
    if (!offBits || !info || (*info != 12 && (*info < 16 || *info > 124))) return false;
    const uint64_t headers = 14 + uint64_t{*info};
    if (!Inside(c, 0, headers) || *offBits < headers || *offBits >= c.size()) return false;
    if (*info == 12) return true;
    const auto w = c.abs32(18), h = c.abs32(22);
    const auto bits = c.u16(28), compression = c.u32(30);
    if (!w || !h || !bits || !compression) return false;
    if (*compression != 0 && *compression != 3) return true;  // run lengths: the decoder stops at the end
    const uint64_t stride = (SatMul(*w, *bits) + 31) / 32 * 4;
    return SatMul(stride, *h) <= c.size() - *offBits;
}

bool GifFits(Cursor& c) {
    const auto flags = c.u8(10);
    if (!(c.startsWith(0, {'G', 'I', 'F', '8', '7', 'a'}) || c.startsWith(0, {'G', 'I', 'F', '8', '9', 'a'})) || !flags)
        return false;
    const uint64_t table = *flags & 0x80 ? 3ull << ((*flags & 7) + 1) : 0;
    return Inside(c, 13, table + 1);  // the screen, its colour table and a first block
}

bool JpegFits(Cursor& c) {
    const auto frame = FindJpegFrame(c);
    const auto len = frame ? c.u16(*frame, true) : std::nullopt;
    return len && *len >= 8 && Inside(c, *frame, *len);
}

bool PngFits(Cursor& c) {
    const auto len = c.u32(8, true);
    return len && *len == 13 && c.startsWith(12, {'I', 'H', 'D', 'R'}) && Inside(c, 0, 8 + 12 + 13);
}

// The directory, and each image it points at with the header that image starts with.
bool IconFits(Cursor& c) {
    const auto count = c.u16(4);
    if (!count || *count == 0 || !Inside(c, 6, 16ull * *count)) return false;
    for (uint64_t i = 0; i < *count; ++i) {
        const auto bytes = c.u32(6 + 16 * i + 8), offset = c.u32(6 + 16 * i + 12);
        if (!bytes || !offset || *offset < 6 + 16ull * *count || !Inside(c, *offset, *bytes)) return false;
        if (IsPng(c, *offset)) {
            if (*bytes < 8 + 12 + 13) return false;
            continue;
        }
        const auto header = c.u32(*offset);
        if (!header || *header < 12 || *header > *bytes) return false;
    }
    return true;
}

// The placeable header, then the metafile header whose size in words the file holds.
bool WmfFits(Cursor& c) {
    const auto inch = c.u16(14), type = c.u16(22), headerWords = c.u16(24), words = c.u32(28);
    if (!inch || *inch == 0 || !type || (*type != 1 && *type != 2) || !headerWords || *headerWords != 9 || !words)
        return false;
    return *words >= 9 && Inside(c, 22, 2ull * *words);
}

// The header record: its signature, a size that holds the fields the loader reads, and the
// length of the whole metafile inside the file.
bool EmfFits(Cursor& c) {
    const auto size = c.u32(4), bytes = c.u32(48);
    return size && bytes && c.startsWith(40, {' ', 'E', 'M', 'F'}) && *size >= 88 && *size % 4 == 0 &&
           *bytes >= *size && Inside(c, 0, *bytes);
}

bool LoaderMayRead(Cursor& c) {
    switch (Read(c).format) {
        case HeaderFormat::Bmp: return BmpFits(c);
        case HeaderFormat::Gif: return GifFits(c);
        case HeaderFormat::Jpeg: return JpegFits(c);
        case HeaderFormat::Png: return PngFits(c);
        case HeaderFormat::Ico:
        case HeaderFormat::Cur: return IconFits(c);
        case HeaderFormat::Wmf: return WmfFits(c);
        case HeaderFormat::Emf: return EmfFits(c);
        default: return false;  // TIFF and everything else: not the loader's
    }
}

ReadAtFn SpanReader(std::span<const std::byte> bytes) {
    return [bytes](uint64_t offset, size_t n) {
        if (offset >= bytes.size()) return std::vector<std::byte>{};
        const size_t take = static_cast<size_t>(std::min<uint64_t>(n, bytes.size() - offset));
        const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
        return std::vector<std::byte>(from, from + static_cast<std::ptrdiff_t>(take));
    };
}

}  // namespace

std::string_view HeaderFormatName(HeaderFormat format) {
    static constexpr std::array<std::string_view, 10> names{"none", "BMP", "GIF", "JPEG", "PNG",
                                                            "TIFF", "ICO", "CUR", "WMF", "EMF"};
    return names[static_cast<size_t>(format)];
}

uint64_t HeaderClaim::pixels() const { return SatMul(width, height); }

HeaderClaim ReadHeaderClaim(const ReadAtFn& read, uint64_t size) {
    Cursor c(read, size);
    return Read(c);
}

HeaderClaim ReadHeaderClaim(std::span<const std::byte> bytes) { return ReadHeaderClaim(SpanReader(bytes), bytes.size()); }

bool PictureLoaderMayRead(const ReadAtFn& read, uint64_t size) {
    Cursor c(read, size);
    return LoaderMayRead(c);
}

bool PictureLoaderMayRead(std::span<const std::byte> bytes) { return PictureLoaderMayRead(SpanReader(bytes), bytes.size()); }

}  // namespace lumvex
