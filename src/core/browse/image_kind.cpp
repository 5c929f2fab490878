#include "core/browse/image_kind.h"

#include <array>
#include <initializer_list>

namespace lumvex {

namespace {

struct Signature {
    ImageKind kind;
    std::initializer_list<unsigned char> bytes;
};

// Tried in this order; the first signature that starts the file decides.
const std::array<Signature, 9>& Signatures() {
    static const std::array<Signature, 9> table{{
        {ImageKind::BMP, {0x42, 0x4D}},
        {ImageKind::GIF, {0x47, 0x49, 0x46, 0x38}},
        {ImageKind::JPEG, {0xFF, 0xD8, 0xFF}},
        {ImageKind::ICO, {0x00, 0x00, 0x01, 0x00}},
        {ImageKind::CUR, {0x00, 0x00, 0x02, 0x00}},
        {ImageKind::PNG, {0x89, 0x50, 0x4E, 0x47}},
        {ImageKind::TIFF, {0x49, 0x49, 0x2A, 0x00}},
        {ImageKind::WMF, {0xD7, 0xCD, 0xC6, 0x9A}},
        {ImageKind::EMF, {0x01, 0x00, 0x00, 0x00, 0x6C, 0x00, 0x00, 0x00}},
    }};
    return table;
}

bool StartsWith(std::span<const std::byte> bytes, std::initializer_list<unsigned char> sig) {
    if (bytes.size() < sig.size()) return false;
    size_t i = 0;
    for (unsigned char b : sig)
        if (std::to_integer<unsigned char>(bytes[i++]) != b) return false;
    return true;
}

}  // namespace

ImageKind KindFromBytes(std::span<const std::byte> bytes) {
    for (const Signature& s : Signatures())
        if (StartsWith(bytes, s.bytes)) return s.kind;
    return ImageKind::Unknown;
}

ImageKind GetImageKind(const FileSystem& fs, const std::string& path) {
    if (!fs.isFile(path)) return ImageKind::Unknown;
    std::vector<std::byte> head = fs.readPrefix(path, kKindPrefixBytes);
    if (head.size() > kKindPrefixBytes) head.resize(kKindPrefixBytes);  // a port that over-delivers
    return KindFromBytes(head);
}

std::string_view GetImageKindName(ImageKind kind) { return GetImageKindName(static_cast<int32_t>(kind)); }

std::string_view GetImageKindName(int32_t kind) {
    static constexpr std::array<std::string_view, 10> names{
        "Unknown", "BMP", "GIF", "JPEG", "ICO", "CUR", "PNG", "TIFF", "WMF", "EMF"};
    if (kind < 1 || kind > 9) return names[0];
    return names[static_cast<size_t>(kind)];
}

}  // namespace lumvex
