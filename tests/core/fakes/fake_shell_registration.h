#pragma once
// The program's file, its type icons and the shell's change notice, in memory.
#include <string>
#include <vector>

#include "platform/shell_registration.h"

namespace lumvex::test {

struct FakeShellRegistration : ShellRegistration {
    std::string exe = "C:\\Program Files\\Lumvex\\lumvex.exe";
    bool withIcons = true;
    int notices = 0;

    std::string exePath() const override { return exe; }
    std::vector<std::uint8_t> typeIconBytes(int bit) const override {
        if (!withIcons) return {};
        return {0, 0, 1, 0, static_cast<std::uint8_t>('0' + bit)};
    }
    void notifyAssocChanged() override { ++notices; }
};

}  // namespace lumvex::test
