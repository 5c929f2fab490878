/*
 * Loading succeeds only for paths that a test lists in `parsable`, matched case-folded. The loaded
 * path then decides what the frame count and size queries report, so with nothing loaded they give
 * zero frames and an empty size. The setters only store their values for the test to inspect.
 */
#pragma once
// The animation control as a record of what the viewer asked of it.
#include <set>
#include <string>

#include "core/util/text.h"
#include "platform/gif_view.h"

namespace lumvex::test {

class FakeGifView : public GifView {
public:
    void setVisible(bool v) override { visible_ = v; }
    bool visible() const override { return visible_; }
    bool LoadGIF(const std::string& path) override {
        // Failed attempts are counted as well.
        ++loads;
        if (!parsable.count(FoldCase(path))) return false;  // a failed load keeps the previous GIF
        loaded = path;
        return true;
    }
    void UnloadGIF() override {
        loaded.clear();
        // Unloading also stops the animation, so Animate() reads false until setAnimate(true) is
        // called again.
        animate = false;
    }
    int32_t gifFrameCount() const override { return loaded.empty() ? 0 : frames; }
    PixelSize logicalSize() const override { return loaded.empty() ? PixelSize{} : screen; }
    bool Animate() const override { return animate; }
    void setAnimate(bool on) override {
        animate = on;
        // Each call with true is counted, even one made while already animating.
        if (on) ++animationStarts;
    }
    void setAutoSize(bool on) override { autoSize = on; }
    void setStretch(int16_t s) override { stretch = s; }
    void move(const PixelRect& r) override { rect = r; }

    std::set<std::string> parsable;
    std::string loaded;
    int32_t frames = 3;
    PixelSize screen{100, 50};
    bool visible_ = false, animate = false, autoSize = false;
    int16_t stretch = -1;
    PixelRect rect;
    int loads = 0, animationStarts = 0;
};

}  // namespace lumvex::test
