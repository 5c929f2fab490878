#include "core/view/auto_size.h"

#include "core/app/viewer_app.h"

namespace lumvex {

void AutoSize::Toggle() {
    ctx_.settings.AutoSize = !ctx_.settings.AutoSize;
    ctx_.app.chrome().ApplyChecks();
}

}  // namespace lumvex
