#pragma once
// Path and text helpers. They work on the path as text: no normalising of separators,
// drive letters or case.
#include <cstdint>
#include <string>
#include <string_view>

namespace lumvex {

std::string GetFolderOfPath(std::string_view path);    // text before the last '\'; "" without one
std::string GetFileNameOfPath(std::string_view path);  // text after the last '\'; all without one
std::string TrimAtNull(std::string_view text);
void RemoveQuotes(std::string& text);
// The command line as one path: blanks trimmed, every double quote removed, never split.
std::string CleanCommandLine(std::string_view raw);

// True for "C:\..." style and UNC paths; false for a bare or relative name.
bool IsAbsolutePath(std::string_view path);

// Background of the viewing area for the BackColor setting (0x00BBGGRR).
uint32_t BackColorRgb(int32_t backColor);

}  // namespace lumvex
