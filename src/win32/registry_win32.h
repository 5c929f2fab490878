#pragma once
// The registry through the wide-character API; 64-bit view on a 64-bit system.
#include "platform/registry.h"

namespace lumvex::win {

class Win32Registry : public Registry {
public:
    RegistryRead readString(RegistryRoot root, const std::string& key, const std::string& name) const override;
    bool writeString(RegistryRoot root, const std::string& key, const std::string& name,
                     const std::string& value, RegistryTextKind kind = RegistryTextKind::Plain) override;
    bool deleteValue(RegistryRoot root, const std::string& key, const std::string& name) override;
    bool deleteKey(RegistryRoot root, const std::string& key) override;
    bool keyExists(RegistryRoot root, const std::string& key) const override;
};

}  // namespace lumvex::win
