#pragma once
// The core keeps UTF-8; the platform speaks UTF-16. Conversion happens only here, with the
// core's rule (core/util/text.h): every UTF-16 name, an unpaired surrogate included, comes
// back exactly, so that the file the user picked is the file acted on.
#include <string>
#include <string_view>

namespace lumvex::win {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);
// For text the user reads (titles, panels, menus, messages): as Wide, with unpaired
// surrogates shown as U+FFFD. Never for a name handed back to the system.
std::wstring WideForDisplay(std::string_view utf8);

}  // namespace lumvex::win
