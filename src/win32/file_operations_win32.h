#pragma once
// Copy, move, delete and the read-only attribute through the W file functions.
#include "platform/file_operations.h"

namespace lumvex::win {

class Win32FileOperations : public FileOperations {
public:
    std::optional<FileIdentity> identity(const std::string& path) const override;
    bool copyFile(const std::string& source, const std::string& target) override;
    bool moveFile(const std::string& source, const std::string& target) override;
    std::optional<bool> isReadOnly(const std::string& path) const override;
    bool setReadOnly(const std::string& path, bool readOnly) override;
    bool deleteFile(const std::string& path) override;
};

}  // namespace lumvex::win
