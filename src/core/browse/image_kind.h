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

// What the detector reads of a file: the longest fixed signature is 12 bytes ("RIFF" ....
// "WEBP"); an AVIF's file-type box lists its major brand and up to eleven compatible ones in
// 64. A file named .svg is text whose prolog may run longer before its root element.
inline constexpr size_t kKindPrefixBytes = 64;
inline constexpr size_t kSvgKindPrefixBytes = 4096;

// The kind whose signature starts `bytes`, tried BMP first, then EMF, WebP and AVIF; an
// SVG only when `name` ends in ".svg" (any case) and the text opens an <svg> element.
// Only the placeable WMF header and a 108-byte EMF header count; TIFF in either byte order.
ImageKind KindFromBytes(std::span<const std::byte> bytes, std::string_view name = {});

// Unknown for a folder or a missing path without touching the file; otherwise one read of
// at most `kKindPrefixBytes` bytes (`kSvgKindPrefixBytes` for a name ending in ".svg").
ImageKind GetImageKind(const FileSystem& fs, const std::string& path);

// "BMP", "GIF", ... for 1..9, "WEBP", "AVIF", "SVG" for 10..12; "Unknown" for every other value.
std::string_view GetImageKindName(ImageKind kind);
std::string_view GetImageKindName(int32_t kind);

}  // namespace lumvex
