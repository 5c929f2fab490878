#pragma once
// The steps of copying, moving and deleting the current file that do not ask the user.
#include <string>
#include <string_view>

#include "platform/file_operations.h"

namespace lumvex {

// Where a file lands in `folder`: under its own name, with one separator between (a drive
// root such as "C:\" already ends in one).
std::string TargetPathIn(std::string_view folder, std::string_view source);

// Whether both paths name one existing file (same volume and file index).
bool IsSameFile(const FileOperations& ops, const std::string& a, const std::string& b);

// Deletes the file, read-only or not. When the deletion fails after the read-only
// attribute was cleared, the attribute is put back: a failed delete changes nothing.
bool DeleteImageFile(FileOperations& ops, const std::string& path);

}  // namespace lumvex
