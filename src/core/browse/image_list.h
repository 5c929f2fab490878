#pragma once
// The browse list of a folder: its files with one of the image extensions, in the
// order the file system returns them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/viewer_state.h"
#include "core/util/text.h"
#include "platform/file_system.h"

namespace lumvex {

// Every extension between slashes, lower case, so one search tests a whole "/ext/".
inline constexpr std::string_view ImageExtensions =
    "/bmp/dib/rle/gif/jpg/jpeg/jpe/jif/jfif/png/ico/cur/tif/tiff/wmf/emf/webp/avif/svg/";

// True when the text after the last "." of `name` (a path or a bare name) is one of
// `ImageExtensions`, in any letter case.
bool IsImageExtension(std::string_view name);

// A folder as the list keeps it: no trailing "\", except that a drive's root is "C:\"
// ("C:" alone names the drive's current folder, another folder).
std::string FolderPath(std::string folder);

// Appends the image files of `folder` to `list` (which the caller has emptied): Path is
// the folder text, "\" and the name as listed. Sub-folders are skipped; nothing is sorted.
// `folder` itself becomes its FolderPath, so the caller goes on with the folder as the
// entries spell it.
void ListFolderImages(const FileSystem& fs, std::string& folder, std::vector<ImageListEntry>& list);

// The lowest index whose Path equals `path` case-insensitively; -1 when there is none.
int32_t FindInImageList(const std::vector<ImageListEntry>& list, std::string_view path,
                        const SamePathFn& same = PathEquals);
// The same over the viewer's list.
int32_t FindInImageList(const ViewerState& state, std::string_view path, const SamePathFn& same = PathEquals);

}  // namespace lumvex
