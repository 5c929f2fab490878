/*
 * Converts between the core's generalised UTF-8 and UTF-16, rounds and parses numbers, and
 * compares paths without regard to case. NextCodePoint and AppendUtf8 are the one decode and
 * encode pair that ToUtf16, FromUtf16 and FoldCase build on, so a byte NextCodePoint refuses goes
 * back out through AppendUtf8 unchanged. FoldCase decodes, maps each code point to one code point
 * and re-encodes.
 */
#include "core/util/text.h"

#include <cmath>
#include <limits>

namespace lumvex {

int32_t RoundHalfEven(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    // Out-of-range values saturate here, because converting an out-of-range double to int32_t is
    // undefined.
    if (v <= lo) return std::numeric_limits<int32_t>::min();
    if (v >= hi) return std::numeric_limits<int32_t>::max();
    // 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int32_t>(std::nearbyint(v));  // default FP mode rounds halves to even
}

char32_t NextCodePoint(std::string_view s, size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // Length from the lead byte: 0xxxxxxx is 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4; a continuation
    // byte or 0xF8 and up gives 0, which is undecodable.
    const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    const auto undecodable = [&] {
        ++i;
        return kUndecodableByte + c;
    };
    // A sequence cut short by the end of the text is undecodable too; only its lead byte is
    // consumed, so decoding resumes at the next byte.
    if (len == 0 || s.size() - i < static_cast<size_t>(len)) return undecodable();
    // The mask keeps the lead byte's payload bits: for a length of 3, 0x7F >> 3 is 0x0F.
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        const unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) return undecodable();
        cp = (cp << 6) | (d & 0x3F);
    }
    // Only the shortest form of each code point, so that writing it back gives these bytes.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // Overlong C0 80 decodes to 0, below 0x80, and is refused; F4 90 80 80 decodes to 0x110000,
    // past U+10FFFF, and is refused as well.
    if (cp < kLeast[len] || cp > 0x10FFFF) return undecodable();
    i += static_cast<size_t>(len);
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    // An escaped byte is written back raw, giving back exactly the byte NextCodePoint could not
    // decode.
    if (cp >= kUndecodableByte && cp <= kUndecodableByte + 0xFF) {
        out += static_cast<char>(cp - kUndecodableByte);
        return;
    }
    // Only values above the escape range reach this check; they are written as U+FFFD.
    if (cp > 0x10FFFF) cp = 0xFFFD;
    if (cp < 0x80) out += static_cast<char>(cp);
    else if (cp < 0x800) { out += static_cast<char>(0xC0 | (cp >> 6)); out += static_cast<char>(0x80 | (cp & 0x3F)); }
    else if (cp < 0x10000) {  // lone surrogates included
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = NextCodePoint(utf8, i);
        if (cp > 0x10FFFF) cp = 0xFFFD;  // an undecodable byte
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            // U+1F600 less 0x10000 is 0xF600, giving a high unit of 0xD800 + 0x3D = 0xD83D and a
            // low unit of 0xDC00 + 0x200 = 0xDE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
    }
    return out;
}

namespace {
bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
}  // namespace

std::string FromUtf16(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        // Only a high surrogate followed by a low one joins into one code point; any other
        // surrogate is written alone in its three-byte form, which NextCodePoint accepts back.
        if (IsHigh(u) && i + 1 < utf16.size() && IsLow(utf16[i + 1])) {
            AppendUtf8(out, 0x10000 + ((char32_t{u} - 0xD800) << 10) + (utf16[++i] - 0xDC00));
        } else {
            AppendUtf8(out, u);  // a lone surrogate keeps its own code point
        }
    }
    return out;
}

std::u16string ForDisplay(std::u16string_view utf16) {
    std::u16string out(utf16);
    for (size_t i = 0; i < out.size(); ++i) {
        // A valid pair is stepped over whole; only unpaired halves are replaced, so the length
        // never changes.
        if (IsHigh(out[i]) && i + 1 < out.size() && IsLow(out[i + 1])) ++i;
        else if (IsHigh(out[i]) || IsLow(out[i])) out[i] = u'\uFFFD';
    }
    return out;
}

namespace {
// Upper case to lower case the way the file system matches names without regard to case:
// one letter for one letter, nothing that changes a length.
char32_t FoldCodePoint(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
    // 0xD7 is the multiplication sign, not a letter, so it is left out.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;  // Latin-1
    if (c == 0x178) return 0xFF;                             // Ÿ
    // Latin Extended-A pairs its letters upper then lower, but the run from Ĺ to ň and
    // the one from Ź to ž start on an odd code point.
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return c % 2 == 0 ? c + 1 : c;
    // Ĺ is 0x139, odd, so it folds to 0x13A.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c % 2 == 1 ? c + 1 : c;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;  // Greek
    if (c == 0x386) return 0x3AC;
    // Έ, Ή and Ί at 0x388 to 0x38A fold to 0x3AD to 0x3AF.
    if (c >= 0x388 && c <= 0x38A) return c + 37;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 63;
    if (c >= 0x410 && c <= 0x42F) return c + 32;  // Cyrillic
    // Ѐ to Џ sit 80 below their lower-case forms.
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;  // full-width Latin
    return c;
}
}  // namespace

std::string FoldCase(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    // Undecodable bytes pass FoldCodePoint unchanged and are written back as the same byte.
    for (size_t i = 0; i < s.size();) AppendUtf8(out, FoldCodePoint(NextCodePoint(s, i)));
    return out;
}

bool PathEquals(std::string_view a, std::string_view b) {
    // Identical text matches without folding either side.
    if (a.size() == b.size() && a == b) return true;
    return FoldCase(a) == FoldCase(b);
}

std::string_view TrimBlanks(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

int32_t ParseLeadingInt(std::string_view s) {
    s = TrimBlanks(s);
    bool negative = false;
    size_t i = 0;
    // A '+' is consumed and leaves the number positive.
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        // Capping at 2^32 keeps v * 10 far from int64 overflow while staying past either int32
        // limit after the sign, so "-99999999999" gives the int32 minimum; "12abc" gives 12, "abc"
        // gives 0.
        if (v > int64_t{1} << 32) v = int64_t{1} << 32;  // stop growing: the result saturates below
    }
    if (negative) v = -v;
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

}  // namespace lumvex
