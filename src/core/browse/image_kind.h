#pragma once
// What a file is, decided by its first bytes and never by its name.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace lumvex {

enum class ImageKind : int32_t {
    Unknown = 0,
    BMP = 1,
    GIF = 2,
    JPEG = 3,
    ICO = 4,
    CUR = 5,
    PNG = 6,
    TIFF = 7,
    WMF = 8,
    EMF = 9,
    // Read by the decoding engine only; their values follow the nine above.
    WebP = 10,
    AVIF = 11,
    SVG = 12,
};

// The longest signature is 8 bytes; 16 leaves room and is all the detector ever reads.
inline constexpr size_t kKindPrefixBytes = 16;

// The kind whose signature starts `bytes`, tried BMP first and EMF last. Only the
// little-endian TIFF mark, the placeable WMF header and a 108-byte EMF header count.
ImageKind KindFromBytes(std::span<const std::byte> bytes);

// Unknown for a folder or a missing path without touching the file; otherwise one read of
// at most `kKindPrefixBytes` bytes.
ImageKind GetImageKind(const FileSystem& fs, const std::string& path);

// "BMP", "GIF", ... for 1..9; "Unknown" for every other value.
std::string_view GetImageKindName(ImageKind kind);
std::string_view GetImageKindName(int32_t kind);

}  // namespace lumvex
