/*
 * Decides a file's image kind from its opening bytes. GetImageKind reads a bounded prefix through
 * the file-system port and hands it to KindFromBytes. KindFromBytes tries a fixed signature table
 * in order, then the RIFF/WebP container, then the AVIF file-type box, and last SVG text for names
 * ending in .svg.
 */
#include "core/browse/image_kind.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "core/image/image_header.h"
#include "core/util/text.h"

namespace lumvex {

namespace {

struct Signature {
    ImageKind kind;
    std::initializer_list<unsigned char> bytes;
};

// Tried in this order; the first signature that starts the file decides.
const std::array<Signature, 10>& Signatures() {
    // Built once on first call; order matters only where one signature is a prefix of another,
    // because the loop returns on the first match.
    static const std::array<Signature, 10> table{{
        {ImageKind::BMP, {0x42, 0x4D}},
        {ImageKind::GIF, {0x47, 0x49, 0x46, 0x38}},
        {ImageKind::JPEG, {0xFF, 0xD8, 0xFF}},
        {ImageKind::ICO, {0x00, 0x00, 0x01, 0x00}},
        {ImageKind::CUR, {0x00, 0x00, 0x02, 0x00}},
        {ImageKind::PNG, {0x89, 0x50, 0x4E, 0x47}},
        {ImageKind::TIFF, {0x49, 0x49, 0x2A, 0x00}},
        {ImageKind::TIFF, {0x4D, 0x4D, 0x00, 0x2A}},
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

bool HasSvgName(std::string_view name) {
    // Only the last four characters are folded, so "photo.SVG" matches, and a name shorter than
    // four characters is rejected before substr.
    return name.size() >= 4 && FoldCase(name.substr(name.size() - 4)) == ".svg";
}

}  // namespace

ImageKind KindFromBytes(std::span<const std::byte> bytes, std::string_view name) {
    for (const Signature& s : Signatures())
        if (StartsWith(bytes, s.bytes)) return s.kind;
    // The size check comes before subspan(8), which a buffer of 4 to 7 bytes would overrun; any
    // other RIFF form falls through to the next test.
    if (StartsWith(bytes, {'R', 'I', 'F', 'F'}) && bytes.size() >= 12 && StartsWith(bytes.subspan(8), {'W', 'E', 'B', 'P'}))
        return ImageKind::WebP;
    if (IsAvifFileType(bytes.first(std::min(bytes.size(), kKindPrefixBytes)))) return ImageKind::AVIF;
    // Text has no signature: the name says which text to look at, the content that it is one.
    if (HasSvgName(name) && IsSvgText(bytes.first(std::min(bytes.size(), kSvgKindPrefixBytes)))) return ImageKind::SVG;
    return ImageKind::Unknown;
}

ImageKind GetImageKind(const FileSystem& fs, const std::string& path) {
    if (!fs.isFile(path)) return ImageKind::Unknown;
    // Choosing the read length by name means only a .svg name costs kSvgKindPrefixBytes; every
    // other file reads kKindPrefixBytes.
    const size_t want = HasSvgName(path) ? kSvgKindPrefixBytes : kKindPrefixBytes;
    std::vector<std::byte> head = fs.readPrefix(path, want);
    if (head.size() > want) head.resize(want);  // a port that over-delivers
    return KindFromBytes(head, path);
}

std::string_view GetImageKindName(ImageKind kind) { return GetImageKindName(static_cast<int32_t>(kind)); }

std::string_view GetImageKindName(int32_t kind) {
    static constexpr std::array<std::string_view, 13> names{
        "Unknown", "BMP", "GIF", "JPEG", "ICO", "CUR", "PNG", "TIFF", "WMF", "EMF", "WEBP", "AVIF", "SVG"};
    // Zero also falls through to names[0]; for example, -1 or 13 give "Unknown", and 6 gives
    // "PNG".
    if (kind < 1 || kind >= static_cast<int32_t>(names.size())) return names[0];
    return names[static_cast<size_t>(kind)];
}

}  // namespace lumvex
