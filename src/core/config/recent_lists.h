#pragma once
// The recent files and folders of the File menu, kept in the settings file.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/context.h"
#include "core/browse/open_request.h"
#include "core/config/settings.h"
#include "core/util/text.h"
#include "platform/profile_store.h"

namespace lumvex {

inline constexpr int kRecentCount = 5;

// "&" doubled, so that a name like "A&B.jpg" shows as it is rather than with a mnemonic.
std::string EscapeMnemonics(std::string_view text);
// The caption of recent item `position` (1..5): "&n. " + the full path for a folder or
// when `fullPath` is on, otherwise the file name.
std::string RecentCaption(int position, std::string_view path, bool isFolder, bool fullPath);

// A list of paths, newest first, at most five, each path once (compared by `same`).
// Adding a listed path moves it to the top and takes its new letter case.
void AddRecentPath(std::vector<std::string>& list, const std::string& path, const SamePathFn& same);

// Section "Recent" of the settings file: File1..5 and Dir1..5. Read into the slots with
// gaps closed (File1 and File3 fill slots 0 and 1); written slot by slot, an empty slot
// removing its key.
void LoadRecentList(Settings& s, const ProfileStore& ini);
void SaveRecentList(const Settings& s, ProfileStore& ini);

class RecentLists {
public:
    // How a chosen item is opened: the coordinator hands it the open pipeline, which itself
    // adds to these lists.
    using OpenFn = std::function<bool(OpenRequest)>;
    RecentLists(ViewerContext& ctx, OpenFn open) : ctx_(ctx), open_(std::move(open)) {}

    // The menus built from the settings at start (while the lists are on).
    void Load();
    // A path shown by an open joins its list (while the lists are on).
    void Add(const std::string& path, bool isFolder);
    // An item of the menu chosen (`index` 1 is the newest).
    void Open(bool folder, int index);
    // The menus copied back into the settings at exit, the file on screen the newest.
    void Save();
    // The lists switched off: both menus emptied and their keys blanked in the file at once.
    void Clear();
    // The file items captioned again for the current ListFullPath.
    void Recaption();

    const std::vector<std::string>& files() const { return files_; }
    const std::vector<std::string>& folders() const { return dirs_; }

private:
    void Show(bool folders);

    ViewerContext& ctx_;
    OpenFn open_;
    std::vector<std::string> files_, dirs_;  // the menu items' paths, newest first
};

}  // namespace lumvex
