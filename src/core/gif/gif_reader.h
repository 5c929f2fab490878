#pragma once
// The GIF reader of the GIF control: reads a GIF87a/GIF89a file's block structure once,
// without decoding any pixel, and rebuilds any frame on demand as a complete one-frame
// GIF stream for the system picture decoder. The file stays open while it is loaded,
// because every drawn frame reads its bytes again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/gif/gif_frame.h"
#include "platform/byte_source.h"
#include "platform/picture.h"
#include "platform/picture_decoder.h"

namespace lumvex {

class GifReader {
public:
    explicit GifReader(ByteSource& source) : source_(source) {}
    GifReader(const GifReader&) = delete;
    GifReader& operator=(const GifReader&) = delete;

    // Parses and loads `path`. On failure returns false and leaves the GIF loaded before
    // (if any) exactly as it was, frames and open file included. Stopping the animation
    // and showing frame 1 after a success are the control's part.
    bool LoadGIF(const std::string& path);
    // Closes the file and drops the frames. Version, logical screen, background colour
    // and loop count keep their last values.
    void UnloadGIF();
    bool isLoaded() const { return file_ != nullptr; }

    // Replaces `tIndex` by the colour of entry `tIndex` of the colour table whose first byte
    // is at 1-based file position `seekIdx` and whose size field is `nrColors` (2^(n+1)
    // entries). A negative index stays; an index past the table becomes 0 (black). False
    // (and `tIndex` unchanged) when the entry lies past the end of the file or nothing is
    // loaded.
    bool ColorFromTable(int32_t seekIdx, int32_t& tIndex, uint8_t nrColors) const;

    const std::string& gifVersion() const { return rec_.version; }
    int16_t gifLogicalWindowCx() const { return rec_.logicalCx; }
    int16_t gifLogicalWindowCy() const { return rec_.logicalCy; }
    int32_t gifWindowBkgColor() const { return rec_.bkgColor; }
    int16_t gifMaxLoops() const { return rec_.maxLoops; }
    // A host's loop limit: below -1 is taken as one pass.
    void setGifMaxLoops(int16_t n) { rec_.maxLoops = n < -1 ? int16_t{1} : n; }
    bool gifUsesRestorePrev() const { return rec_.usesRestorePrev; }
    int32_t gifHeaderLen() const { return rec_.headerLen; }
    // The loaded path, or "{none}".
    std::string gifFileName() const { return isLoaded() ? fileName_ : std::string("{none}"); }

    int32_t gifFrameCount() const { return static_cast<int32_t>(frames_.size()); }
    int32_t gifAnimationTime() const;
    // 0: nothing loaded or no transparent frame; 1: every frame transparent; 2: some.
    int32_t gifTransparencyState() const;

    int16_t gifMinFrameDelay() const { return minFrameDelay_; }
    void setGifMinFrameDelay(int16_t ms) { minFrameDelay_ = ms < 5 ? int16_t{5} : ms; }

    // 1-based; nullptr outside 1..count or while nothing is loaded. Valid until the next
    // successful load or unload.
    GifFrame* Frame(int32_t index);
    const GifFrame* Frame(int32_t index) const;

    // Frame editing by the control: drops frame `index` (1-based); false outside 1..count.
    // The logical window is the control's to recompute.
    bool RemoveFrame(int32_t index);
    void setLogicalWindow(int16_t cx, int16_t cy) {
        rec_.logicalCx = cx;
        rec_.logicalCy = cy;
    }
    // Every byte of the loaded file, read afresh (to embed it in a host's store); nullopt
    // when nothing is loaded or the file cannot be read whole.
    std::optional<std::vector<std::byte>> FileBytes() const;

    // Builds the one-frame stream of frame `index` (1-based) in the reader's own buffer:
    // the file's header bytes, the frame's bytes as read from the file now, and a trailer.
    // Empty when there is no such frame or its bytes cannot be read. The view is valid until
    // the next build, load or unload.
    std::span<const std::byte> FrameStream(int32_t index);
    // The frame as a picture, decoded by `decoder` from `FrameStream`; nullptr when either
    // fails.
    PicturePtr FrameImage(int32_t index, PictureDecoder& decoder);

private:
    struct Record {
        std::string version;
        int16_t logicalCx = 0, logicalCy = 0;
        int32_t bkgColor = 0;
        int16_t maxLoops = -1;
        bool usesRestorePrev = false;
        int32_t headerLen = 0;
        // The header ends with the first frame's extension introducer (0x21).
        bool headerEndsWithIntroducer = false;
    };
    struct Parsed;
    // The header's length without the introducer it may end with: the part every stream shares.
    static size_t headerCore(const Record& rec) {
        return static_cast<size_t>(rec.headerLen) - (rec.headerEndsWithIntroducer ? 1 : 0);
    }
    static bool parse(ByteFile& file, Parsed& out);

    ByteSource& source_;
    std::unique_ptr<ByteFile> file_;
    Record rec_;
    std::vector<GifFrame> frames_;
    std::vector<std::byte> streamBuf_;  // `gifStreamBuf`
    std::string fileName_;
    int16_t minFrameDelay_ = 50;
};

}  // namespace lumvex
