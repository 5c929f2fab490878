#pragma once
#include <windows.h>

#include "platform/clock.h"
#include "platform/picture_loader.h"
#include "win32/handles.h"

namespace lumvex::win {

class DecodingEngine;

class Win32PictureLoader : public PictureLoader {
public:
    // Decodes with `engine` first where the load asks for it; the one beside the program by default.
    Win32PictureLoader();
    explicit Win32PictureLoader(DecodingEngine& engine) : engine_(engine) {}
    DecodedBitmapPtr decodeWithEngine(const std::string& path, int quarterTurns, bool mirror,
                                      DecodeSize target = {}) override;
    DecodedBitmapPtr decodeWithGdiPlus(const std::string& path, int quarterTurns, bool mirror) override;
    PicturePtr pictureFromDecoded(DecodedBitmapPtr decoded) override;
    PicturePtr loadWithGdiPlus(const std::string& path, int quarterTurns, bool mirror) override;
    PicturePtr loadWithPictureLoader(const std::string& path, int quarterTurns = 0, bool mirror = false) override;
    uint64_t processMemoryBytes() const override;
    // The GDI+ decode alone, without the smaller copy for fitted drawings.
    static DecodedBitmapPtr DecodeOnly(const std::string& path, int quarterTurns, bool mirror);

private:
    DecodingEngine& engine_;
};

// A decoded bitmap (owned from now on) with its smaller copy, made here unless `reduced`
// brings it; none for null.
DecodedBitmapPtr DecodedFromBitmap(HBITMAP bitmap, PixelSize imageSize = {}, unique_bitmap reduced = {},
                                   SIZE reducedSize = {});
// How much smaller, each way, the copy for fitted drawings of a width x height picture is
// on this screen; 1: none.
int ReductionForScreen(int width, int height);
// The bitmap of a decode made here, the caller's to free; null for none.
HBITMAP TakeDecodedBitmap(DecodedBitmapPtr decoded);

class Win32Clock : public Clock {
public:
    double nowMs() const override;
};

}  // namespace lumvex::win
