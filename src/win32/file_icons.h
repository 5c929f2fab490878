#pragma once
// The small shell icon of a file, as the path panel shows it beside the path.
#include <windows.h>

#include <string>

#include "win32/handles.h"

namespace lumvex::win {

// The shell's small icon for `path` at `size` pixels (16 at 96 dpi); the generic file icon
// for a path that is gone. Icons are kept by extension and size (the shell takes milliseconds
// to look one up, a good part of showing a cached picture), except for .ico and .cur files,
// whose icon is the file itself.
unique_icon SmallFileIcon(const std::wstring& path, int size = 16);
// Drops the kept icons: file associations, and so the shell's icons, have changed.
void ForgetFileIcons();

}  // namespace lumvex::win
