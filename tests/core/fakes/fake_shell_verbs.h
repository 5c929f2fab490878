#pragma once
// The shell's verbs, recorded; `editorRegistered` and `folderOpens` say whether they work.
#include <string>
#include <vector>

#include "platform/shell_verbs.h"

namespace lumvex::test {

struct FakeShellVerbs : ShellVerbs {
    bool edit(const std::string& path) override {
        edited.push_back(path);
        return editorRegistered;
    }
    bool showInFolder(const std::string& path) override {
        shown.push_back(path);
        return folderOpens;
    }
    bool editorRegistered = true, folderOpens = true;
    std::vector<std::string> edited, shown;
};

}  // namespace lumvex::test
