/*
 * Resolves stored colour values to 0x00BBGGRR, asking a callback for those that name a system
 * colour.
 */
#include "core/util/color.h"

namespace lumvex {

std::optional<int> SystemColorIndex(int32_t color) {
    if (color >= 0) return std::nullopt;
    // 0x80000005 reads as negative, so it names index 5.
    return static_cast<int>(static_cast<uint32_t>(color) & 0xFF);
}

uint32_t TranslateColor(uint32_t color, const std::function<uint32_t(int)>& systemColor) {
    if (const auto index = SystemColorIndex(static_cast<int32_t>(color)))
        return systemColor ? systemColor(*index) & 0x00FFFFFF : 0;
    return color & 0x00FFFFFF;
}

}  // namespace lumvex
