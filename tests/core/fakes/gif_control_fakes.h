#pragma once
#include "core/gif/gif_properties.h"
// Fakes for the GIF control's ports: a surface that records every drawing step as a line of
// text, a timer that a test fires by hand against the fake clock, a picture decoder, a
// property store and the temporary-file operations, all in memory.
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fakes/fake_clock.h"
#include "fakes/fake_picture_loader.h"
#include "fakes/memory_byte_source.h"
#include "platform/gif_surface.h"
#include "platform/picture_decoder.h"
#include "platform/property_store.h"
#include "platform/temp_files.h"
#include "platform/timer.h"

namespace lumvex::test {

inline std::string Str(const PixelRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

inline std::string Hex(uint32_t rgb) {
    char b[16];
    std::snprintf(b, sizeof b, "#%06X", rgb);
    return b;
}

// System colour n reads as 0x5A5A00 + n, so a translated colour shows its index.
constexpr uint32_t kSystemColorBase = 0x5A5A00;

class RecordingGifSurface : public GifSurface {
public:
    PixelSize clientSize() const override { return {outer.width - border * 2, outer.height - border * 2}; }
    PixelSize outerSize() const override { return outer; }
    void setOuterSize(const PixelSize& s) override {
        log.push_back("outer " + std::to_string(s.width) + "x" + std::to_string(s.height));
        const bool changed = s != outer;
        outer = s;
        if (changed && onResize) onResize();  // a real window reports a size change at once
    }
    uint32_t windowStyle() const override { return style; }
    uint32_t windowExStyle() const override { return exStyle; }
    void setWindowStyles(uint32_t s, uint32_t ex) override {
        style = s;
        exStyle = ex;
        log.push_back("styles");
    }
    uint32_t systemColor(int index) const override { return kSystemColorBase + static_cast<uint32_t>(index); }
    void setWindowBackground(uint32_t rgb) override {
        background = rgb;
        log.push_back("background " + Hex(rgb));
    }
    void prepareBuffers(const std::optional<PixelSize>& save) override {
        saveSize = save;
        log.push_back(save ? "buffers " + std::to_string(save->width) + "x" + std::to_string(save->height)
                           : std::string("buffers none"));
    }
    void releaseBuffers() override { log.push_back("release"); }
    bool hasCustomBackground() const override { return customBackground; }
    void fillRect(const PixelRect& r, uint32_t rgb) override { log.push_back("fill " + Str(r) + " " + Hex(rgb)); }
    void restoreBackground(const PixelRect& r) override { log.push_back("background-copy " + Str(r)); }
    void saveArea(const PixelRect& r) override { log.push_back("save " + Str(r)); }
    void restoreSavedArea(const PixelRect& r) override { log.push_back("restore " + Str(r)); }
    void drawFrame(const Picture&, const FrameDrawing& how) override {
        static const char* const ways[] = {"plain", "scaled", "mask"};
        log.push_back(std::string("draw ") + ways[static_cast<int>(how.way)] + " " + Str(how.dest));
        drawings.push_back(how);
        if (onDraw) onDraw();
    }
    void presentComposition() override { log.push_back("present"); }
    void invalidate(const PixelRect& r, bool erase) override {
        log.push_back("invalidate " + Str(r) + (erase ? " erase" : ""));
    }
    void clear() override { log.push_back("clear"); }

    // The lines that start with `prefix`, in order.
    std::vector<std::string> only(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& l : log)
            if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
        return out;
    }

    PixelSize outer{100, 100};
    int border = 0;  // on every side
    uint32_t style = 0, exStyle = 0;
    uint32_t background = 0;
    bool customBackground = false;
    std::optional<PixelSize> saveSize;
    std::vector<std::string> log;
    std::vector<FrameDrawing> drawings;
    std::function<void()> onResize, onDraw;
};

// Gives every stream a picture; a test can refuse them all.
class FakeFrameDecoder : public PictureDecoder {
public:
    PicturePtr pictureFromBytes(std::span<const std::byte>) override {
        ++decodes;
        return refuse ? nullptr : MakePicture();
    }
    int decodes = 0;
    bool refuse = false;
};

// A timer that fires when the test says so, at the time it was armed for.
class ManualTimer : public Timer {
public:
    explicit ManualTimer(FakeClock& clock) : clock_(clock) {}
    void arm(int32_t ms) override {
        armedMs = ms;
        armedAt = clock_.now;
        arms.push_back(ms);
    }
    void disarm() override { armedMs.reset(); }
    bool armed() const { return armedMs.has_value(); }
    // Moves the clock to the moment the timer is due and runs `tick`.
    template <class Tick>
    bool fire(Tick&& tick) {
        if (!armedMs) return false;
        clock_.now = armedAt + *armedMs;
        tick();
        return true;
    }

    std::optional<int32_t> armedMs;
    double armedAt = 0;
    std::vector<int32_t> arms;

private:
    FakeClock& clock_;
};

// A host's property store: keeps what was written, with its default, in write order.
class MemoryPropertyStore : public PropertyStore {
public:
    struct Entry {
        PropertyValue value;
        std::optional<PropertyValue> defaultValue;
    };
    std::optional<PropertyValue> read(const std::string& key) const override {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second.value;
    }
    void write(const std::string& key, const PropertyValue& value,
               const std::optional<PropertyValue>& defaultValue) override {
        values[key] = {value, defaultValue};
        order.push_back(key);
    }
    std::map<std::string, Entry> values;
    std::vector<std::string> order;
};

// Files beside the program. Written files become readable through the byte source, as the
// control loads them from there.
class MemoryTempFiles : public TempFiles {
public:
    explicit MemoryTempFiles(MemoryByteSource& source) : source_(source) {}
    std::string appFolder() const override { return folder; }
    bool exists(const std::string& path) const override { return files.count(path) != 0; }
    bool writeFile(const std::string& path, std::span<const std::byte> bytes) override {
        if (failWrites) return false;
        std::vector<unsigned char> b(bytes.size());
        for (size_t i = 0; i < bytes.size(); ++i) b[i] = static_cast<unsigned char>(bytes[i]);
        files[path] = b;
        source_.add(path, b);
        return true;
    }
    bool deleteFile(const std::string& path) override {
        deleted.push_back(path);
        source_.remove(path);
        return files.erase(path) != 0;
    }
    void occupy(const std::string& path) { files[path] = {}; }

    std::string folder = "C:\\Program Files\\Lumvex";
    std::map<std::string, std::vector<unsigned char>> files;
    std::vector<std::string> deleted;
    bool failWrites = false;

private:
    MemoryByteSource& source_;
};

// A GIF control over all of the fakes above, loading GIFs from memory.
struct GifControlWorld {
    FakeClock clock;
    MemoryByteSource files;
    FakeFrameDecoder decoder;
    RecordingGifSurface surface;
    ManualTimer timer{clock};
    MemoryTempFiles temp{files};
    GifControl control{{files, decoder, surface, timer, clock, temp}};

    GifControlWorld() { surface.onResize = [this] { control.OnResize(); }; }
    bool load(const std::vector<unsigned char>& bytes, const std::string& path = "C:\\a.gif") {
        files.add(path, bytes);
        return control.LoadGIF(path);
    }
};

}  // namespace lumvex::test
