#include "core/commands/file_transfer.h"

#include "core/app/paths.h"

namespace lumvex {

std::string TargetPathIn(std::string_view folder, std::string_view source) {
    std::string target(folder);
    if (target.empty() || target.back() != '\\') target += '\\';
    return target + GetFileNameOfPath(source);
}

bool IsSameFile(const FileOperations& ops, const std::string& a, const std::string& b) {
    const std::optional<FileIdentity> ia = ops.identity(a);
    if (!ia) return false;
    const std::optional<FileIdentity> ib = ops.identity(b);
    return ib && *ia == *ib;
}

bool DeleteImageFile(FileOperations& ops, const std::string& path) {
    const bool clearedReadOnly = ops.isReadOnly(path).value_or(false) && ops.setReadOnly(path, false);
    if (ops.deleteFile(path)) return true;
    if (clearedReadOnly) ops.setReadOnly(path, true);
    return false;
}

}  // namespace lumvex
