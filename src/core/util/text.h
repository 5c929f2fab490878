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

// Decodes the UTF-8 sequence that starts at `i` and moves `i` past it. A byte that starts
// no whole sequence is one code point by itself, U+DC00 + the byte, so it can be written
// back unchanged.
char32_t NextCodePoint(std::string_view s, size_t& i);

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
