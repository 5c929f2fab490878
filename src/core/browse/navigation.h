#pragma once
// What navigation decides on its own: the go-to number and the Open dialog's filters.
#include <optional>
#include <span>
#include <string_view>

#include "platform/ui_types.h"

namespace lumvex {

// The number at the start of the go-to text, read the way a forms runtime's numeric parse
// reads it (leading blanks skipped, stops at the first character that cannot continue a
// number, none gives 0), rounded down. Never overflows: the result is a double.
double ParseLeadingNumber(std::string_view text);

// The one-based position typed into the go-to box as a zero-based index, or none when
// there is no such image ("图片不存在").
std::optional<int32_t> GoToIndexFromText(std::string_view text, int32_t imageCount);

// The Open dialog's filter pairs, the first applying at start.
std::span<const FileFilter> OpenDialogFilters();

}  // namespace lumvex
