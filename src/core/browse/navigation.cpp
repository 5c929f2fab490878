/*
 * Parses the go-to box's text by hand into a double and turns it into a zero-based list index.
 * Also hands out the Open dialog's filter table from the shared texts.
 */
#include "core/browse/navigation.h"

#include <cmath>
#include <cstdint>

#include "core/texts.h"

namespace lumvex {

double ParseLeadingNumber(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    double v = 0;
    bool digits = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, digits = true) v = v * 10 + (s[i] - '0');
    if (i < s.size() && s[i] == '.') {
        double scale = 0.1;
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, scale /= 10, digits = true) v += (s[i] - '0') * scale;
    }
    if (!digits) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        bool expNegative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) expNegative = s[j++] == '-';
        int exp = 0;
        bool expDigits = false;
        // Exponent digits stop accumulating at 10000, which keeps the int from overflowing; pow
        // then gives infinity, and that is clamped below to HUGE_VAL.
        for (; j < s.size() && s[j] >= '0' && s[j] <= '9'; ++j, expDigits = true) exp = exp < 10000 ? exp * 10 + (s[j] - '0') : exp;
        if (expDigits) v *= std::pow(10.0, expNegative ? -exp : exp);
    }
    if (!std::isfinite(v)) v = HUGE_VAL;
    return negative ? -v : v;
}

std::optional<int32_t> GoToIndexFromText(std::string_view text, int32_t imageCount) {
    const double n = std::floor(ParseLeadingNumber(text));
    // The negated test also rejects NaN. For example, with at least 12 images "12.7abc" floors to
    // 12 and gives index 11, while "0" or "-3" give none.
    if (!(n >= 1) || n > imageCount) return std::nullopt;
    return static_cast<int32_t>(n) - 1;
}

std::span<const FileFilter> OpenDialogFilters() { return text::kOpenFilters; }

}  // namespace lumvex
