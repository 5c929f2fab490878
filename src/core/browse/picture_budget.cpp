/*
 * Turns the process's memory size into pixel limits and checks the size a file's headers claim
 * against them, before any decoder sees the file. PictureMayBeDecoded chains the three steps:
 * ReadFileClaim reads the claim, PictureLimitFor derives the limits, ClaimFits compares.
 */
#include "core/browse/picture_budget.h"

#include <algorithm>

namespace lumvex {

namespace {
constexpr uint64_t kBytesPerPixel = 4;
constexpr uint64_t kLargestBitmapBytes = (uint64_t{1} << 31) - 1;
// The share of the process's memory one picture (or one GIF's frames) may take.
constexpr uint64_t kShare = 8;
}  // namespace

PictureLimit PictureLimitFor(uint64_t processMemoryBytes) {
    PictureLimit limit;
    // With no memory size known only the bitmap ceiling holds: (2^31 - 1) / 4 = 536870911 pixels,
    // while GIF frames count at a byte a pixel.
    limit.maxPixels = kLargestBitmapBytes / kBytesPerPixel;
    limit.maxAllFramePixels = kLargestBitmapBytes;
    if (processMemoryBytes > 0) {
        // For 8 GiB: 8589934592 / 8 / 4 = 268435456 pixels, which stays below the ceiling.
        limit.maxPixels = std::min(limit.maxPixels, processMemoryBytes / kShare / kBytesPerPixel);
        limit.maxAllFramePixels = std::min(limit.maxAllFramePixels, processMemoryBytes / kShare);
    }
    return limit;
}

bool ClaimFits(const HeaderClaim& claim, const PictureLimit& limit) {
    return claim.pixels() <= limit.maxPixels && claim.allFramePixels <= limit.maxAllFramePixels;
}

HeaderClaim ReadFileClaim(const FileSystem& fs, const std::string& path) {
    const std::optional<uint64_t> size = fs.fileSize(path);
    if (!size) return {};
    const ReadAtFn read = [&](uint64_t offset, size_t n) { return fs.readAt(path, offset, n); };
    return ReadHeaderClaim(read, *size);
}

bool PictureMayBeDecoded(const FileSystem& fs, const std::string& path, uint64_t processMemoryBytes) {
    return ClaimFits(ReadFileClaim(fs, path), PictureLimitFor(processMemoryBytes));
}

}  // namespace lumvex
