#include "core/browse/image_list.h"

#include <algorithm>

#include "core/app/paths.h"
#include "core/util/text.h"

namespace lumvex {

bool IsImageExtension(std::string_view name) {
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return false;
    std::string_view ext = name.substr(dot + 1);
    // A dot in a folder name ("C:.tif/tiff") must not let the separator join two
    // extensions of the list into one match.
    if (ext.find_first_of("\\/") != std::string_view::npos) return false;
    return ImageExtensions.find("/" + FoldCase(ext) + "/") != std::string_view::npos;
}

std::string FolderPath(std::string folder) {
    // "C:\pics\" would otherwise give entries with a doubled separator that never match
    // the same file opened by its plain path.
    while (!folder.empty() && folder.back() == '\\') folder.pop_back();
    if (!folder.empty() && folder.back() == ':') folder += '\\';
    return folder;
}

void ListFolderImages(const FileSystem& fs, std::string& folder, std::vector<ImageListEntry>& list) {
    folder = FolderPath(std::move(folder));
    const std::string base = !folder.empty() && folder.back() == '\\' ? folder : folder + "\\";
    for (const DirEntry& e : fs.list(base + "*.*")) {
        if (e.isDirectory) continue;
        std::string name = TrimAtNull(e.name);
        if (name.empty()) continue;
        std::string full = base + name;
        if (!IsImageExtension(full)) continue;
        list.push_back({std::move(full), nullptr});
    }
}

int32_t FindInImageList(const std::vector<ImageListEntry>& list, std::string_view path, const SamePathFn& same) {
    for (size_t i = 0; i < list.size(); ++i)
        if (same(list[i].Path, path)) return static_cast<int32_t>(i);
    return -1;
}

int32_t FindInImageList(const ViewerState& state, std::string_view path, const SamePathFn& same) {
    return FindInImageList(state.ImageList, path, same);
}

}  // namespace lumvex
