#include "core/browse/orientation.h"

#include <array>
#include <cstring>
#include <vector>

namespace lumvex {
namespace {

constexpr int32_t kAsStored = 1;
constexpr uint16_t kOrientationTag = 0x0112, kShortType = 3;
// A first directory holds a few dozen entries; more is not a real file.
constexpr uint32_t kMaxEntries = 1024;
// Segments before the image data of a JPEG: past this many the file is not worth reading on.
constexpr int kMaxSegments = 256;

bool ReadAt(ByteFile& f, uint64_t offset, void* dst, size_t n) {
    if (offset > f.size() || n > f.size() - offset) return false;
    return f.read(offset, std::span<std::byte>(static_cast<std::byte*>(dst), n));
}

struct ByteOrder {
    bool little = true;
    uint16_t u16(const uint8_t* p) const { return little ? uint16_t(p[0] | p[1] << 8) : uint16_t(p[0] << 8 | p[1]); }
    uint32_t u32(const uint8_t* p) const {
        return little ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                      : uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    }
};

// The TIFF structure that starts at `base` and may use `limit` bytes: the orientation of
// its first directory. Offsets inside it count from `base`.
int32_t TiffOrientation(ByteFile& f, uint64_t base, uint64_t limit) {
    uint8_t h[8];
    if (limit < sizeof h || !ReadAt(f, base, h, sizeof h)) return kAsStored;
    ByteOrder bo;
    if (h[0] == 'I' && h[1] == 'I') bo.little = true;
    else if (h[0] == 'M' && h[1] == 'M') bo.little = false;
    else return kAsStored;
    if (bo.u16(h + 2) != 42) return kAsStored;
    const uint64_t ifd = bo.u32(h + 4);
    uint8_t c[2];
    if (ifd < sizeof h || ifd > limit || limit - ifd < 2 || !ReadAt(f, base + ifd, c, 2)) return kAsStored;
    const uint32_t count = bo.u16(c);
    if (count == 0 || count > kMaxEntries || (limit - ifd - 2) / 12 < count) return kAsStored;
    std::vector<uint8_t> entries(size_t{count} * 12);
    if (!ReadAt(f, base + ifd + 2, entries.data(), entries.size())) return kAsStored;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = entries.data() + size_t{i} * 12;
        if (bo.u16(e) != kOrientationTag) continue;
        // One short, nothing else: an entry with more values is malformed, not "use the first".
        if (bo.u16(e + 2) != kShortType || bo.u32(e + 4) != 1) return kAsStored;
        const uint16_t v = bo.u16(e + 8);  // a single short sits at the start of the value field
        return v >= 1 && v <= 8 ? v : kAsStored;
    }
    return kAsStored;
}

int32_t JpegOrientation(ByteFile& f) {
    uint64_t pos = 2;
    for (int segment = 0; segment < kMaxSegments; ++segment) {
        uint8_t m[4];
        if (!ReadAt(f, pos, m, 2) || m[0] != 0xFF) return kAsStored;
        // Fill bytes may pad a marker, a few of them.
        for (int fill = 0; m[1] == 0xFF; ++fill) {
            if (fill == 64 || !ReadAt(f, ++pos, m, 2)) return kAsStored;
        }
        const uint8_t marker = m[1];
        if (marker == 0xD9 || marker == 0xDA) return kAsStored;  // the image data begins: no Exif before it
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += 2;
            continue;
        }
        if (!ReadAt(f, pos + 2, m + 2, 2)) return kAsStored;
        const uint32_t length = uint32_t(m[2]) << 8 | m[3];
        if (length < 2) return kAsStored;
        if (marker == 0xE1 && length >= 2 + 6 + 8) {
            uint8_t id[6];
            static constexpr uint8_t kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
            if (ReadAt(f, pos + 4, id, sizeof id) && std::memcmp(id, kExif, sizeof id) == 0)
                return TiffOrientation(f, pos + 4 + 6, length - 2 - 6);
        }
        pos += 2 + uint64_t{length};
    }
    return kAsStored;
}

}  // namespace

int32_t ReadOrientation(ByteFile& file) {
    uint8_t head[4];
    if (!ReadAt(file, 0, head, sizeof head)) return kAsStored;
    if (head[0] == 0xFF && head[1] == 0xD8) return JpegOrientation(file);
    if ((head[0] == 'I' && head[1] == 'I') || (head[0] == 'M' && head[1] == 'M')) return TiffOrientation(file, 0, file.size());
    return kAsStored;
}

namespace {
class SpanFile : public ByteFile {
public:
    explicit SpanFile(std::span<const std::byte> bytes) : bytes_(bytes) {}
    uint64_t size() const override { return bytes_.size(); }
    bool read(uint64_t offset, std::span<std::byte> dst) override {
        if (offset > bytes_.size() || dst.size() > bytes_.size() - offset) return false;
        if (!dst.empty()) std::memcpy(dst.data(), bytes_.data() + offset, dst.size());
        return true;
    }

private:
    std::span<const std::byte> bytes_;
};
}  // namespace

int32_t ReadOrientation(std::span<const std::byte> bytes) {
    SpanFile file(bytes);
    return ReadOrientation(file);
}

OrientationTurn TurnFor(int32_t orientation) {
    switch (orientation) {
        case 2: return {0, true};
        case 3: return {2, false};
        case 4: return {2, true};
        case 5: return {1, true};
        case 6: return {1, false};
        case 7: return {3, true};
        case 8: return {3, false};
        default: return {0, false};
    }
}

}  // namespace lumvex
