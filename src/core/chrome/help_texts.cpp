#include "core/chrome/help_texts.h"

#include "core/texts.h"

namespace lumvex {

bool IsWideCodePoint(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

int DisplayColumns(std::string_view s) {
    int columns = 0;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + len > s.size()) len = 1;
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        columns += IsWideCodePoint(cp) ? 2 : 1;
        i += len;
    }
    return columns;
}

std::string PadKeyLine(std::string_view key, std::string_view action, int columns) {
    std::string line(key);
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
