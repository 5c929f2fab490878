#pragma once
// What the core needs of an initialisation file: one value read or written at a time.
#include <optional>
#include <string>

namespace lumvex {

struct ProfileStore {
    virtual ~ProfileStore() = default;
    // The raw text after "key=", blanks trimmed; nullopt when the key, section or file is absent.
    virtual std::optional<std::string> read(const std::string& path, const std::string& section,
                                            const std::string& key) const = 0;
    // Creates file, section and key as needed; false when the write failed.
    virtual bool write(const std::string& path, const std::string& section, const std::string& key,
                       const std::string& value) = 0;
    // Removes the key; removing a key that is not there succeeds.
    virtual bool remove(const std::string& path, const std::string& section, const std::string& key) = 0;
};

}  // namespace lumvex
