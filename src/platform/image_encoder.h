#pragma once
// The platform's image encoders: pixels in memory to the bytes of a JPEG, GIF, PNG or TIFF
// file. Nothing is written to disk here; the caller decides where the bytes go.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/raster.h"

namespace lumvex {

// One encoder parameter holding a single value.
struct EncoderParameterValue {
    std::string guid;        // "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"
    std::uint32_t type = 0;  // the encoder's value-type code (4: 32-bit integer)
    std::uint32_t value = 0;
    friend bool operator==(const EncoderParameterValue&, const EncoderParameterValue&) = default;
};

// Which encoder, and the parameters handed to it in this order.
struct EncoderSettings {
    std::string encoderClsid;  // "{xxxxxxxx-...}"
    std::vector<EncoderParameterValue> parameters;
    friend bool operator==(const EncoderSettings&, const EncoderSettings&) = default;
};

// Eight-bit palette pixels: one index per pixel, top-down rows.
struct IndexedRaster {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> palette;  // 0xAARRGGBB, at most 256 entries
    std::vector<std::uint8_t> indices;
    int transparentIndex = -1;  // the entry with alpha 0, or -1
};

struct ImageEncoder {
    virtual ~ImageEncoder() = default;
    // A 32-bit bitmap of the pixels, alpha kept, through the encoder. Empty on any failure.
    virtual std::vector<std::uint8_t> encode(const Raster& image, const EncoderSettings& settings) = 0;
    // An 8-bit indexed bitmap with the palette through the encoder. Empty on any failure.
    virtual std::vector<std::uint8_t> encodeIndexed(const IndexedRaster& image, const EncoderSettings& settings) = 0;
    // The hourglass over the program's windows while a conversion runs (true), and back.
    virtual void showBusy(bool on) = 0;
};

}  // namespace lumvex
