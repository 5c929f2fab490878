#pragma once
// Save As: the shown picture written in another format.
#include <cstdint>
#include <vector>

#include "platform/image_encoder.h"
#include "platform/picture.h"

namespace lumvex {

// The save dialog's types by their 1-based position in its list.
enum class SaveFormat { Bmp = 1, Jpeg = 2, Gif = 3, Png = 4, Tiff = 5 };

// What Save As hands the encoders.
inline constexpr std::uint32_t kSaveQuality = 80;      // JPEG
inline constexpr std::uint32_t kSaveColourDepth = 24;  // TIFF, bits per pixel
inline constexpr std::uint32_t kSaveColourDepthAlpha = 32;  // TIFF of a picture with alpha
inline constexpr std::uint32_t kSaveCompression = 6;   // TIFF: none

// Encoder parameter value type: one 32-bit integer.
inline constexpr std::uint32_t kEncoderValueLong = 4;

// The encoder and its parameter list for JPEG, GIF, PNG or TIFF; none for BMP, which is
// written without the platform's encoders.
EncoderSettings EncoderSettingsFor(SaveFormat format, std::uint32_t quality, std::uint32_t colourDepth,
                                   std::uint32_t compression);

// The bytes of the file for `picture` in `format`; empty when there is no such file: no
// picture, no pixels, a metafile in anything but BMP, or an encoder failure. `background`
// (0x00BBGGRR) is what BMP and JPEG, which hold no alpha, are flattened on.
std::vector<std::uint8_t> ConvertImage(const Picture* picture, SaveFormat format, std::uint32_t background,
                                       ImageEncoder& encoder);

// The pixels with alpha laid over `background` (0x00BBGGRR): every pixel opaque.
Raster FlattenOnBackground(const Raster& image, std::uint32_t background);

}  // namespace lumvex
