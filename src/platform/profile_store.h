#pragma once
// What the core needs of an initialisation file: one value read or written at a time, or a
// group of writes that lands whole or not at all.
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
    // Holds the writes and removals to `path` that follow until commit(path), so that the file
    // is replaced in one step: a failure part-way (a full disk) leaves the old file as it was.
    virtual void begin(const std::string& path) { (void)path; }
    // False when the held writes could not be stored; the file then holds what it held before.
    virtual bool commit(const std::string& path) { (void)path; return true; }
};

}  // namespace lumvex
