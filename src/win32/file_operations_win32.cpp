#include "win32/file_operations_win32.h"

#include <windows.h>

#include "win32/handles.h"
#include "win32/text_conv.h"

namespace lumvex::win {

std::optional<FileIdentity> Win32FileOperations::identity(const std::string& path) const {
    // No access rights asked: only the file's information is read, whoever holds it open.
    unique_file f{CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)};
    if (!f) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(f.get(), &info)) return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber, (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

bool Win32FileOperations::copyFile(const std::string& source, const std::string& target) {
    return CopyFileW(Wide(source).c_str(), Wide(target).c_str(), FALSE) != FALSE;
}

bool Win32FileOperations::moveFile(const std::string& source, const std::string& target) {
    return MoveFileExW(Wide(source).c_str(), Wide(target).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED) !=
           FALSE;
}

std::optional<bool> Win32FileOperations::isReadOnly(const std::string& path) const {
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    return (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool Win32FileOperations::setReadOnly(const std::string& path, bool readOnly) {
    const std::wstring wide = Wide(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    DWORD wanted = readOnly ? attributes | FILE_ATTRIBUTE_READONLY : attributes & ~DWORD{FILE_ATTRIBUTE_READONLY};
    if (wanted == 0) wanted = FILE_ATTRIBUTE_NORMAL;
    return SetFileAttributesW(wide.c_str(), wanted) != FALSE;
}

bool Win32FileOperations::deleteFile(const std::string& path) { return DeleteFileW(Wide(path).c_str()) != FALSE; }

}  // namespace lumvex::win
