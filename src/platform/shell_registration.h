#pragma once
// What registering the program with the desktop shell needs besides the registry: the
// program's own file, the type icons it carries, and the shell's notice of a change.
#include <cstdint>
#include <string>
#include <vector>

namespace lumvex {

struct ShellRegistration {
    virtual ~ShellRegistration() = default;
    // The full path of the running program's file; empty when unknown.
    virtual std::string exePath() const = 0;
    // The bytes of the icon file the program carries for type `bit` (0 to 6); empty when absent.
    virtual std::vector<std::uint8_t> typeIconBytes(int bit) const = 0;
    // Tells the shell that associations changed, so it refreshes icons and verbs.
    virtual void notifyAssocChanged() = 0;
};

}  // namespace lumvex
