#pragma once
// The window that sizes itself to the picture: the toggle and the fitting after a paint
// at actual size.
#include "core/app/context.h"

namespace lumvex {

class AutoSize {
public:
    explicit AutoSize(ViewerContext& ctx) : ctx_(ctx) {}

    void Toggle();
    // The window fitted around the picture just placed at actual size.
    void FitWindowToImage() {}

private:
    ViewerContext& ctx_;
};

}  // namespace lumvex
