#pragma once
// How large a picture the viewer lets a decoder make. A decoder asks for a picture's pixels
// from the size its file claims, and under the system's codecs an absurd claim is not
// refused: it takes the process down. So the claim is read and judged first.
#include <cstdint>
#include <string>

#include "core/image/image_header.h"
#include "platform/file_system.h"

namespace lumvex {

struct PictureLimit {
    uint64_t maxPixels = 0;          // one picture, at 4 bytes a pixel
    uint64_t maxAllFramePixels = 0;  // a GIF's frames together, at a byte a pixel
};

// The limit for a process that can have `processMemoryBytes` (0 when unknown):
// - a 32-bit bitmap below 2 GiB, since GDI measures bitmaps in 32-bit signed numbers;
// - and at most an eighth of the process's memory: during a load the decoder's bitmap and
//   the one made from it (a turn makes a third) live together, the cache keeps the shown
//   picture and its two neighbours plus one on its way out, and the display draws into one
//   more. The frames of a GIF together get an eighth as well.
PictureLimit PictureLimitFor(uint64_t processMemoryBytes);

bool ClaimFits(const HeaderClaim& claim, const PictureLimit& limit);

// The claim of the file at `path`, read through positioned reads of `fs`.
HeaderClaim ReadFileClaim(const FileSystem& fs, const std::string& path);

// False when the file's headers claim a picture beyond the limit: no decoder may see it.
// A file whose headers give no size, or that cannot be read, is left to the decoders,
// which fail on it by themselves.
bool PictureMayBeDecoded(const FileSystem& fs, const std::string& path, uint64_t processMemoryBytes);

}  // namespace lumvex
