#pragma once
#include "platform/clock.h"
#include "platform/picture_loader.h"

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

private:
    DecodingEngine& engine_;
    static DecodedBitmapPtr DecodeOnly(const std::string& path, int quarterTurns, bool mirror);
};

class Win32Clock : public Clock {
public:
    double nowMs() const override;
};

}  // namespace lumvex::win
