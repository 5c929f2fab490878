#pragma once
// The two decoders the viewer loads pictures with. Neither throws: a file that cannot be
// decoded gives no picture.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/picture.h"

namespace lumvex {

// The size a decode is asked to cover, in pixels of the picture as shown; 0 x 0 for the
// full resolution.
struct DecodeSize {
    int32_t width = 0;
    int32_t height = 0;
};

// A decode that has not yet become a picture object. It may be made on any thread;
// picture objects belong to the user-interface thread, so only there does it become one.
struct DecodedBitmap {
    virtual ~DecodedBitmap() = default;
};
using DecodedBitmapPtr = std::unique_ptr<DecodedBitmap>;

struct PictureLoader {
    virtual ~PictureLoader() = default;
    // GDI+ decode to a bitmap, rotated by `quarterTurns` quarter turns clockwise and then
    // mirrored left to right when `mirror` asks (a photo shown upright). Safe on any thread
    // and on several at once; none on any failure.
    virtual DecodedBitmapPtr decodeWithGdiPlus(const std::string& path, int quarterTurns, bool mirror) = 0;
    // The decoding engine's decode, turned and mirrored as for decodeWithGdiPlus, in the
    // display's colours, shrunk on load to cover `target` where the format allows. None when
    // the engine is not there or fails: the caller goes on with GDI+. Any thread.
    virtual DecodedBitmapPtr decodeWithEngine(const std::string& path, int quarterTurns, bool mirror,
                                              DecodeSize target = {}) {
        (void)path, (void)quarterTurns, (void)mirror, (void)target;
        return nullptr;
    }
    // User-interface thread: the picture object that owns the decoded bitmap; none for none.
    virtual PicturePtr pictureFromDecoded(DecodedBitmapPtr decoded) = 0;
    // Both steps at once, on the user-interface thread.
    virtual PicturePtr loadWithGdiPlus(const std::string& path, int quarterTurns = 0, bool mirror = false) {
        return pictureFromDecoded(decodeWithGdiPlus(path, quarterTurns, mirror));
    }
    // The toolkit's picture loader: the only one used for metafiles, and the fallback. A
    // bitmap it makes is turned and mirrored as for decodeWithGdiPlus. User-interface
    // thread only.
    virtual PicturePtr loadWithPictureLoader(const std::string& path, int quarterTurns = 0, bool mirror = false) = 0;
    // Whether a decode here waits on something the user-interface thread must not wait for
    // (another process): then every decode of a load, the picture loader's included, runs off
    // that thread, and the user-interface thread only makes pictures of what came back.
    virtual bool decodesOffThread() const { return false; }
    // The picture loader's step for a loader that decodesOffThread: any thread, one at a time
    // per load; pictureFromDecoded makes the picture. None when it read nothing.
    virtual DecodedBitmapPtr decodeWithPictureLoader(const std::string& path, int quarterTurns, bool mirror) {
        (void)path, (void)quarterTurns, (void)mirror;
        return nullptr;
    }
    // The memory, in bytes, that the process can have, which every decoded picture comes
    // out of; 0 when unknown.
    virtual uint64_t processMemoryBytes() const { return 0; }
};

}  // namespace lumvex
