#pragma once
// Colour values as the core keeps them: 0x00BBGGRR, or, with the top bit set, the system
// colour named by the low byte.
#include <cstdint>
#include <functional>
#include <optional>

namespace lumvex {

// The system colour index a value names; none for a plain colour.
std::optional<int> SystemColorIndex(int32_t color);
// The value as red, green and blue (0x00BBGGRR): a system colour through `systemColor`
// (black without one), a plain colour with its top byte cleared.
uint32_t TranslateColor(uint32_t color, const std::function<uint32_t(int index)>& systemColor);

}  // namespace lumvex
