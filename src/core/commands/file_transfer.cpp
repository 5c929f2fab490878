#include "core/commands/file_transfer.h"

#include "core/app/paths.h"

namespace lumvex {

std::string TargetPathIn(std::string_view folder, std::string_view source) {
    std::string target(folder);
    if (target.empty() || target.back() != '\\') target += '\\';
    return target + GetFileNameOfPath(source);
}

namespace {
// An id proves nothing where the file system gives 0 (or the "no id" value of all ones)
// for every file, or no volume serial.
bool IdUsable(const FileIdentity& i) {
    if (i.volume == 0) return false;
    if (i.idHigh == 0) return i.idLow != 0 && i.idLow != ~uint64_t{0};
    return !(i.idHigh == ~uint64_t{0} && i.idLow == ~uint64_t{0});
}
}  // namespace

SameFile CompareFiles(const FileOperations& ops, const FileSystem& fs, const std::string& a, const std::string& b) {
    const std::optional<FileIdentity> ia = ops.identity(a);
    const std::optional<FileIdentity> ib = ops.identity(b);
    if (!ia || !ib) return fs.isFile(a) && fs.isFile(b) ? SameFile::Unsure : SameFile::No;
    if (IdUsable(*ia) && IdUsable(*ib))
        return ia->volume == ib->volume && ia->idHigh == ib->idHigh && ia->idLow == ib->idLow ? SameFile::Yes
                                                                                               : SameFile::No;
    // Names compared the way the file system matches them: a doubt leans to "the same",
    // which never destroys anything.
    if (!ia->finalPath.empty() && !ib->finalPath.empty())
        return fs.samePath(ia->finalPath, ib->finalPath) ? SameFile::Yes : SameFile::No;
    return SameFile::Unsure;
}

bool DeleteImageFile(FileOperations& ops, const std::string& path) {
    const bool clearedReadOnly = ops.isReadOnly(path).value_or(false) && ops.setReadOnly(path, false);
    if (ops.deleteFile(path)) return true;
    if (clearedReadOnly) ops.setReadOnly(path, true);
    return false;
}

}  // namespace lumvex
