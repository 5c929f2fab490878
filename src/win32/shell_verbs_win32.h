#pragma once
// The shell's "edit" verb and a folder window with the file selected.
#include <windows.h>

#include "platform/shell_verbs.h"

namespace lumvex::win {

class Win32ShellVerbs : public ShellVerbs {
public:
    explicit Win32ShellVerbs(HWND owner) : owner_(owner) {}
    bool edit(const std::string& path) override;
    bool showInFolder(const std::string& path) override;

private:
    HWND owner_;
};

}  // namespace lumvex::win
