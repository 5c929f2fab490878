#pragma once
// The GIF control as a whole: the reader, the composer and the animation behind one public
// face, the frame editing methods, and what the control keeps in a host's property store
// (a GIF embedded whole, restored through a temporary file beside the program).
//
// The window that hosts it forwards its size changes (`OnResize`) and timer firings
// (`Tick`) and implements the ports; it decides nothing itself.
#include <cstdint>
#include <string>

#include "core/gif/gif_animation.h"
#include "core/gif/gif_composition.h"
#include "core/gif/gif_reader.h"
#include "platform/byte_source.h"
#include "platform/clock.h"
#include "platform/gif_surface.h"
#include "platform/picture_decoder.h"
#include "platform/property_store.h"
#include "platform/temp_files.h"
#include "platform/timer.h"

namespace lumvex {

// Property store keys.
inline constexpr const char* kKeyNrLoops = "nrLoops";
inline constexpr const char* kKeyAutoSize = "autoSize";
inline constexpr const char* kKeyBkColor = "bkColor";
inline constexpr const char* kKeyMinDelay = "minDelay";
inline constexpr const char* kKeyScaleFactor = "scaleFactor";
inline constexpr const char* kKeyScaleMode = "scaleMode";
inline constexpr const char* kKeyFileLen = "fileLen";
inline constexpr const char* kKeyFileData = "fileData";

inline constexpr int16_t kDefaultMinFrameDelay = 50;

// The program folder + "~tLV(n).gif" with the first n from 0 whose file does not exist;
// empty when no name is free.
std::string GetTempGifPath(const TempFiles& files);

// Everything the control reaches the world through. Each must outlive the control, whose
// destruction unloads the GIF and so still draws on the surface.
struct GifControlPorts {
    ByteSource& files;
    PictureDecoder& decoder;
    GifSurface& surface;
    Timer& timer;
    const Clock& clock;
    TempFiles& tempFiles;
};

class GifControl {
public:
    explicit GifControl(const GifControlPorts& ports);
    ~GifControl();
    GifControl(const GifControl&) = delete;
    GifControl& operator=(const GifControl&) = delete;

    // Loading. A success stops the animation, replaces the GIF (removing a temporary file it
    // came from), lays the control out and shows frame 1; a failure changes nothing.
    bool LoadGIF(const std::string& path);
    void UnloadGIF();
    // The loaded path, or "{none}".
    std::string gifFileName() const { return reader_.gifFileName(); }
    // A path loads it (its result is not reported); an empty text unloads.
    void setGifFileName(const std::string& path);
    bool gifTempFile() const { return tempFile_; }

    // What the load found (see the reader).
    int32_t gifFrameCount() const { return reader_.gifFrameCount(); }
    int32_t gifAnimationTime() const { return reader_.gifAnimationTime(); }
    int32_t gifTransparencyState() const { return reader_.gifTransparencyState(); }
    const std::string& gifVersion() const { return reader_.gifVersion(); }
    int16_t gifLogicalWindowCx() const { return reader_.gifLogicalWindowCx(); }
    int16_t gifLogicalWindowCy() const { return reader_.gifLogicalWindowCy(); }
    int32_t gifWindowBkgColor() const { return reader_.gifWindowBkgColor(); }
    // 1-based; nullptr outside 1..count. A host may move, retime or key the frame.
    GifFrame* Frame(int32_t index) { return reader_.Frame(index); }
    // Frame `index` decoded on its own; nullptr when there is none or it cannot be decoded.
    PicturePtr FrameImage(int32_t index) { return reader_.FrameImage(index, decoder_); }

    // Animation.
    bool Animate() const { return animation_.Animate(); }
    void setAnimate(bool on) { animation_.setAnimate(on); }
    void PauseAnimation(bool bResume) { animation_.PauseAnimation(bResume); }
    int16_t gifMaxLoops() const { return reader_.gifMaxLoops(); }
    void setGifMaxLoops(int16_t n) { animation_.setGifMaxLoops(n); }
    int16_t gifMinFrameDelay() const { return reader_.gifMinFrameDelay(); }
    void setGifMinFrameDelay(int16_t ms) { animation_.setGifMinFrameDelay(ms); }
    void setEvents(GifAnimationEvents* events) { animation_.setEvents(events); }
    void setInDesigner(bool on) { animation_.setInDesigner(on); }
    // The timer port fired.
    void Tick() { animation_.Tick(); }

    // Drawing properties. Invalid values are ignored.
    bool AutoSize() const { return composer_.properties().AutoSize; }
    void setAutoSize(bool v);
    int16_t Stretch() const { return composer_.properties().Stretch; }
    void setStretch(int16_t v);
    int16_t StretchMethod() const { return composer_.properties().StretchMethod; }
    void setStretchMethod(int16_t v);
    int16_t BorderStyle() const { return composer_.properties().BorderStyle; }
    void setBorderStyle(int16_t v);
    int32_t BackColor() const { return composer_.properties().BackColor; }
    void setBackColor(int32_t v);

    // Frame `index` alone on a cleared surface; nothing while no GIF is loaded or the
    // animation runs.
    void ShowFrame(int32_t index);
    // Fits the logical window into the proposed size keeping its aspect; `BorderWidth` is
    // the window's border allowance. Nothing changes while the logical window is empty.
    void ScaleLogWinToSize(int32_t& newWidth, int32_t& newHeight, bool& bCanShrink, int32_t& BorderWidth) const;
    // The window's size changed: with `AutoSize` the window takes the logical size plus its
    // borders; otherwise the scale follows the new size and frame 1 is shown again.
    void OnResize();

    // Frame editing. False for nothing loaded, an index outside 1..count, the last frame
    // (`RemoveFrame`), a position outside 16 bits (`MoveFrame`) or a bounding box past 32767.
    // `bLogWindowResized` tells whether the logical window changed.
    bool RemoveFrame(int32_t index, bool& bLogWindowResized);
    bool MoveFrame(int32_t index, int32_t x, int32_t y, bool& bLogWindowResized);

    // Persistence. Writing embeds the loaded file; reading restores it through a temporary
    // file and then takes the stored properties as they are. Reading answers false when a
    // stored value could not be taken and no embedded file was restored.
    void WriteProperties(PropertyStore& store) const;
    bool ReadProperties(const PropertyStore& store);

    GifReader& reader() { return reader_; }
    const GifReader& reader() const { return reader_; }
    GifComposer& composer() { return composer_; }
    const GifComposer& composer() const { return composer_; }
    GifAnimation& animation() { return animation_; }
    const GifAnimation& animation() const { return animation_; }

private:
    // The bounding box of all frames at their offsets becomes the logical window.
    bool RecalcLogicalWindow(bool& bLogWindowResized);
    int32_t borderAllowance() const;

    GifSurface& surface_;
    PictureDecoder& decoder_;
    TempFiles& tempFiles_;
    GifReader reader_;
    GifComposer composer_;
    GifAnimation animation_;
    bool tempFile_ = false;  // the loaded file is a restored copy, deleted when unloaded
    std::string tempPath_;
    bool sizing_ = false;  // inside our own resize of the window
};

}  // namespace lumvex
