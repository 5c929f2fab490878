#pragma once
// File associations: the dialog, and the check at start for types another program took.
#include "core/app/context.h"

namespace lumvex {

class Associations {
public:
    explicit Associations(ViewerContext& ctx) : ctx_(ctx) {}

    void ShowDialog() {}
    // The first start, or a lost association with the check on, opens the dialog.
    void CheckAtStart() {}

private:
    [[maybe_unused]] ViewerContext& ctx_;
};

}  // namespace lumvex
