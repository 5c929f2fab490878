#pragma once
// One frame of a loaded GIF. The reader fills it once; a host may then move it, change its
// delay, disposal and transparency, and put any of those back to what the file said.
#include <cstdint>

namespace lumvex {

class GifFrame {
public:
    // Which attributes `ResetFrameAttributes` restores (a mask), or, negated, which loaded
    // value it reports.
    enum Attribute : int32_t {
        kDelay = 1,
        kTransparentColor = 2,
        kDisposal = 4,
        kLeft = 8,
        kTop = 16,
        kTransparency = 32,  // drop a host-forced transparency
    };

    int16_t FrameLeft() const { return left_; }
    int16_t FrameTop() const { return top_; }
    int16_t frameDelay() const { return delay_; }
    uint8_t FrameDisposal() const { return disposal_; }
    int32_t FrameTransparentColor() const { return transparentColor_; }
    bool ForceTransparency() const { return forceTransparency_; }
    int16_t FrameWidth() const { return width_; }
    int16_t FrameHeight() const { return height_; }
    bool isTransparent() const { return isTransparent_; }
    int32_t FrameDataStart() const { return dataStart_; }
    int32_t FrameDataEnd() const { return dataEnd_; }

    // The first assignment of each of these fixes the loaded value as well.
    // Left and top take any int32 (a host may compute them); a value outside the 16-bit
    // range is refused with false and changes nothing.
    [[nodiscard]] bool setFrameLeft(int32_t v);
    [[nodiscard]] bool setFrameTop(int32_t v);
    void setFrameDelay(int16_t ms);  // negative stores 0
    void setFrameDisposal(uint8_t method);
    // After the first assignment, a colour given to an opaque frame also turns on
    // `ForceTransparency`: that is how a host asks for a colour-keyed drawing.
    void setFrameTransparentColor(int32_t rgb);
    // Switching it off brings back the loaded transparent colour.
    void setForceTransparency(bool on);

    // fAttribute >= 0: restores the attributes of the mask; returns 0.
    // fAttribute < 0: returns the loaded value of attribute -fAttribute (0 for any other
    // negative value) and changes nothing.
    int32_t ResetFrameAttributes(int32_t fAttribute);

    // Reader side: each of the four takes effect on its first call only.
    void setFrameWidth(int16_t v);
    void setFrameHeight(int16_t v);
    void setFrameDataStart(int32_t v);
    void setFrameDataEnd(int32_t v);
    void setIsTransparent(bool v) { isTransparent_ = v; }
    // Whether the frame's bytes begin at its image separator (it has no graphic control
    // extension) rather than at its extension's label, whose introducer the stream supplies.
    bool sliceStartsAtImage() const { return sliceStartsAtImage_; }
    void setSliceStartsAtImage(bool v) { sliceStartsAtImage_ = v; }

private:
    enum Mark : int32_t {
        kMarkDelay = 1,
        kMarkColor = 2,
        kMarkDisposal = 4,
        kMarkLeft = 8,
        kMarkTop = 16,
        kMarkWidth = 64,
        kMarkHeight = 128,
        kMarkDataStart = 256,
        kMarkDataEnd = 512,
        kMarkColorSet = 1024,
    };
    // Sets `m` and answers whether this is its first time.
    bool firstTime(int32_t m) {
        const bool first = (marks_ & m) == 0;
        marks_ |= m;
        return first;
    }

    int32_t transparentColor_ = -1, loadedTransparentColor_ = -1;
    int32_t dataStart_ = 0, dataEnd_ = 0;
    int32_t marks_ = 0;
    int16_t left_ = 0, loadedLeft_ = 0;
    int16_t top_ = 0, loadedTop_ = 0;
    int16_t delay_ = 0, loadedDelay_ = 0;
    int16_t width_ = 0, height_ = 0;
    uint8_t disposal_ = 0, loadedDisposal_ = 0;
    bool isTransparent_ = false;
    bool forceTransparency_ = false;
    bool sliceStartsAtImage_ = false;
};

}  // namespace lumvex
