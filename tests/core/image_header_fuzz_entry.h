#pragma once
// One run of the header reader and the kind detector over arbitrary bytes, with what must
// hold of any input. Shared by the fuzz target and the test that replays its saved corpus.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/browse/image_kind.h"
#include "core/image/image_header.h"

namespace lumvex::fuzz {

// An empty answer means every check held; otherwise it names the first one that did not.
inline std::string ImageHeaderOneInput(const uint8_t* data, size_t size) {
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    const HeaderClaim whole = ReadHeaderClaim(bytes);

    // Every kind the detector names is a format the header reader recognises, so that the
    // claimed-size check sees every file a decoder is given. An SVG is one only by its name.
    const HeaderFormat expected[] = {HeaderFormat::None, HeaderFormat::Bmp,  HeaderFormat::Gif,  HeaderFormat::Jpeg,
                                     HeaderFormat::Ico,  HeaderFormat::Cur,  HeaderFormat::None, HeaderFormat::Tiff,
                                     HeaderFormat::Wmf,  HeaderFormat::Emf,  HeaderFormat::WebP, HeaderFormat::Avif,
                                     HeaderFormat::Svg};
    for (const char* name : {"x.bin", "x.svg"}) {
        const size_t prefix = std::string_view(name).ends_with(".svg") ? kSvgKindPrefixBytes : kKindPrefixBytes;
        const ImageKind kind = KindFromBytes(bytes.first(std::min(size, prefix)), name);
        const auto at = static_cast<size_t>(kind);
        if (at >= std::size(expected)) return "the detector names a kind beyond the table";
        if (expected[at] != HeaderFormat::None && whole.format != expected[at])
            return "the kind and the header format disagree";
    }

    // Read in the smallest pieces a reader may give (exactly what was asked, starting
    // anywhere), the claim is the same.
    const ReadAtFn exact = [&](uint64_t offset, size_t n) {
        if (offset >= size) return std::vector<std::byte>{};
        const size_t take = static_cast<size_t>(std::min<uint64_t>(std::min<size_t>(n, 16), size - offset));
        return std::vector<std::byte>(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                                      bytes.begin() + static_cast<std::ptrdiff_t>(offset + take));
    };
    const HeaderClaim pieces = ReadHeaderClaim(exact, size);
    if (pieces.format != whole.format || pieces.width != whole.width || pieces.height != whole.height ||
        pieces.allFramePixels != whole.allFramePixels)
        return "a reader of small pieces gives another claim";

    // The picture loader's check reads the same through small pieces, and passes only files
    // of the loader's formats.
    const bool mayRead = PictureLoaderMayRead(bytes);
    if (PictureLoaderMayRead(exact, size) != mayRead) return "a reader of small pieces gives another loader check";
    if (mayRead && (whole.format == HeaderFormat::None || whole.format == HeaderFormat::Tiff ||
                    whole.format >= HeaderFormat::WebP))
        return "the picture loader may read a file not of its formats";

    // A file cut short claims no more than the whole.
    if (size > 1) {
        const size_t cut = (size_t{data[0]} << 8 | data[size - 1]) % size;
        const HeaderClaim part = ReadHeaderClaim(bytes.first(cut));
        if (part.pixels() > whole.pixels() || part.allFramePixels > whole.allFramePixels)
            return "a cut file claims more than the whole";
    }
    return {};
}

}  // namespace lumvex::fuzz
