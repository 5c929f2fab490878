#pragma once
// The desktop shell: files opened with their registered programs.
#include <string>

namespace lumvex {

struct Shell {
    virtual ~Shell() = default;
    // The file opened by the shell's "open" verb.
    virtual void openWithShell(const std::string& path) = 0;
};

}  // namespace lumvex
