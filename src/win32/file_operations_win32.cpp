#include "win32/file_operations_win32.h"

#include <windows.h>

#include <cstring>

#include "core/commands/file_transfer.h"
#include "win32/file_system_win32.h"
#include "win32/handles.h"
#include "win32/text_conv.h"

namespace lumvex::win {
namespace {

std::wstring SafePath(const std::string& path) { return LongPathSafe(Wide(path)); }

// Windows refuses to replace a read-only file or a folder; some file systems would let a
// rename do it, so it is asked first.
bool Replaceable(const std::wstring& target) {
    const DWORD a = GetFileAttributesW(target.c_str());
    return a == INVALID_FILE_ATTRIBUTES || !(a & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
}

// A copy carries the source's read-only mark: cleared, or the temporary would stay.
void RemoveTemporary(const std::wstring& path) {
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path.c_str());
}

std::string FinalPath(HANDLE f) {
    std::wstring path(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD n = GetFinalPathNameByHandleW(f, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            return Utf8(path);
        }
        path.resize(n + 1);  // cut short: n is the room it needs
    }
    return {};
}

}  // namespace

std::optional<FileIdentity> Win32FileOperations::identity(const std::string& path) const {
    // No access rights asked: only the file's information is read, whoever holds it open.
    unique_file f{CreateFileW(SafePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)};
    if (!f) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(f.get(), &info)) return std::nullopt;
    FileIdentity id{info.dwVolumeSerialNumber, 0, (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow,
                    FinalPath(f.get())};
    // The full id where the system has it: 128-bit ids (ReFS) do not fit the index.
    FILE_ID_INFO full{};
    if (GetFileInformationByHandleEx(f.get(), FileIdInfo, &full, sizeof full)) {
        static_assert(sizeof full.FileId.Identifier == 2 * sizeof(uint64_t));
        id.volume = full.VolumeSerialNumber;
        std::memcpy(&id.idLow, full.FileId.Identifier, sizeof id.idLow);
        std::memcpy(&id.idHigh, full.FileId.Identifier + sizeof id.idLow, sizeof id.idHigh);
    }
    return id;
}

bool Win32FileOperations::copyFile(const std::string& source, const std::string& target) {
    const std::wstring from = SafePath(source), to = SafePath(target);
    if (!Replaceable(to)) return false;
    // Copied whole beside the target first: a copy that fails part-way (a full disk, a lost
    // network drive) leaves the old target as it was.
    std::wstring temp;
    for (unsigned attempt = 0;; ++attempt) {
        if (attempt == 100) return false;
        temp = TemporaryBeside(to, attempt, L".tmp");
        if (CopyFileW(from.c_str(), temp.c_str(), TRUE)) break;
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;  // another's name: not ours
        RemoveTemporary(temp);
        return false;
    }
    if (MoveFileExW(temp.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    RemoveTemporary(temp);
    return false;
}

bool Win32FileOperations::moveFile(const std::string& source, const std::string& target) {
    const std::wstring from = SafePath(source), to = SafePath(target);
    if (!Replaceable(to)) return false;
    // On one volume a rename, which replaces the target whole or not at all.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    if (GetLastError() != ERROR_NOT_SAME_DEVICE) return false;
    // Across volumes the source goes only once the target is a complete copy.
    return copyFile(source, target) && DeleteImageFile(*this, source);
}

std::optional<bool> Win32FileOperations::isReadOnly(const std::string& path) const {
    const DWORD attributes = GetFileAttributesW(SafePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    return (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool Win32FileOperations::setReadOnly(const std::string& path, bool readOnly) {
    const std::wstring wide = SafePath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    DWORD wanted = readOnly ? attributes | FILE_ATTRIBUTE_READONLY : attributes & ~DWORD{FILE_ATTRIBUTE_READONLY};
    if (wanted == 0) wanted = FILE_ATTRIBUTE_NORMAL;
    return SetFileAttributesW(wide.c_str(), wanted) != FALSE;
}

bool Win32FileOperations::deleteFile(const std::string& path) {
    const std::wstring p = SafePath(path);
    // Wine removes the file when its handle closes and says nothing when that fails (a
    // read-only drive): only a name that is gone is a deleted file.
    return DeleteFileW(p.c_str()) && GetFileAttributesW(p.c_str()) == INVALID_FILE_ATTRIBUTES;
}

}  // namespace lumvex::win
