#pragma once
#include <string>

#include "platform/file_system.h"

namespace lumvex::win {

// This program's file, and the folder that holds it without a trailing separator; empty
// text when the system cannot say.
std::wstring ProgramPath();
std::wstring ProgramFolder();

// The path as the W file functions take it past MAX_PATH: a long absolute path gets the
// \\?\ form; a short or relative one comes back as it is.
std::wstring LongPathSafe(const std::wstring& path);
// A short name for a temporary file in `target`'s folder; `attempt` varies it when one is
// taken. Only a name: the file is not made.
std::wstring TemporaryBeside(const std::wstring& target, unsigned attempt, const wchar_t* extension);

class Win32FileSystem : public FileSystem {
public:
    bool isDirectory(const std::string& path) const override;
    bool isFile(const std::string& path) const override;
    bool createDirectory(const std::string& path) override;
    std::string appDataFolder() const override;
    std::vector<std::byte> readPrefix(const std::string& path, size_t n) const override;
    std::vector<DirEntry> list(const std::string& pattern) const override;
    std::optional<uint64_t> fileSize(const std::string& path) const override;
    std::optional<FileStamp> stamp(const std::string& path) const override;
    std::string absolutePath(const std::string& path) const override;
    bool samePath(std::string_view a, std::string_view b) const override;
    std::string programFolder() const override;
    bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) override;
    std::vector<std::byte> readAt(const std::string& path, uint64_t offset, size_t n) const override;
};

}  // namespace lumvex::win
