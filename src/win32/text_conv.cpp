/*
 * Converts between UTF-8 and wchar_t text through the core's UTF-16 routines, reinterpreting
 * wchar_t as char16_t.
 */
#include "win32/text_conv.h"

#include "core/util/text.h"

namespace lumvex::win {

// The reinterpret_cast in Utf8 depends on this size match.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows text is UTF-16");

std::wstring Wide(std::string_view utf8) {
    const std::u16string w = ToUtf16(utf8);
    return {w.begin(), w.end()};
}

std::string Utf8(std::wstring_view wide) {
    return FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

std::wstring WideForDisplay(std::string_view utf8) {
    const std::u16string w = ForDisplay(ToUtf16(utf8));
    return {w.begin(), w.end()};
}

}  // namespace lumvex::win
