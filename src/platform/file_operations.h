#pragma once
// Whole-file operations on the user's files: copy, move, delete, the read-only attribute,
// and which file a path names. Paths are UTF-8 with backslash separators.
#include <cstdint>
#include <optional>
#include <string>

namespace lumvex {

// What tells one file from another: the volume's serial number and the file's id on it
// (128 bits; a 64-bit index fills the low half), and the final path the system resolves
// the name to. Some file systems give 0 for every id or serial, so an id alone proves
// nothing: the comparison of two identities lives in the core (file_transfer.h).
struct FileIdentity {
    uint64_t volume = 0;
    uint64_t idHigh = 0;
    uint64_t idLow = 0;
    std::string finalPath;  // empty when the system cannot say
};

struct FileOperations {
    virtual ~FileOperations() = default;
    // Nothing when the path names no file that can be opened.
    virtual std::optional<FileIdentity> identity(const std::string& path) const = 0;
    // Copies the file, replacing a `target` that exists (not a read-only one). The target is
    // replaced only by a complete copy: a failure leaves it as it was.
    virtual bool copyFile(const std::string& source, const std::string& target) = 0;
    // Moves the file, to another volume too, replacing a `target` that exists (not a
    // read-only one). Across volumes the source is removed only once the target is
    // complete: a failure leaves the target as it was, and the source always.
    virtual bool moveFile(const std::string& source, const std::string& target) = 0;
    // Nothing when the attributes cannot be read (no such file, for example).
    virtual std::optional<bool> isReadOnly(const std::string& path) const = 0;
    // Sets or clears the read-only attribute and keeps the others.
    virtual bool setReadOnly(const std::string& path, bool readOnly) = 0;
    // Deletes the file outright, not into the recycle bin.
    virtual bool deleteFile(const std::string& path) = 0;
};

}  // namespace lumvex
