#pragma once
// Picture decoders in memory: each accepts the paths it was told about and records every
// call, so a test sees which route a load took. GDI+ decodes may run on the decode worker:
// the records are guarded, and a `gate` lets a test hold chosen decodes.
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fakes/decode_gate.h"

#include "core/image/decode_size.h"
#include "core/util/text.h"
#include "platform/picture.h"
#include "platform/picture_loader.h"

namespace lumvex::test {

struct FakePicture : Picture {
    FakePicture(int32_t w, int32_t h, bool handle = true) : size_{w, h}, held{w, h}, handle_(handle) {}
    PixelSize size() const override { return size_; }
    PixelSize heldSize() const override { return held; }
    bool hasHandle() const override { return handle_; }
    Raster pixels() const override { return raster; }
    bool isMetafile() const override { return metafile; }
    std::vector<std::uint8_t> enhancedMetafile() const override { return emf; }

    Raster raster;  // what pixels() gives
    bool metafile = false;
    std::vector<std::uint8_t> emf;  // what enhancedMetafile() gives

private:
    PixelSize size_;

public:
    PixelSize held;  // what heldSize() gives: the image's size unless a test shrinks it

private:
    bool handle_;
};

// A picture of w x h image pixels.
inline PicturePtr MakePicture(int32_t w = 100, int32_t h = 100, bool handle = true) {
    return std::make_shared<FakePicture>(w, h, handle);
}

class FakePictureLoader : public PictureLoader {
public:
    FakePictureLoader() = default;
    // What it accepts and has recorded; not its gate or lock.
    FakePictureLoader& operator=(const FakePictureLoader& o) {
        if (this == &o) return *this;
        std::scoped_lock lock(mutex, const_cast<std::mutex&>(o.mutex));
        gdiPlus = o.gdiPlus;
        engine = o.engine;
        pictureLoader = o.pictureLoader;
        order = o.order;
        gdiPlusCalls = o.gdiPlusCalls;
        pictureLoaderCalls = o.pictureLoaderCalls;
        lastTurn = o.lastTurn;
        lastLoaderTurn = o.lastLoaderTurn;
        offThread = o.offThread;
        return *this;
    }
    struct Decoded : DecodedBitmap {
        explicit Decoded(PicturePtr p) : picture(std::move(p)) {}
        PicturePtr picture;
    };
    DecodedBitmapPtr decodeWithGdiPlus(const std::string& path, int quarterTurns, bool mirror) override {
        PicturePtr p;
        {
            std::lock_guard lock(mutex);
            countThread();
            gdiPlusCalls.push_back(path);
            order.push_back("gdiplus");
            lastTurn = {quarterTurns, mirror};
            p = Find(gdiPlus, path);
            if (throwing.count(FoldCase(path))) throw std::bad_alloc();  // as a buffer it could not have
        }
        if (gate) gate->pass(path);
        return p ? std::make_unique<Decoded>(std::move(p)) : nullptr;
    }
    DecodedBitmapPtr decodeWithEngine(const std::string& path, int quarterTurns, bool mirror,
                                      DecodeSize target) override {
        PicturePtr p;
        {
            std::lock_guard lock(mutex);
            countThread();
            order.push_back("engine");
            lastTurn = {quarterTurns, mirror};
            lastEngineTarget = target;
            engineTargets.push_back(target);
            p = Find(engine, path);
        }
        if (p && engineShrinks) p = Shrunk(p, target);
        return p ? std::make_unique<Decoded>(std::move(p)) : nullptr;
    }
    PicturePtr pictureFromDecoded(DecodedBitmapPtr decoded) override {
        auto* d = dynamic_cast<Decoded*>(decoded.get());
        return d ? d->picture : nullptr;
    }
    PicturePtr loadWithPictureLoader(const std::string& path, int quarterTurns, bool mirror) override {
        std::lock_guard lock(mutex);
        countThread();
        pictureLoaderCalls.push_back(path);
        order.push_back("loader");
        lastLoaderTurn = {quarterTurns, mirror};
        return Find(pictureLoader, path);
    }
    bool decodesOffThread() const override { return offThread; }
    DecodedBitmapPtr decodeWithPictureLoader(const std::string& path, int quarterTurns, bool mirror) override {
        PicturePtr p = loadWithPictureLoader(path, quarterTurns, mirror);
        if (gate) gate->pass(path);
        return p ? std::make_unique<Decoded>(std::move(p)) : nullptr;
    }

    // Decodable paths (folded) and what each decoder gives for them; a fresh picture per call
    // unless a test stores a fixed one.
    std::map<std::string, PicturePtr> gdiPlus, engine, pictureLoader;
    std::vector<std::string> order;  // "engine", "gdiplus", "loader": each decode as it was tried
    DecodeSize lastEngineTarget{-1, -1};
    std::vector<DecodeSize> engineTargets;  // each engine decode's, in order
    // The engine shrinks as a photo's decoder does (by 2, 4 or 8) to the target it is given.
    bool engineShrinks = false;
    std::set<std::string> throwing;  // folded paths whose GDI+ decode throws
    std::vector<std::string> gdiPlusCalls, pictureLoaderCalls;
    std::pair<int, bool> lastTurn{0, false}, lastLoaderTurn{0, false};
    uint64_t memory = 0;  // what processMemoryBytes() reports
    uint64_t processMemoryBytes() const override { return memory; }
    DecodeGate* gate = nullptr;
    std::mutex mutex;  // guards the maps and records while the worker decodes
    // Decodes wait on another process: every one belongs off the user-interface thread, the
    // thread that made the loader; those that ran on it anyway are counted.
    bool offThread = false;
    std::thread::id uiThread = std::this_thread::get_id();
    int decodesOnUiThread = 0;

    void acceptGdiPlus(const std::string& path, PicturePtr p = nullptr) {
        std::lock_guard lock(mutex);
        gdiPlus[FoldCase(path)] = p;
    }
    size_t gdiPlusCallCount() {
        std::lock_guard lock(mutex);
        return gdiPlusCalls.size();
    }
    void acceptEngine(const std::string& path, PicturePtr p = nullptr) {
        std::lock_guard lock(mutex);
        engine[FoldCase(path)] = p;
    }
    void acceptPictureLoader(const std::string& path, PicturePtr p = nullptr) {
        std::lock_guard lock(mutex);
        pictureLoader[FoldCase(path)] = p;
    }

private:
    void countThread() {
        if (std::this_thread::get_id() == uiThread) ++decodesOnUiThread;
    }
    static PicturePtr Shrunk(const PicturePtr& p, DecodeSize target) {
        const PixelSize size = p->size();
        const int s = ChooseShrink(ShrinkFormat::Jpeg, size.width, size.height, target).jpegShrink;
        if (s == 1) return p;
        auto shrunk = std::make_shared<FakePicture>(size.width, size.height);
        shrunk->held = {(size.width + s - 1) / s, (size.height + s - 1) / s};
        return shrunk;
    }
    static PicturePtr Find(const std::map<std::string, PicturePtr>& m, const std::string& path) {
        auto it = m.find(FoldCase(path));
        if (it == m.end()) return nullptr;
        return it->second ? it->second : MakePicture();
    }
};

}  // namespace lumvex::test
