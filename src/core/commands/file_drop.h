#pragma once
// The shell's file-drop block (CF_HDROP): what the clipboard carries so that a folder
// window can paste the files.
#include <cstdint>
#include <string>
#include <vector>

namespace lumvex {

// A 20-byte header (offset of the names 20, drop point 0,0, client area, wide names) and
// then each path in UTF-16LE with its NUL, and one more NUL ending the list.
std::vector<std::uint8_t> BuildFileDropBlock(const std::vector<std::string>& paths);

}  // namespace lumvex
