#pragma once
// The desktop shell's verbs on a file other than "open": its registered editor, and its
// folder's window with the file selected.
#include <string>

namespace lumvex {

struct ShellVerbs {
    virtual ~ShellVerbs() = default;
    // The file opened with its type's "edit" verb; false when no program was started.
    virtual bool edit(const std::string& path) = 0;
    // A window of the file's folder with the file selected; false when none was opened.
    virtual bool showInFolder(const std::string& path) = 0;
};

}  // namespace lumvex
