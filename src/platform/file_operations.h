#pragma once
// Whole-file operations on the user's files: copy, move, delete, the read-only attribute,
// and which file a path names. Paths are UTF-8 with backslash separators.
#include <cstdint>
#include <optional>
#include <string>

namespace lumvex {

// The volume and the file's index on it: two paths with one identity are one file (the
// same path spelled differently, or two hard links).
struct FileIdentity {
    uint64_t volume = 0;
    uint64_t index = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct FileOperations {
    virtual ~FileOperations() = default;
    // Nothing when the path names no file that can be opened.
    virtual std::optional<FileIdentity> identity(const std::string& path) const = 0;
    // Copies the file, replacing a `target` that exists.
    virtual bool copyFile(const std::string& source, const std::string& target) = 0;
    // Moves the file, to another volume too, replacing a `target` that exists.
    virtual bool moveFile(const std::string& source, const std::string& target) = 0;
    // Nothing when the attributes cannot be read (no such file, for example).
    virtual std::optional<bool> isReadOnly(const std::string& path) const = 0;
    // Sets or clears the read-only attribute and keeps the others.
    virtual bool setReadOnly(const std::string& path, bool readOnly) = 0;
    // Deletes the file outright, not into the recycle bin.
    virtual bool deleteFile(const std::string& path) = 0;
};

}  // namespace lumvex
