#pragma once
// Small text and number helpers shared by the core. Text is UTF-8 throughout the core.
#include <cstdint>
#include <optional>
#include <functional>
#include <string>
#include <string_view>

namespace lumvex {

// Rounds to the nearest whole number, halves to the even neighbour (the rounding every
// conversion to whole pixels uses, so geometry round-trips).
int32_t RoundHalfEven(double v);

// Text in the core is UTF-8, generalised so that every UTF-16 name the system can hold
// comes back exactly (Windows file names may hold an unpaired surrogate):
// - a lone surrogate, U+D800 to U+DFFF, is written as the three bytes its code point would
//   take (ED A0..BF 80..BF), which strict UTF-8 forbids; a surrogate pair is always one
//   four-byte sequence, never two three-byte ones;
// - a byte that starts no whole, shortest-form sequence reads as one code point of its own,
//   kUndecodableByte + the byte, and is written back as that byte. That escape lies above
//   all of Unicode, so it never meets a real lone surrogate (U+DC80 to U+DCFF included);
//   it has no UTF-16 form and becomes U+FFFD there.
inline constexpr char32_t kUndecodableByte = 0x110000;

// Decodes the sequence that starts at `i` and moves `i` past it.
char32_t NextCodePoint(std::string_view s, size_t& i);
// Writes one code point as NextCodePoint reads it back.
void AppendUtf8(std::string& out, char32_t cp);

// Between the core's text and UTF-16: FromUtf16(ToUtf16(s)) == s for every text the core
// gets from the system, and ToUtf16(FromUtf16(w)) == w for every UTF-16 text.
std::u16string ToUtf16(std::string_view utf8);
std::string FromUtf16(std::u16string_view utf16);
// A name as shown to the user: lone surrogates, which no font draws, become U+FFFD.
std::u16string ForDisplay(std::u16string_view utf16);

// Folds ASCII letters and the Latin-1/Greek/Cyrillic letters that UTF-8 paths commonly
// carry; used only where the platform's own ordinal comparison is not at hand.
std::string FoldCase(std::string_view s);

// Case-insensitive path equality (the portable fallback of the path comparison).
bool PathEquals(std::string_view a, std::string_view b);
// How two paths are compared: the file system's own rule where one is at hand.
using SamePathFn = std::function<bool(std::string_view, std::string_view)>;

std::string_view TrimBlanks(std::string_view s);

// The leading decimal number of a profile value: optional blanks, an optional sign and
// digits; a text without a leading number is 0. Saturates instead of overflowing.
int32_t ParseLeadingInt(std::string_view s);

}  // namespace lumvex
