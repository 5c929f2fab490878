#pragma once
// The options dialog: every setting, applied at once on OK.
#include "core/app/context.h"

namespace lumvex {

class Options {
public:
    explicit Options(ViewerContext& ctx) : ctx_(ctx) {}

    void ShowDialog() {}

private:
    [[maybe_unused]] ViewerContext& ctx_;
};

}  // namespace lumvex
