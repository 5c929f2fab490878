#pragma once
// The system registry, as far as the viewer writes it: string values under the per-user
// and machine-wide roots. Key paths use backslashes; an empty value name is the key's
// default value.
#include <string>

namespace lumvex {

enum class RegistryRoot { CurrentUser, LocalMachine, ClassesRoot };

// The two string types: plain (REG_SZ) and one whose %NAME% parts the reader expands
// (REG_EXPAND_SZ). A value put back must keep the type it had.
enum class RegistryTextKind { Plain, Expandable };

struct RegistryRead {
    enum class State {
        Missing,     // no such value (or no such key)
        Text,        // a string value, possibly empty
        Unreadable,  // there is a value, but not a string, or it could not be read
    };
    State state = State::Missing;
    std::string text;  // up to the first NUL, as every reader of the value sees it
    RegistryTextKind kind = RegistryTextKind::Plain;
};

struct Registry {
    virtual ~Registry() = default;
    virtual RegistryRead readString(RegistryRoot root, const std::string& key, const std::string& name) const = 0;
    // Creates the key when missing. The value is written whole, with its terminating NUL.
    // False when refused (access denied, for example).
    virtual bool writeString(RegistryRoot root, const std::string& key, const std::string& name,
                             const std::string& value, RegistryTextKind kind = RegistryTextKind::Plain) = 0;
    // True when the value is gone afterwards, also when it was never there.
    virtual bool deleteValue(RegistryRoot root, const std::string& key, const std::string& name) = 0;
    // The key with everything under it; true when it is gone afterwards.
    virtual bool deleteKey(RegistryRoot root, const std::string& key) = 0;
    virtual bool keyExists(RegistryRoot root, const std::string& key) const = 0;
};

}  // namespace lumvex
