#include "core/gif/gif_properties.h"

#include <limits>
#include <optional>
#include <variant>

namespace lumvex {

namespace {

// Temporary names tried before giving up; far more than stale copies ever pile up.
constexpr int32_t kTempNameTries = 65536;

// A stored number of any width; bytes are no number. True reads back as -1.
std::optional<int32_t> AsNumber(const PropertyValue& v) {
    if (const bool* b = std::get_if<bool>(&v)) return *b ? -1 : 0;
    if (const int16_t* s = std::get_if<int16_t>(&v)) return *s;
    if (const int32_t* l = std::get_if<int32_t>(&v)) return *l;
    return std::nullopt;
}

// The stored value of `key` as the member's type; its default when absent, nullopt when
// the stored value does not fit.
std::optional<int32_t> ReadNumber(const PropertyStore& store, const char* key, int32_t fallback, int32_t lo,
                                  int32_t hi) {
    const std::optional<PropertyValue> v = store.read(key);
    if (!v) return fallback;
    const std::optional<int32_t> n = AsNumber(*v);
    if (!n || *n < lo || *n > hi) return std::nullopt;
    return n;
}

std::optional<int16_t> ReadInt16(const PropertyStore& store, const char* key, int16_t fallback) {
    const auto n = ReadNumber(store, key, fallback, std::numeric_limits<int16_t>::min(),
                              std::numeric_limits<int16_t>::max());
    if (!n) return std::nullopt;
    return static_cast<int16_t>(*n);
}

}  // namespace

std::string GetTempGifPath(const TempFiles& files) {
    std::string folder = files.appFolder();
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    for (int32_t n = 0; n < kTempNameTries; ++n) {
        std::string path = folder + "~tLV(" + std::to_string(n) + ").gif";
        if (!files.exists(path)) return path;
    }
    return {};
}

GifControl::GifControl(const GifControlPorts& ports)
    : surface_(ports.surface),
      decoder_(ports.decoder),
      tempFiles_(ports.tempFiles),
      reader_(ports.files),
      composer_(reader_, ports.surface, ports.decoder),
      animation_(reader_, composer_, ports.timer, ports.clock) {
    reader_.setGifMinFrameDelay(kDefaultMinFrameDelay);
}

GifControl::~GifControl() { UnloadGIF(); }

bool GifControl::LoadGIF(const std::string& path) {
    if (!reader_.LoadGIF(path)) return false;  // the GIF shown until now goes on
    animation_.Stop();
    // The reader has closed the file it replaced, so a restored copy can go now.
    if (tempFile_) tempFiles_.deleteFile(tempPath_);
    tempFile_ = false;
    tempPath_.clear();
    OnResize();
    return true;
}

void GifControl::UnloadGIF() {
    animation_.Stop();
    reader_.UnloadGIF();
    if (tempFile_) tempFiles_.deleteFile(tempPath_);
    tempFile_ = false;
    tempPath_.clear();
    surface_.releaseBuffers();
    surface_.clear();
}

void GifControl::setGifFileName(const std::string& path) {
    if (path.empty())
        UnloadGIF();
    else
        static_cast<void>(LoadGIF(path));
}

void GifControl::setAutoSize(bool v) {
    if (composer_.setAutoSize(v)) OnResize();
}

void GifControl::setStretch(int16_t v) {
    if (composer_.setStretch(v)) OnResize();
}

void GifControl::setStretchMethod(int16_t v) {
    if (composer_.setStretchMethod(v)) OnResize();
}

void GifControl::setBorderStyle(int16_t v) {
    if (composer_.setBorderStyle(v)) OnResize();
}

void GifControl::setBackColor(int32_t v) {
    composer_.setBackColor(v);
    ShowFrame(1);
}

void GifControl::ShowFrame(int32_t index) {
    if (!reader_.isLoaded() || animation_.Animate()) return;
    composer_.ShowFrame(index);
}

int32_t GifControl::borderAllowance() const {
    // Both directions use the horizontal allowance: the borders are the same all round.
    return surface_.outerSize().width - surface_.clientSize().width;
}

void GifControl::ScaleLogWinToSize(int32_t& newWidth, int32_t& newHeight, bool& bCanShrink,
                                   int32_t& BorderWidth) const {
    const int16_t cx = reader_.gifLogicalWindowCx(), cy = reader_.gifLogicalWindowCy();
    if (cx == 0 || cy == 0) return;
    lumvex::ScaleLogWinToSize(cx, cy, newWidth, newHeight, bCanShrink);
    BorderWidth = borderAllowance();
}

void GifControl::OnResize() {
    if (!reader_.isLoaded()) return;
    if (composer_.properties().AutoSize && !sizing_) {
        const int32_t b = borderAllowance();
        const PixelSize want{b + reader_.gifLogicalWindowCx(), b + reader_.gifLogicalWindowCy()};
        if (surface_.outerSize() != want) {
            // The resize comes back here; that nested pass lays out and draws, once, even
            // if the window did not take exactly the size asked for.
            sizing_ = true;
            surface_.setOuterSize(want);
            sizing_ = false;
            return;
        }
    }
    composer_.ComputeScale();
    surface_.prepareBuffers(reader_.gifUsesRestorePrev() ? std::optional(composer_.scaledLogicalSize())
                                                         : std::nullopt);
    ShowFrame(1);
}

bool GifControl::RecalcLogicalWindow(bool& bLogWindowResized) {
    int32_t cx = 0, cy = 0;
    for (int32_t i = 1; i <= reader_.gifFrameCount(); ++i) {
        const GifFrame& f = *reader_.Frame(i);
        const int32_t right = int32_t{f.FrameLeft()} + f.FrameWidth();
        const int32_t bottom = int32_t{f.FrameTop()} + f.FrameHeight();
        if (right > std::numeric_limits<int16_t>::max() || bottom > std::numeric_limits<int16_t>::max())
            return false;  // a logical window past 16 bits is not one we can lay out
        cx = std::max(cx, right);
        cy = std::max(cy, bottom);
    }
    bLogWindowResized = cx != reader_.gifLogicalWindowCx() || cy != reader_.gifLogicalWindowCy();
    reader_.setLogicalWindow(static_cast<int16_t>(cx), static_cast<int16_t>(cy));
    if (bLogWindowResized) OnResize();
    return true;
}

bool GifControl::RemoveFrame(int32_t index, bool& bLogWindowResized) {
    const int32_t count = reader_.gifFrameCount();
    if (!reader_.isLoaded() || count <= 1 || index < 1 || index > count) return false;
    if (!reader_.RemoveFrame(index)) return false;
    return RecalcLogicalWindow(bLogWindowResized);
}

bool GifControl::MoveFrame(int32_t index, int32_t x, int32_t y, bool& bLogWindowResized) {
    GifFrame* f = reader_.Frame(index);
    if (!reader_.isLoaded() || !f) return false;
    if (!f->setFrameTop(y) || !f->setFrameLeft(x)) return false;
    return RecalcLogicalWindow(bLogWindowResized);
}

void GifControl::WriteProperties(PropertyStore& store) const {
    const DrawingProperties& p = composer_.properties();
    store.write(kKeyNrLoops, reader_.gifMaxLoops(), PropertyValue{int16_t{0}});
    store.write(kKeyAutoSize, p.AutoSize, PropertyValue{true});
    store.write(kKeyBkColor, p.BackColor, PropertyValue{kDefaultBackColor});
    store.write(kKeyMinDelay, reader_.gifMinFrameDelay(), PropertyValue{kDefaultMinFrameDelay});
    store.write(kKeyScaleFactor, p.Stretch, PropertyValue{int16_t{0}});
    store.write(kKeyScaleMode, p.StretchMethod, PropertyValue{int16_t{0}});

    std::optional<std::vector<std::byte>> bytes;
    if (reader_.isLoaded()) bytes = reader_.FileBytes();
    if (!bytes || bytes->empty()) {
        store.write(kKeyFileLen, int16_t{0}, std::nullopt);
        return;
    }
    // The length less one: what a reader sizes its array by, as an upper bound.
    store.write(kKeyFileLen, static_cast<int32_t>(bytes->size() - 1), std::nullopt);
    store.write(kKeyFileData, std::move(*bytes), std::nullopt);
}

bool GifControl::ReadProperties(const PropertyStore& store) {
    const std::optional<int32_t> fileLen =
        ReadNumber(store, kKeyFileLen, 0, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    const bool restoring = fileLen && *fileLen != 0;
    if (restoring && *fileLen > 0) {
        // Any failure here leaves the control empty; the store's values still apply below.
        const std::optional<PropertyValue> data = store.read(kKeyFileData);
        const auto* bytes = data ? std::get_if<std::vector<std::byte>>(&*data) : nullptr;
        const std::string path = GetTempGifPath(tempFiles_);
        if (bytes && !bytes->empty() && !path.empty() && tempFiles_.writeFile(path, *bytes) && LoadGIF(path)) {
            tempFile_ = true;  // a copy that failed to load stays where it was written
            tempPath_ = path;
        }
    }

    // Taken as stored, without redraw; they replace what the load set (a stored loop count
    // wins over the file's). The first value that does not fit ends the reading.
    const auto nrLoops = ReadInt16(store, kKeyNrLoops, 0);
    if (!nrLoops) return restoring;
    reader_.setGifMaxLoops(*nrLoops);
    DrawingProperties p = composer_.properties();
    const auto autoSize = ReadNumber(store, kKeyAutoSize, -1, std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max());
    if (!autoSize) return restoring;
    p.AutoSize = *autoSize != 0;
    composer_.restoreProperties(p);
    const auto bkColor = ReadNumber(store, kKeyBkColor, kDefaultBackColor, std::numeric_limits<int32_t>::min(),
                                    std::numeric_limits<int32_t>::max());
    if (!bkColor) return restoring;
    p.BackColor = *bkColor;
    composer_.restoreProperties(p);
    const auto minDelay = ReadInt16(store, kKeyMinDelay, kDefaultMinFrameDelay);
    if (!minDelay) return restoring;
    reader_.setGifMinFrameDelay(*minDelay);
    const auto stretch = ReadInt16(store, kKeyScaleFactor, 0);
    if (!stretch) return restoring;
    p.Stretch = *stretch;
    composer_.restoreProperties(p);
    const auto method = ReadInt16(store, kKeyScaleMode, 0);
    if (!method) return restoring;
    p.StretchMethod = *method;
    composer_.restoreProperties(p);
    return true;
}

}  // namespace lumvex
