#pragma once
// The GDI+ encoders behind the image-encoder port: a GDI+ bitmap made from the pixels,
// saved into a stream in memory.
#include <windows.h>
#include <objidl.h>  // GDI+ needs it, and the lean Windows headers leave it out
#include <gdiplus.h>

#include <cstdint>
#include <vector>

#include "platform/image_encoder.h"

namespace lumvex::win {

// The parameter list in the platform's own layout (whatever the pointer size), together
// with the values its entries point at.
class EncoderParameterBlock {
public:
    explicit EncoderParameterBlock(const EncoderSettings& settings);
    EncoderParameterBlock(const EncoderParameterBlock&) = delete;
    EncoderParameterBlock& operator=(const EncoderParameterBlock&) = delete;
    // False when an identifier text is not one.
    bool ok() const { return ok_; }
    const CLSID& encoder() const { return encoder_; }
    const Gdiplus::EncoderParameters* get() const { return reinterpret_cast<const Gdiplus::EncoderParameters*>(storage_.data()); }
    std::size_t sizeInBytes() const { return size_; }

private:
    bool ok_ = true;
    CLSID encoder_{};
    std::vector<ULONG> values_;          // one per parameter; never resized once pointed at
    std::vector<std::uint64_t> storage_;  // the block, aligned for its pointers
    std::size_t size_ = 0;
};

class Win32ImageEncoder : public ImageEncoder {
public:
    std::vector<std::uint8_t> encode(const Raster& image, const EncoderSettings& settings) override;
    std::vector<std::uint8_t> encodeIndexed(const IndexedRaster& image, const EncoderSettings& settings) override;
    void showBusy(bool on) override;

private:
    HCURSOR before_ = nullptr;
};

}  // namespace lumvex::win
