#pragma once
// Picture decoders in memory: each accepts the paths it was told about and records every
// call, so a test sees which route a load took.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/util/text.h"
#include "platform/picture.h"
#include "platform/picture_loader.h"

namespace lumvex::test {

struct FakePicture : Picture {
    FakePicture(int32_t w, int32_t h, bool handle = true) : w_(w), h_(h), handle_(handle) {}
    int32_t widthHimetric() const override { return w_; }
    int32_t heightHimetric() const override { return h_; }
    bool hasHandle() const override { return handle_; }
    Raster pixels() const override { return raster; }
    bool isMetafile() const override { return metafile; }
    std::vector<std::uint8_t> enhancedMetafile() const override { return emf; }

    Raster raster;  // what pixels() gives
    bool metafile = false;
    std::vector<std::uint8_t> emf;  // what enhancedMetafile() gives

private:
    int32_t w_, h_;
    bool handle_;
};

inline PicturePtr MakePicture(int32_t w = 2646, int32_t h = 2646, bool handle = true) {
    return std::make_shared<FakePicture>(w, h, handle);
}

// A picture of w x h screen pixels at 96 dpi.
inline PicturePtr MakePixelPicture(int32_t w, int32_t h) {
    constexpr double kHimetricPerPixel = 26.45836;
    return MakePicture(int32_t(w * kHimetricPerPixel + 0.5), int32_t(h * kHimetricPerPixel + 0.5));
}

class FakePictureLoader : public PictureLoader {
public:
    PicturePtr loadWithGdiPlus(const std::string& path, int quarterTurns, bool mirror) override {
        gdiPlusCalls.push_back(path);
        lastTurn = {quarterTurns, mirror};
        return Find(gdiPlus, path);
    }
    PicturePtr loadWithPictureLoader(const std::string& path) override {
        pictureLoaderCalls.push_back(path);
        return Find(pictureLoader, path);
    }

    // Decodable paths (folded) and what each decoder gives for them; a fresh picture per call
    // unless a test stores a fixed one.
    std::map<std::string, PicturePtr> gdiPlus, pictureLoader;
    std::vector<std::string> gdiPlusCalls, pictureLoaderCalls;
    std::pair<int, bool> lastTurn{0, false};
    uint64_t memory = 0;  // what processMemoryBytes() reports
    uint64_t processMemoryBytes() const override { return memory; }

    void acceptGdiPlus(const std::string& path, PicturePtr p = nullptr) { gdiPlus[FoldCase(path)] = p; }
    void acceptPictureLoader(const std::string& path, PicturePtr p = nullptr) { pictureLoader[FoldCase(path)] = p; }

private:
    static PicturePtr Find(const std::map<std::string, PicturePtr>& m, const std::string& path) {
        auto it = m.find(FoldCase(path));
        if (it == m.end()) return nullptr;
        return it->second ? it->second : MakePicture();
    }
};

}  // namespace lumvex::test
