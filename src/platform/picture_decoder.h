#pragma once
// Turns a complete image stream held in memory into a picture. The GIF control hands it
// one-frame GIF streams; the system decoder behind it does all pixel decoding.
#include <cstddef>
#include <span>

#include "platform/picture.h"

namespace lumvex {

struct PictureDecoder {
    virtual ~PictureDecoder() = default;
    // nullptr when the bytes cannot be decoded. The bytes are only borrowed for the call:
    // the picture must not refer to them afterwards.
    virtual PicturePtr pictureFromBytes(std::span<const std::byte> bytes) = 0;
};

}  // namespace lumvex
