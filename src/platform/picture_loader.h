#pragma once
// The two decoders the viewer loads pictures with. Neither throws: a file that cannot be
// decoded gives no picture.
#include <cstdint>
#include <string>

#include "platform/picture.h"

namespace lumvex {

struct PictureLoader {
    virtual ~PictureLoader() = default;
    // GDI+ decode turned into a bitmap picture that owns its bitmap, rotated by
    // `quarterTurns` quarter turns clockwise and then mirrored left to right when `mirror`
    // asks (a photo shown upright). GDI+ is started and shut down around this one call;
    // none on any failure, start-up included.
    virtual PicturePtr loadWithGdiPlus(const std::string& path, int quarterTurns = 0, bool mirror = false) = 0;
    // The toolkit's picture loader: the only one used for metafiles, and the fallback.
    virtual PicturePtr loadWithPictureLoader(const std::string& path) = 0;
    // The memory, in bytes, that the process can have, which every decoded picture comes
    // out of; 0 when unknown.
    virtual uint64_t processMemoryBytes() const { return 0; }
};

}  // namespace lumvex
