#pragma once
// The core keeps UTF-8; the platform speaks UTF-16. Conversion happens only here.
#include <string>
#include <string_view>

namespace lumvex::win {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

}  // namespace lumvex::win
