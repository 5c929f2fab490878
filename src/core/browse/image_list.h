#pragma once
// The browse list of a folder: its files with one of the sixteen image extensions, in the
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
    "/bmp/dib/rle/gif/jpg/jpeg/jpe/jif/jfif/png/ico/cur/tif/tiff/wmf/emf/";

// True when the text after the last "." of `name` (a path or a bare name) is one of
// `ImageExtensions`, in any letter case.
bool IsImageExtension(std::string_view name);

// Appends the image files of `folder` to `list` (which the caller has emptied): Path is
// the folder text, "\" and the name as listed. Sub-folders are skipped; nothing is sorted.
// A trailing "\" is cut from `folder` itself (a drive root "C:\" becomes "C:"), so the
// caller goes on with the text that prefixes every entry.
void ListFolderImages(const FileSystem& fs, std::string& folder, std::vector<ImageListEntry>& list);

// The lowest index whose Path equals `path` case-insensitively; -1 when there is none.
int32_t FindInImageList(const std::vector<ImageListEntry>& list, std::string_view path,
                        const SamePathFn& same = PathEquals);
// The same over the first `ImageCount` entries of the viewer's list.
int32_t FindInImageList(const ViewerState& state, std::string_view path, const SamePathFn& same = PathEquals);

}  // namespace lumvex
