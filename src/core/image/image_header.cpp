#include "core/image/image_header.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace lumvex {

namespace {

constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
// The longest file-type box taken for one.
constexpr uint64_t kMaxFileTypeBytes = 1024;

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


// Four characters as the big-endian number a box or chunk type is read as.
constexpr uint32_t FourCc(const char (&t)[5]) {
    return uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 | uint32_t(uint8_t(t[2])) << 8 | uint8_t(t[3]);
}

std::optional<uint32_t> U24(Cursor& c, uint64_t at) {
    const auto lo = c.u16(at), hi = c.u8(at + 2);
    if (!lo || !hi) return std::nullopt;
    return *lo | *hi << 16;
}

// RIFF chunks: the canvas of an extended file, the size in a lossy or lossless bitstream and
// in each animation frame. The chunks lie inside the RIFF's own length.
void ReadWebp(Cursor& c, HeaderClaim& claim) {
    const auto riff = c.u32(4);
    if (!riff) return;
    const uint64_t end = std::min<uint64_t>(c.size(), uint64_t{*riff} + 8);
    constexpr int kMaxChunks = 256;  // a still picture has a handful; frames past these add nothing new
    uint64_t at = 12;
    for (int n = 0; n < kMaxChunks && at + 8 <= end; ++n) {
        const auto type = c.u32(at, true), size = c.u32(at + 4);
        if (!type || !size) return;
        const uint64_t data = at + 8;
        if (*type == FourCc("VP8X") && *size >= 10) {
            const auto w = U24(c, data + 4), h = U24(c, data + 7);
            if (w && h) Consider(claim, uint64_t{*w} + 1, uint64_t{*h} + 1);
        } else if (*type == FourCc("VP8 ") && *size >= 10 && c.startsWith(data + 3, {0x9D, 0x01, 0x2A})) {
            const auto w = c.u16(data + 6), h = c.u16(data + 8);  // the top two bits are an upscale hint
            if (w && h) Consider(claim, *w & 0x3FFF, *h & 0x3FFF);
        } else if (*type == FourCc("VP8L") && *size >= 5 && c.startsWith(data, {0x2F})) {
            const auto bits = c.u32(data + 1);
            if (bits) Consider(claim, (*bits & 0x3FFF) + 1, ((*bits >> 14) & 0x3FFF) + 1);
        } else if (*type == FourCc("ANMF") && *size >= 16) {
            const auto w = U24(c, data + 6), h = U24(c, data + 9);
            if (w && h) Consider(claim, uint64_t{*w} + 1, uint64_t{*h} + 1);
        }
        at = data + *size + (*size & 1);  // chunks are padded to an even length
    }
}

struct Box {
    uint32_t type;
    uint64_t body, end;
};

// The ISO media box at `at`, which must end by `limit`.
std::optional<Box> BoxAt(Cursor& c, uint64_t at, uint64_t limit) {
    if (at > limit || limit - at < 8) return std::nullopt;
    const auto size32 = c.u32(at, true), type = c.u32(at + 4, true);
    if (!size32 || !type) return std::nullopt;
    uint64_t size = *size32, body = at + 8;
    if (size == 1) {  // a 64-bit size follows the type
        const auto hi = c.u32(at + 8, true), lo = c.u32(at + 12, true);
        if (!hi || !lo) return std::nullopt;
        size = uint64_t{*hi} << 32 | *lo;
        body = at + 16;
    } else if (size == 0) {  // to the end of what holds it
        size = limit - at;
    }
    if (size < body - at || size > limit - at) return std::nullopt;
    return Box{*type, body, at + size};
}

// The boxes on the way to what an AVIF or HEIF file says of its size: the item properties'
// image sizes (`ispe`: a grid's output and each of its tiles) and, for a sequence, each
// track's size. Every other box is stepped over whole, and the walk visits a bounded number
// of boxes, so hostile nesting or a million empty boxes cost little.
void WalkBoxes(Cursor& c, uint64_t from, uint64_t to, uint32_t parent, int& budget, HeaderClaim& claim) {
    struct Step {
        uint32_t parent, child;
        uint64_t skip;  // the version and flags of a full box
    };
    static constexpr Step kPath[] = {
        {0, FourCc("meta"), 4},           {FourCc("meta"), FourCc("iprp"), 0}, {FourCc("iprp"), FourCc("ipco"), 0},
        {0, FourCc("moov"), 0},           {FourCc("moov"), FourCc("trak"), 0},
    };
    for (uint64_t at = from; at < to && budget > 0; --budget) {
        const std::optional<Box> box = BoxAt(c, at, to);
        if (!box) return;
        for (const Step& s : kPath)
            if (s.parent == parent && s.child == box->type) WalkBoxes(c, box->body + s.skip, box->end, s.child, budget, claim);
        if (parent == FourCc("ipco") && box->type == FourCc("ispe") && box->end - box->body >= 12) {
            const auto w = c.u32(box->body + 4, true), h = c.u32(box->body + 8, true);
            if (w && h) Consider(claim, *w, *h);
        } else if (parent == FourCc("trak") && box->type == FourCc("tkhd")) {
            // Width and height end the box as 16.16 fixed-point numbers; version 1 has
            // 64-bit times before them.
            const auto version = c.u8(box->body);
            const uint64_t at16 = box->body + (version && *version == 1 ? 88 : 76);
            if (at16 + 8 <= box->end) {
                const auto w = c.u32(at16, true), h = c.u32(at16 + 4, true);
                if (w && h) Consider(claim, *w >> 16, *h >> 16);
            }
        }
        at = box->end;
    }
}

void ReadIsoMedia(Cursor& c, HeaderClaim& claim) {
    int budget = 4096;
    WalkBoxes(c, 0, c.size(), 0, budget, claim);
}

// The brands of an ftyp box at the start: the major brand, then the compatible ones inside
// the box. Empty when there is no such box.
std::vector<uint32_t> FileTypeBrands(Cursor& c) {
    std::vector<uint32_t> brands;
    const auto size = c.u32(0, true);
    // A file-type box is a few brands long: one claiming more is no such box (and its size
    // bytes could be another format's signature).
    if (!size || !c.startsWith(4, {'f', 't', 'y', 'p'}) || *size < 16 || *size > kMaxFileTypeBytes) return brands;
    const uint64_t end = std::min<uint64_t>(*size, c.size());
    if (const auto major = c.u32(8, true)) brands.push_back(*major);
    for (uint64_t at = 16; at + 4 <= end; at += 4)
        if (const auto b = c.u32(at, true)) brands.push_back(*b);
    return brands;
}

bool HasBrand(const std::vector<uint32_t>& brands, std::initializer_list<uint32_t> wanted) {
    return std::any_of(brands.begin(), brands.end(),
                       [&](uint32_t b) { return std::find(wanted.begin(), wanted.end(), b) != wanted.end(); });
}

bool IsAvifBrands(const std::vector<uint32_t>& b) { return HasBrand(b, {FourCc("avif"), FourCc("avis")}); }

// Still-image and sequence brands of HEIF in general, whatever codec its pictures use.
bool IsHeifBrands(const std::vector<uint32_t>& b) {
    return HasBrand(b, {FourCc("mif1"), FourCc("mif2"), FourCc("msf1"), FourCc("heic"), FourCc("heix"), FourCc("heim"),
                        FourCc("heis"), FourCc("hevc"), FourCc("hevx"), FourCc("hevm"), FourCc("hevs")});
}

// The first `n` bytes of the file, or as many as it holds or can be read.
std::vector<std::byte> Head(Cursor& c, uint64_t n) {
    std::vector<std::byte> head(static_cast<size_t>(std::min(c.size(), n)));
    // In small steps: a reader may give fewer bytes at a time than the window holds.
    constexpr size_t kStep = 16;
    for (size_t at = 0; at < head.size(); at += kStep) {
        const size_t take = std::min(kStep, head.size() - at);
        if (!c.get(at, head.data() + at, take)) {
            head.resize(at);
            break;
        }
    }
    return head;
}

// Text helpers over a byte window, for the SVG prolog and the root element's attributes.
class Text {
public:
    explicit Text(std::span<const std::byte> b) : b_(b) {}
    size_t size() const { return b_.size(); }
    char at(size_t i) const { return i < b_.size() ? static_cast<char>(b_[i]) : '\0'; }
    bool startsWith(size_t i, std::string_view s) const {
        if (i > b_.size() || s.size() > b_.size() - i) return false;
        for (size_t k = 0; k < s.size(); ++k)
            if (at(i + k) != s[k]) return false;
        return true;
    }
    // The position after the first `s` at or after `i`; npos when it is not there.
    size_t after(size_t i, std::string_view s) const {
        for (; i < b_.size(); ++i)
            if (startsWith(i, s)) return i + s.size();
        return std::string_view::npos;
    }
    static bool IsSpace(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

private:
    std::span<const std::byte> b_;
};

// Past a document type declaration that starts at `i` ("<!DOCTYPE"), its internal subset
// with its quoted texts and comments included.
size_t SkipDoctype(const Text& t, size_t i) {
    int depth = 0;
    for (i += 9; i < t.size(); ++i) {
        const char ch = t.at(i);
        if (ch == '"' || ch == '\'') {
            const size_t close = t.after(i + 1, std::string_view(&ch, 1));
            if (close == std::string_view::npos) return close;
            i = close - 1;
        } else if (t.startsWith(i, "<!--")) {
            const size_t close = t.after(i + 4, "-->");
            if (close == std::string_view::npos) return close;
            i = close - 1;
        } else if (ch == '[') {
            ++depth;
        } else if (ch == ']') {
            --depth;
        } else if (ch == '>' && depth <= 0) {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

// Where the root element's "<svg" starts, when the prolog before it is all there is.
std::optional<size_t> SvgRoot(const Text& t) {
    size_t i = t.startsWith(0, "\xEF\xBB\xBF") ? 3 : 0;
    while (i < t.size()) {
        if (Text::IsSpace(t.at(i))) {
            ++i;
        } else if (t.startsWith(i, "<?")) {
            i = t.after(i + 2, "?>");
        } else if (t.startsWith(i, "<!--")) {
            i = t.after(i + 4, "-->");
        } else if (t.startsWith(i, "<!DOCTYPE")) {
            i = SkipDoctype(t, i);
        } else if (t.startsWith(i, "<svg")) {
            const char next = t.at(i + 4);
            if (Text::IsSpace(next) || next == '>' || next == '/') return i;
            return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// A length as SVG writes one, in pixels at 96 dpi: a number and an absolute unit. None for a
// percentage, a relative or unknown unit, a negative number or no number at all.
std::optional<double> SvgLength(std::string_view v) {
    size_t i = 0;
    while (i < v.size() && Text::IsSpace(v[i])) ++i;
    const size_t start = i;
    if (i < v.size() && v[i] == '+') ++i;
    bool digits = false;
    double value = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i, digits = true) value = value * 10 + (v[i] - '0');
    if (i < v.size() && v[i] == '.') {
        double scale = 0.1;
        for (++i; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i, digits = true, scale /= 10) value += (v[i] - '0') * scale;
    }
    if (!digits || i == start) return std::nullopt;
    if (i < v.size() && (v[i] == 'e' || v[i] == 'E')) {
        size_t k = i + 1;
        const bool negative = k < v.size() && v[k] == '-';
        if (k < v.size() && (v[k] == '-' || v[k] == '+')) ++k;
        int exp = 0;
        bool expDigits = false;
        for (; k < v.size() && v[k] >= '0' && v[k] <= '9'; ++k, expDigits = true) exp = std::min(exp * 10 + (v[k] - '0'), 400);
        if (expDigits) {
            for (int n = 0; n < exp; ++n) value = negative ? value / 10 : value * 10;
            i = k;
        }
    }
    std::string_view unit = v.substr(i);
    while (!unit.empty() && Text::IsSpace(unit.back())) unit.remove_suffix(1);
    static constexpr std::pair<std::string_view, double> kUnits[] = {
        {"", 1}, {"px", 1}, {"in", 96}, {"cm", 96 / 2.54}, {"mm", 96 / 25.4}, {"pt", 96.0 / 72}, {"pc", 16}};
    for (const auto& [name, factor] : kUnits)
        if (unit == name) return value * factor;
    return std::nullopt;
}

// Whole pixels for a length, rounded up and held below a bound no limit comes near.
uint64_t SvgPixels(double v) {
    constexpr double kCap = 1e15;
    if (!(v > 0)) return 0;
    return static_cast<uint64_t>(std::ceil(std::min(v, kCap)));
}

// The natural size an SVG is drawn at: its root's width and height where they are absolute,
// the view box's where they are not (a percentage or nothing), and a missing side taken in
// the view box's proportions from the given one. That is the raster the viewer makes at
// 100 %, so it is the claim, as for a metafile.
void ReadSvg(Cursor& c, HeaderClaim& claim) {
    // The root element starts within the probe window; its start tag ends within this one.
    const std::vector<std::byte> head = Head(c, 4 * kSvgProbeBytes);
    const Text t(head);
    const std::optional<size_t> root = SvgRoot(Text(std::span(head).first(std::min(head.size(), kSvgProbeBytes))));
    if (!root) return;
    // A start tag still open where the file ends is no picture (the decoder refuses it); one
    // still open at the end of the window of a longer file hides its size, and is refused.
    const auto unfinished = [&] {
        if (c.size() > head.size()) Consider(claim, kMax, kMax);
    };
    std::optional<double> width, height, vbW, vbH;
    size_t i = *root + 4;
    for (;;) {
        while (i < t.size() && Text::IsSpace(t.at(i))) ++i;
        if (i >= t.size()) return unfinished();
        if (t.at(i) == '>' || t.at(i) == '/') break;
        const size_t nameStart = i;
        while (i < t.size() && t.at(i) != '=' && !Text::IsSpace(t.at(i)) && t.at(i) != '>' && t.at(i) != '/') ++i;
        const std::string name(reinterpret_cast<const char*>(head.data()) + nameStart, i - nameStart);
        while (i < t.size() && Text::IsSpace(t.at(i))) ++i;
        if (i >= t.size()) return unfinished();
        if (t.at(i) != '=') return;  // not well-formed: the decoder refuses it
        ++i;
        while (i < t.size() && Text::IsSpace(t.at(i))) ++i;
        if (i >= t.size()) return unfinished();
        const char quote = t.at(i);
        if (quote != '"' && quote != '\'') return;
        const size_t close = t.after(i + 1, std::string_view(&quote, 1));
        if (close == std::string_view::npos) return unfinished();
        const std::string_view value(reinterpret_cast<const char*>(head.data()) + i + 1, close - 1 - (i + 1));
        i = close;
        if (name == "width" && !width) width = SvgLength(value);
        else if (name == "height" && !height) height = SvgLength(value);
        else if (name == "viewBox" && !vbW) {
            // "min-x min-y width height", separated by blanks or commas.
            std::vector<double> parts;
            size_t k = 0;
            while (k < value.size() && parts.size() < 4) {
                while (k < value.size() && (Text::IsSpace(value[k]) || value[k] == ',')) ++k;
                size_t e = k;
                while (e < value.size() && !Text::IsSpace(value[e]) && value[e] != ',') ++e;
                if (e == k) break;
                std::string_view part = value.substr(k, e - k);
                const bool negative = !part.empty() && part[0] == '-';
                const std::optional<double> n = SvgLength(negative ? part.substr(1) : part);
                if (!n) break;
                parts.push_back(negative ? -*n : *n);
                k = e;
            }
            if (parts.size() == 4 && parts[2] > 0 && parts[3] > 0) {
                vbW = parts[2];
                vbH = parts[3];
            }
        }
    }
    if (width && !height && vbW) height = *width * *vbH / *vbW;
    if (height && !width && vbW) width = *height * *vbW / *vbH;
    const double w = width ? *width : vbW.value_or(0), h = height ? *height : vbH.value_or(0);
    Consider(claim, SvgPixels(w), SvgPixels(h));
}

bool IsSvgAt(Cursor& c) { return IsSvgText(Head(c, kSvgProbeBytes)); }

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
    } else if (c.startsWith(0, {'R', 'I', 'F', 'F'}) && c.startsWith(8, {'W', 'E', 'B', 'P'})) {
        claim.format = HeaderFormat::WebP;
        ReadWebp(c, claim);
    } else if (const std::vector<uint32_t> brands = FileTypeBrands(c); IsAvifBrands(brands) || IsHeifBrands(brands)) {
        claim.format = IsAvifBrands(brands) ? HeaderFormat::Avif : HeaderFormat::Heif;
        ReadIsoMedia(c, claim);
    } else if (IsSvgAt(c)) {
        claim.format = HeaderFormat::Svg;
        ReadSvg(c, claim);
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
    if (*words < 9 || !Inside(c, 22, 2ull * *words)) return false;
    // Every record whole and at least its own header long: a record of size 0 would have the
    // player step on the spot for ever.
    const uint64_t end = 22 + 2ull * *words;
    for (uint64_t at = 22 + 18; at < end;) {
        const auto recordWords = c.u32(at), function = c.u16(at + 4);
        if (!recordWords || !function || *recordWords < 3 || 2ull * *recordWords > end - at) return false;
        if (*function == 0) return true;  // the end record
        at += 2ull * *recordWords;
    }
    return true;
}

// The header record: its signature, a size that holds the fields the loader reads, and the
// length of the whole metafile inside the file.
bool EmfFits(Cursor& c) {
    const auto size = c.u32(4), bytes = c.u32(48);
    if (!(size && bytes && c.startsWith(40, {' ', 'E', 'M', 'F'}) && *size >= 88 && *size % 4 == 0 &&
          *bytes >= *size && Inside(c, 0, *bytes)))
        return false;
    // The reference device and its size in millimetres, which the player scales by.
    for (uint64_t at : {72, 76, 80, 84}) {
        const auto v = c.u32(at);
        if (!v || static_cast<int32_t>(*v) <= 0) return false;
    }
    // Every record whole, aligned and at least its own header long: a record of size 0 would
    // have the player step on the spot for ever.
    for (uint64_t at = *size; at < *bytes;) {
        const auto type = c.u32(at), length = c.u32(at + 4);
        if (!type || !length || *length < 8 || *length % 4 != 0 || *length > *bytes - at) return false;
        if (*type == 14) return true;  // EMR_EOF
        at += *length;
    }
    return true;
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
    static constexpr std::array<std::string_view, 14> names{"none", "BMP", "GIF", "JPEG", "PNG", "TIFF", "ICO",
                                                            "CUR",  "WMF", "EMF", "WebP", "AVIF", "HEIF", "SVG"};
    return names[static_cast<size_t>(format)];
}

uint64_t HeaderClaim::pixels() const { return SatMul(width, height); }

HeaderClaim ReadHeaderClaim(const ReadAtFn& read, uint64_t size) {
    Cursor c(read, size);
    return Read(c);
}

bool IsSvgText(std::span<const std::byte> head) { return SvgRoot(Text(head.first(std::min(head.size(), kSvgProbeBytes)))).has_value(); }

bool IsAvifFileType(std::span<const std::byte> head) {
    const ReadAtFn read = SpanReader(head);
    Cursor c(read, head.size());
    return IsAvifBrands(FileTypeBrands(c));
}

HeaderClaim ReadHeaderClaim(std::span<const std::byte> bytes) { return ReadHeaderClaim(SpanReader(bytes), bytes.size()); }

bool PictureLoaderMayRead(const ReadAtFn& read, uint64_t size) {
    Cursor c(read, size);
    return LoaderMayRead(c);
}

bool PictureLoaderMayRead(std::span<const std::byte> bytes) { return PictureLoaderMayRead(SpanReader(bytes), bytes.size()); }

}  // namespace lumvex
