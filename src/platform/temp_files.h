#pragma once
// The few file operations the GIF control needs to turn embedded GIF bytes back into a file
// it can load, and to remove that file again. Paths are UTF-8 with backslash separators.
#include <cstddef>
#include <span>
#include <string>

namespace lumvex {

struct TempFiles {
    virtual ~TempFiles() = default;
    // The folder of the program itself, with or without a trailing backslash.
    virtual std::string appFolder() const = 0;
    virtual bool exists(const std::string& path) const = 0;
    // Creates or replaces the file with exactly `bytes`; false when it could not be written whole.
    virtual bool writeFile(const std::string& path, std::span<const std::byte> bytes) = 0;
    virtual bool deleteFile(const std::string& path) = 0;
};

}  // namespace lumvex
