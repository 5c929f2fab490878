#pragma once
// The running program's file, the type icons among its resources, and the shell's notice.
#include "platform/shell_registration.h"

namespace lumvex::win {

class Win32ShellRegistration : public ShellRegistration {
public:
    std::string exePath() const override;
    std::vector<std::uint8_t> typeIconBytes(int bit) const override;
    void notifyAssocChanged() override;
};

}  // namespace lumvex::win
