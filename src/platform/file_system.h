#pragma once
// What the core needs of a file system. Paths are UTF-8 with backslash separators.
#include <string>

namespace lumvex {

struct FileSystem {
    virtual ~FileSystem() = default;
    virtual bool isDirectory(const std::string& path) const = 0;
    virtual bool isFile(const std::string& path) const = 0;
    virtual bool createDirectory(const std::string& path) = 0;
    // The per-user application-data folder, created when missing; empty when unknown.
    virtual std::string appDataFolder() const = 0;
};

}  // namespace lumvex
