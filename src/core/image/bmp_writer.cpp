/*
 * Turns a Raster into 24-bit bitmap bytes. Encode sizes the rows with RowBytes, writes the info
 * header at `prefix`, then writes the rows bottom-up with each pixel blended onto the background.
 * EncodeBmp24 has Encode leave 14 bytes of room in front, then fills the file header into them.
 */
#include "core/image/bmp_writer.h"

#include <limits>

namespace lumvex {
namespace {

constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kFileHeaderSize = 14;

void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    Put16(out, at, v & 0xFFFF);
    Put16(out, at + 2, v >> 16);
}

// Adding 127 before dividing by 255 rounds to the nearest value: fg 255, bg 0, alpha 128 gives
// (32640 + 127) / 255 = 128.
std::uint8_t Blend(std::uint32_t fg, std::uint32_t bg, std::uint32_t alpha) {
    return static_cast<std::uint8_t>((fg * alpha + bg * (255 - alpha) + 127) / 255);
}

// Bytes of one padded row; zero when the whole image would not fit a 32-bit size.
std::size_t RowBytes(const Raster& image) {
    // A pixel count that differs from width x height also gives 0, so Encode never reads past the
    // pixels.
    if (image.empty() || image.argb.size() != static_cast<std::size_t>(image.width) * image.height) return 0;
    // Three bytes per pixel, rounded up to a multiple of four: width 5 gives 15, then 16.
    const std::size_t row = (static_cast<std::size_t>(image.width) * 3 + 3) & ~std::size_t{3};
    const std::size_t limit = std::numeric_limits<std::uint32_t>::max() - kFileHeaderSize - kInfoHeaderSize;
    // Dividing the limit rather than multiplying row by height keeps the check itself from
    // overflowing. Keeping room for both headers lets the file size in EncodeBmp24 fit 32 bits.
    if (row > limit / static_cast<std::size_t>(image.height)) return 0;
    return row;
}

std::vector<std::uint8_t> Encode(const Raster& image, std::uint32_t background, std::size_t prefix) {
    const std::size_t row = RowBytes(image);
    if (row == 0) return {};
    const std::size_t bits = row * static_cast<std::size_t>(image.height);
    // Zero-filled, so row padding and the header fields not set below stay 0.
    std::vector<std::uint8_t> out(prefix + kInfoHeaderSize + bits, 0);
    const std::size_t h = prefix;
    Put32(out, h + 0, kInfoHeaderSize);
    Put32(out, h + 4, static_cast<std::uint32_t>(image.width));
    Put32(out, h + 8, static_cast<std::uint32_t>(image.height));  // positive: bottom-up
    Put16(out, h + 12, 1);                                       // planes
    Put16(out, h + 14, 24);                                      // bits per pixel
    Put32(out, h + 16, 0);                                       // BI_RGB
    Put32(out, h + 20, static_cast<std::uint32_t>(bits));
    Put32(out, h + 24, 2835);  // 72 dpi, as pixels per metre
    Put32(out, h + 28, 2835);
    // The background's low byte is red, while each ARGB pixel's low byte is blue.
    const std::uint32_t bgR = background & 0xFF, bgG = (background >> 8) & 0xFF, bgB = (background >> 16) & 0xFF;
    std::uint8_t* const base = out.data() + h + kInfoHeaderSize;
    for (int y = 0; y < image.height; ++y) {
        // Source row y lands at height-1-y, because a positive height means bottom-up rows.
        std::uint8_t* dst = base + static_cast<std::size_t>(image.height - 1 - y) * row;
        const std::uint32_t* src = image.argb.data() + static_cast<std::size_t>(y) * image.width;
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = src[x];
            const std::uint32_t a = p >> 24;
            *dst++ = Blend(p & 0xFF, bgB, a);
            *dst++ = Blend((p >> 8) & 0xFF, bgG, a);
            *dst++ = Blend((p >> 16) & 0xFF, bgR, a);
        }
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> EncodeDib24(const Raster& image, std::uint32_t background) {
    return Encode(image, background, 0);
}

std::vector<std::uint8_t> EncodeBmp24(const Raster& image, std::uint32_t background) {
    std::vector<std::uint8_t> out = Encode(image, background, kFileHeaderSize);
    if (out.empty()) return out;
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, static_cast<std::uint32_t>(out.size()));
    // The pixels start right after both headers (54 bytes), since no colour table is written.
    Put32(out, 10, static_cast<std::uint32_t>(kFileHeaderSize + kInfoHeaderSize));
    return out;
}

}  // namespace lumvex
