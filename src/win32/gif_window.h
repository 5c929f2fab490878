#pragma once
// `ucGIF` on Windows: a child window with a persistent backing image that carries the GIF
// control. It implements the control's surface, timer and file ports and forwards its size
// changes and timer firings; every decision stays with the control.
//
// Use inside a parent (the image box):
//     GifWindow gif;                       // outlives nothing it needs: owns its ports
//     gif.CreateIn(imageBox.hwnd(), id);   // hidden, 0 x 0, until the viewer shows and moves it
//     gif.control().setBackColor(0xFFFFFF); gif.control().setAutoSize(false);
//     gif.setVisible(true); gif.LoadGIF(path); gif.setAnimate(true);
// Mouse messages on it reach the parent's window procedure as the parent's own, with the
// position taken from the cursor in the parent's client pixels.
#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/gif/gif_properties.h"
#include "platform/gif_view.h"
#include "win32/gif_io_win32.h"
#include "win32/handles.h"
#include "win32/picture_loader_win32.h"
#include "win32/selection_frame.h"
#include "win32/window.h"

namespace lumvex::win {

// The viewer has no form to keep control properties in; this one keeps them in memory.
class MemoryPropertyStore : public PropertyStore {
public:
    std::optional<PropertyValue> read(const std::string& key) const override;
    void write(const std::string& key, const PropertyValue& value,
               const std::optional<PropertyValue>& defaultValue) override;

private:
    std::map<std::string, PropertyValue> values_;
};

// Files beside the program, for a GIF restored from a property store.
class Win32TempFiles : public TempFiles {
public:
    std::string appFolder() const override;
    bool exists(const std::string& path) const override;
    bool writeFile(const std::string& path, std::span<const std::byte> bytes) override;
    bool deleteFile(const std::string& path) override;
};

// A 32-bit top-down DIB section selected into a memory DC of its own.
class DibSurface {
public:
    DibSurface() = default;
    ~DibSurface() { reset(); }
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;
    void swap(DibSurface& o) noexcept;
    // A new, zeroed (black) image; false leaves none.
    bool create(HDC compatible, int width, int height);
    void reset();
    explicit operator bool() const { return static_cast<bool>(bitmap_); }
    HDC dc() const { return dc_.get(); }
    HBITMAP bitmap() const { return bitmap_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }
    const uint32_t* bits() const { return bits_; }

private:
    unique_mem_dc dc_;
    unique_bitmap bitmap_;
    HGDIOBJ old_ = nullptr;
    uint32_t* bits_ = nullptr;
    int width_ = 0, height_ = 0;
};

class GifWindow : public Window, public GifView, private GifSurface, private Timer {
public:
    // `clock` times the animation; nullptr uses the performance counter. Tests pass their own.
    explicit GifWindow(const Clock* clock = nullptr);
    ~GifWindow() override;

    // Creates the hidden child window at `rect` (parent client pixels; empty by default).
    bool CreateIn(HWND parent, int id, const RECT& rect = RECT{0, 0, 0, 0});

    GifControl& control() { return *control_; }
    const GifControl& control() const { return *control_; }
    // Where the control's properties are written and read (nothing does so by itself).
    PropertyStore& propertyStore() { return store_; }

    // GifView.
    void setVisible(bool visible) override;
    bool visible() const override;
    bool LoadGIF(const std::string& path) override { return control_->LoadGIF(path); }
    void UnloadGIF() override { control_->UnloadGIF(); }
    int32_t gifFrameCount() const override { return control_->gifFrameCount(); }
    PixelSize logicalSize() const override {
        return {control_->gifLogicalWindowCx(), control_->gifLogicalWindowCy()};
    }
    bool Animate() const override { return control_->Animate(); }
    void setAnimate(bool on) override { control_->setAnimate(on); }
    void setAutoSize(bool on) override { control_->setAutoSize(on); }
    void setStretch(int16_t stretch) override { control_->setStretch(stretch); }
    void move(const PixelRect& rect) override;

    // The custom background: paint on the returned DC between the first two calls; from
    // then on frames are composed over it. Removing it clears the window.
    HDC GetCustomBkgDC();
    void SetCustomBkgDC();
    void RemoveCustomBkgDC();

    // The window's own image, 0x00RRGGBB per pixel, rows top-down, client size.
    std::vector<uint32_t> readPixels(SIZE& size) const;
    // The selection frame drawn over the animation; none removes it. Never part of the
    // window's own image.
    void SetSelectionFrame(const std::optional<SelectionFrame>& frame);

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    // GifSurface.
    PixelSize clientSize() const override;
    PixelSize outerSize() const override;
    void setOuterSize(const PixelSize& outer) override;
    uint32_t windowStyle() const override;
    uint32_t windowExStyle() const override;
    void setWindowStyles(uint32_t style, uint32_t exStyle) override;
    uint32_t systemColor(int index) const override;
    void setWindowBackground(uint32_t rgb) override;
    void prepareBuffers(const std::optional<PixelSize>& saveSize) override;
    void releaseBuffers() override;
    bool hasCustomBackground() const override { return static_cast<bool>(compose_); }
    void fillRect(const PixelRect& r, uint32_t rgb) override;
    void restoreBackground(const PixelRect& r) override;
    void saveArea(const PixelRect& r) override;
    void restoreSavedArea(const PixelRect& r) override;
    void drawFrame(const Picture& picture, const FrameDrawing& how) override;
    void presentComposition() override;
    void invalidate(const PixelRect& r, bool erase) override;
    void clear() override;

    // Timer.
    void arm(int32_t ms) override;
    void disarm() override;

    HDC target() const { return compose_ ? compose_.dc() : backing_.dc(); }
    void resizeBacking();
    void drawMasked(HBITMAP frameBitmap, const Picture& picture, const FrameDrawing& how);
    bool ensureScratch(int w, int h);
    void releaseScratch();
    void holdFineTimer(bool on);
    void forwardMouse(UINT msg, WPARAM wp);

    Win32ByteSource files_;
    OlePictureDecoder decoder_;
    Win32Clock ownClock_;
    const Clock& clock_;
    Win32TempFiles tempFiles_;
    MemoryPropertyStore store_;

    COLORREF background_ = RGB(0xE0, 0xE0, 0xE0);
    DibSurface backing_;   // the window's own, persistent image
    DibSurface save_;      // what lay under a "restore to previous" frame
    DibSurface compose_;   // with a custom background: where frames are composed
    DibSurface snapshot_;  // the custom background itself; the host paints on its DC
    unique_mem_dc workDC_;  // holds a frame's bitmap while it is blitted
    // The mask way's scratch, kept and grown rather than made for every frame.
    DibSurface maskImage_, maskBack_;
    unique_mem_dc maskDC_;
    unique_bitmap maskBitmap_;
    HGDIOBJ maskOld_ = nullptr;
    int scratchW_ = 0, scratchH_ = 0;

    std::optional<SelectionFrame> frame_;
    bool armed_ = false;
    bool fineTimer_ = false;
    bool ticking_ = false;
    std::unique_ptr<GifControl> control_;  // last: its destruction still draws on the above
};

}  // namespace lumvex::win
