#pragma once
// The steps of copying, moving and deleting the current file that do not ask the user.
#include <string>
#include <string_view>

#include "platform/file_operations.h"
#include "platform/file_system.h"

namespace lumvex {

// Where a file lands in `folder`: under its own name, with one separator between (a drive
// root such as "C:\" already ends in one).
std::string TargetPathIn(std::string_view folder, std::string_view source);

enum class SameFile { No, Yes, Unsure };

// Whether both paths name one existing file. Certain by the volume serial and the full file
// id where both are usable, else by the final paths; Unsure when both files exist and
// neither tells. A path that names no file is never the same.
SameFile CompareFiles(const FileOperations& ops, const FileSystem& fs, const std::string& a, const std::string& b);

// Deletes the file, read-only or not. When the deletion fails after the read-only
// attribute was cleared, the attribute is put back: a failed delete changes nothing.
bool DeleteImageFile(FileOperations& ops, const std::string& path);

}  // namespace lumvex
