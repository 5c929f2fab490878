#pragma once
// The shortcut list and the about box's version line.
#include <string>
#include <string_view>
#include <vector>

namespace lumvex {

// East Asian wide characters take two display columns.
bool IsWideCodePoint(char32_t c);
// Display columns of a text: East Asian wide characters count two.
int DisplayColumns(std::string_view utf8);
// The key part padded with blanks to `columns` display columns, then the action.
std::string PadKeyLine(std::string_view key, std::string_view action, int columns = 22);
// The eighteen lines of the shortcut list, in order.
std::vector<std::string> HotkeyLines();
// "版本: 1.0.1"
std::string VersionText(int major, int minor, int revision);

// The help text beside the program.
inline constexpr const char* kHelpFileName = "Help.txt";

}  // namespace lumvex
