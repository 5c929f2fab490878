/*
 * Builds the lines of the shortcut list and the version line. Widths count UTF-8 code points, with
 * wide ones taking two columns, so PadKeyLine puts every action at column 22 whatever mix of wide
 * and narrow characters the keys hold.
 */
#include "core/chrome/help_texts.h"

#include "core/texts.h"
#include "core/util/text.h"

namespace lumvex {

bool IsWideCodePoint(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

int DisplayColumns(std::string_view s) {
    int columns = 0;
    // NextCodePoint moves i forward itself, so the loop has no step of its own.
    for (size_t i = 0; i < s.size();) columns += IsWideCodePoint(NextCodePoint(s, i)) ? 2 : 1;
    return columns;
}

std::string PadKeyLine(std::string_view key, std::string_view action, int columns) {
    std::string line(key);
    // A key already 22 columns wide or wider gets no blanks and runs straight into the action; a
    // 6-column key gets 16 blanks.
    for (int used = DisplayColumns(key); used < columns; ++used) line += ' ';
    line += action;
    return line;
}

std::vector<std::string> HotkeyLines() {
    std::vector<std::string> lines;
    for (const auto& h : text::kHotkeys) lines.push_back(PadKeyLine(h.key, h.action));
    return lines;
}

std::string VersionText(int major, int minor, int revision) {
    return std::string(text::kVersionPrefix) + std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(revision);
}

}  // namespace lumvex
