/*
 * Keeps the File menu's recent files and folders. LoadRecentList and SaveRecentList move the File
 * and Dir keys of section Recent between the settings file and the five-slot arrays in Settings.
 * RecentLists copies those slots into newest-first vectors at Load, changes them on Add, rebuilds
 * the menu captions through Show and copies them back into the slots at Save. Repeats are judged
 * by the platform's samePath. Clear empties both vectors and blanks the keys in the file directly,
 * without waiting for Save.
 */
#include "core/config/recent_lists.h"

#include <algorithm>

#include "core/app/paths.h"
#include "core/texts.h"
#include "core/util/step.h"

namespace lumvex {
namespace {

constexpr const char* kSection = "Recent";

// KeyName(true, 3) is "Dir3" and KeyName(false, 1) is "File1".
std::string KeyName(bool folder, int n) { return (folder ? "Dir" : "File") + std::to_string(n); }

// The slots' paths in order, empty ones and repeats left out.
std::vector<std::string> Compact(const std::array<std::string, 5>& slots, const SamePathFn& same) {
    std::vector<std::string> out;
    for (const std::string& p : slots) {
        if (p.empty()) continue;
        // The first slot wins: with slots {"a", "", "b"} where samePath holds for "a" and "b", the
        // result is {"a"}.
        if (std::none_of(out.begin(), out.end(), [&](const std::string& q) { return same(p, q); })) out.push_back(p);
    }
    return out;
}

}  // namespace

std::string EscapeMnemonics(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        // "A&B" becomes "A&&B"; every ampersand is doubled, including one at the end.
        if (c == '&') out += '&';
    }
    return out;
}

std::string RecentCaption(int position, std::string_view path, bool isFolder, bool fullPath) {
    const std::string text = isFolder || fullPath ? std::string(path) : GetFileNameOfPath(path);
    // Position 2 with file name A&B.jpg and fullPath off gives "&2. A&&B.jpg".
    return "&" + std::to_string(position) + ". " + EscapeMnemonics(text);
}

void AddRecentPath(std::vector<std::string>& list, const std::string& path, const SamePathFn& same) {
    auto found = std::find_if(list.begin(), list.end(), [&](const std::string& p) { return same(p, path); });
    // Erasing before the insert keeps each path once and the spelling just given.
    if (found != list.end()) list.erase(found);
    list.insert(list.begin(), path);
    // A sixth entry pushes out the oldest, the last one.
    if (list.size() > size_t(kRecentCount)) list.resize(kRecentCount);
}

void LoadRecentList(Settings& s, const ProfileStore& ini) {
    // Without a settings file the slots keep what they held.
    if (s.IniPath.empty()) return;
    for (bool folder : {false, true}) {
        std::array<std::string, 5>& slots = folder ? s.RecentDir : s.RecentFile;
        std::vector<std::string> read;
        for (int n = 1; n <= kRecentCount; ++n) {
            std::optional<std::string> v = ini.read(s.IniPath, kSection, KeyName(folder, n));
            // Only non-empty values are kept, and at most five are read, so the copy below fits
            // the five slots.
            if (v && !v->empty()) read.push_back(*v);
        }
        // A missing or empty key in between closes up: File1 and File3 become the first two.
        slots = {};
        std::copy(read.begin(), read.end(), slots.begin());
    }
}

void SaveRecentList(const Settings& s, ProfileStore& ini) {
    if (s.IniPath.empty()) return;
    for (int n = 1; n <= kRecentCount; ++n) {
        for (bool folder : {false, true}) {
            const std::string& p = (folder ? s.RecentDir : s.RecentFile)[static_cast<size_t>(n - 1)];
            // A failed write loses that entry only.
            if (p.empty()) ini.remove(s.IniPath, kSection, KeyName(folder, n));
            else ini.write(s.IniPath, kSection, KeyName(folder, n), p);
        }
    }
}

void RecentLists::Load() {
    // With the lists off, the vectors stay empty and the menus are not built.
    if (!ctx_.settings.ListRecent) return;
    const SamePathFn same = [this](std::string_view a, std::string_view b) { return ctx_.ports.fs.samePath(a, b); };
    files_ = Compact(ctx_.settings.RecentFile, same);
    dirs_ = Compact(ctx_.settings.RecentDir, same);
    Show(false);
    Show(true);
}

void RecentLists::Add(const std::string& path, bool isFolder) {
    if (!ctx_.settings.ListRecent || path.empty()) return;
    const SamePathFn same = [this](std::string_view a, std::string_view b) { return ctx_.ports.fs.samePath(a, b); };
    AddRecentPath(isFolder ? dirs_ : files_, path, same);
    Show(isFolder);
}

void RecentLists::Open(bool folder, int index) {
    const std::vector<std::string>& list = folder ? dirs_ : files_;
    // Indexes outside 1..size are ignored; index 1 is list[0].
    if (index < 1 || index > static_cast<int>(list.size())) return;
    // A copy: the open reorders the list.
    const std::string path = list[static_cast<size_t>(index - 1)];
    const FileSystem& fs = ctx_.ports.fs;
    // The path must still be of its kind: a recent folder that is now a file counts as missing.
    if (folder ? fs.isDirectory(path) : fs.isFile(path)) {
        open_({.path = path, .RestartLoad = !folder});
        return;
    }
    ctx_.ports.dialogs.showMessage(std::string(folder ? text::kRecentFolderMissing : text::kRecentFileMissing),
                                   MessageIcon::Warning);
}

void RecentLists::Save() {
    const ViewerState& st = ctx_.state;
    // The picture on screen goes in first so it is saved as the newest; Add does nothing while the
    // lists are off.
    if (!st.CurrentFile.empty() && st.ImageShown) Add(st.CurrentFile, false);
    Settings& s = ctx_.settings;
    // The slots are cleared first so no entry beyond the lists' length stays from the load.
    s.RecentFile = {};
    s.RecentDir = {};
    std::copy(files_.begin(), files_.end(), s.RecentFile.begin());
    std::copy(dirs_.begin(), dirs_.end(), s.RecentDir.begin());
}

void RecentLists::Clear() {
    const Settings& s = ctx_.settings;
    // Taken before clearing: index 0 counts the files and index 1 the folders, and they tell which
    // keys held entries.
    const size_t counts[2] = {files_.size(), dirs_.size()};
    files_.clear();
    dirs_.clear();
    // Every key is emptied even when a menu or another key fails.
    DebugLog& log = ctx_.ports.log;
    Step(log, "clear recent files: menu", [&] { Show(false); });
    Step(log, "clear recent folders: menu", [&] { Show(true); });
    if (s.IniPath.empty()) return;
    ProfileStore& ini = ctx_.ports.ini;
    for (bool folder : {false, true}) {
        for (int n = 1; n <= kRecentCount; ++n) {
            Step(log, "clear recent lists: key", [&] {
                // The removed entries' keys, and any other that still names a path: nothing
                // of the lists stays behind in the file.
                const std::string key = KeyName(folder, n);
                const std::optional<std::string> held = ini.read(s.IniPath, kSection, key);
                // With two files listed and File4 still naming a path, File1, File2 and File4 are
                // written empty, while File3 and File5 are left as they are when they are already
                // empty or missing.
                if (size_t(n) <= counts[folder] || (held && !held->empty())) ini.write(s.IniPath, kSection, key, "");
            });
        }
    }
}

// Only the file captions depend on ListFullPath; folders always show the full path.
void RecentLists::Recaption() { Show(false); }

void RecentLists::Show(bool folders) {
    const std::vector<std::string>& list = folders ? dirs_ : files_;
    std::vector<std::string> captions;
    for (size_t i = 0; i < list.size(); ++i)
        captions.push_back(RecentCaption(static_cast<int>(i) + 1, list[i], folders, ctx_.settings.ListFullPath));
    // An empty list hands over no captions.
    ctx_.ports.commands.setRecentMenu(folders, captions);
}

}  // namespace lumvex
