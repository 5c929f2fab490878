#pragma once
// What an image file's headers claim about its size, read before any decoder sees the file.
// A decoder asks for its pixels from these numbers, so a file of a hundred bytes can make
// one ask for gigabytes; the claim lets the viewer refuse such a file first.
//
// The format is recognised by content, the way the decoders themselves do it, not by the
// viewer's kind table: an EMF with an unusual header length, HEIC or an SVG under another
// name has no kind there but may still reach a decoder.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace lumvex {

enum class HeaderFormat { None, Bmp, Gif, Jpeg, Png, Tiff, Ico, Cur, Wmf, Emf, WebP, Avif, Heif, Svg };

std::string_view HeaderFormatName(HeaderFormat format);

struct HeaderClaim {
    HeaderFormat format = HeaderFormat::None;
    // The largest raster the headers ask for: the image, or for a GIF the area its frames
    // are composed on, for an icon its largest image, for a TIFF a tile when that is larger,
    // for a metafile or an SVG its natural size at 96 dpi, for a WebP its canvas, for AVIF
    // and HEIF the largest image their item properties or tracks declare. 0 x 0 when the
    // headers give no size.
    uint64_t width = 0, height = 0;
    // GIF only: the pixels of all frames together (a decoder may hold every frame at once).
    uint64_t allFramePixels = 0;

    uint64_t pixels() const;  // width x height, saturating
};

// Positioned reads of one file: the bytes from `offset` on, fewer than `n` at the end of the
// file and none past it or on a read error.
using ReadAtFn = std::function<std::vector<std::byte>(uint64_t offset, size_t n)>;

// How much of a text file is searched for an SVG's root element: its prolog (an XML
// declaration, comments, a document type) must end within it.
inline constexpr size_t kSvgProbeBytes = 4096;

// The text, after an optional UTF-8 byte-order mark, white space, an XML declaration,
// processing instructions, comments and a document type, opens an <svg> element.
bool IsSvgText(std::span<const std::byte> head);

// The bytes start with an ISO media `ftyp` box whose major brand, or a compatible brand
// inside the box, is "avif" or "avis". HEIC and other HEIF brands without these are not.
bool IsAvifFileType(std::span<const std::byte> head);

// Reads the headers of a file of `size` bytes through `read`. Every number taken from the
// file is checked against the file's size before it is used as an offset or multiplied;
// the walk through the blocks of a GIF or the markers of a JPEG ends at the end of the
// file, so the work is bounded by the file's size.
HeaderClaim ReadHeaderClaim(const ReadAtFn& read, uint64_t size);

// The same over bytes in memory.
HeaderClaim ReadHeaderClaim(std::span<const std::byte> bytes);

// Whether the toolkit's picture loader may be handed a file of `size` bytes: it is one of
// the formats that loader reads (BMP, GIF, JPEG, PNG, ICO, CUR, placeable WMF, EMF) and its
// headers, with the sizes they give, lie inside the file. The loader trusts what it reads
// and reads past the end of small or cut files, or of files in other formats it takes for
// one of its own, so anything else must fail without it.
bool PictureLoaderMayRead(const ReadAtFn& read, uint64_t size);
bool PictureLoaderMayRead(std::span<const std::byte> bytes);

}  // namespace lumvex
