#pragma once
#include "platform/file_system.h"

namespace lumvex::win {

class Win32FileSystem : public FileSystem {
public:
    bool isDirectory(const std::string& path) const override;
    bool isFile(const std::string& path) const override;
    bool createDirectory(const std::string& path) override;
    std::string appDataFolder() const override;
    std::vector<std::byte> readPrefix(const std::string& path, size_t n) const override;
    std::vector<DirEntry> list(const std::string& pattern) const override;
    std::optional<uint64_t> fileSize(const std::string& path) const override;
    std::string absolutePath(const std::string& path) const override;
    std::string programFolder() const override;
};

}  // namespace lumvex::win
