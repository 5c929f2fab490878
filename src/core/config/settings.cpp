#include "core/config/settings.h"

#include "core/config/recent_lists.h"

#include "core/util/text.h"

namespace lumvex {
namespace {

enum class Kind { Flag, Int };

struct Key {
    const char* section;
    const char* key;
    Kind kind;
    int32_t def;
    int32_t lo, hi;  // values outside become `fallback`
    int32_t fallback;
    bool Settings::*flag;
    int32_t Settings::*number;
    // Set for a key that holds only the bits of `number` from this one on, as many as `hi`
    // spans; the other bits belong to other keys.
    int bitShift = -1;
};

constexpr int32_t kAny = 0;
// Read and written in this order; sections and keys are the file's external names.
const Key kKeys[] = {
    {"Set", "AlwaysOnTop", Kind::Flag, 0, kAny, kAny, 0, &Settings::AlwaysOnTop, nullptr},
    {"Set", "ZoomType", Kind::Int, 0, 0, 1, 0, nullptr, &Settings::ZoomType},
    {"Set", "AutoSize", Kind::Flag, 0, kAny, kAny, 0, &Settings::AutoSize, nullptr},
    {"Set", "PlayGIF", Kind::Flag, 1, kAny, kAny, 0, &Settings::PlayGIF, nullptr},
    {"Set", "Browse", Kind::Int, 0, 0, 1, 0, nullptr, &Settings::Browse},
    {"Set", "BackColor", Kind::Int, 0, 0, 2, 0, nullptr, &Settings::BackColor},
    {"Set", "ListRecent", Kind::Flag, 1, kAny, kAny, 0, &Settings::ListRecent, nullptr},
    {"Set", "ListFullPath", Kind::Flag, 1, kAny, kAny, 0, &Settings::ListFullPath, nullptr},
    {"Set", "SaveSize", Kind::Flag, 1, kAny, kAny, 0, &Settings::SaveSize, nullptr},
    {"Set", "FreeMove", Kind::Flag, 1, kAny, kAny, 0, &Settings::FreeMove, nullptr},
    {"Slide", "PlayInterval", Kind::Int, 5, 5, 360000, 5, nullptr, &Settings::PlayInterval},
    {"Slide", "RandomPlay", Kind::Flag, 0, kAny, kAny, 0, &Settings::RandomPlay, nullptr},
    {"Slide", "AutoHideMouse", Kind::Flag, 1, kAny, kAny, 0, &Settings::AutoHideMouse, nullptr},
    {"Slide", "AutoFullScr", Kind::Flag, 1, kAny, kAny, 0, &Settings::AutoFullScr, nullptr},
    // The nine original types keep their bits in AssocMask as an older Lumvex reads it; the
    // types added since keep theirs under a key that build does not know and leaves alone.
    {"Assoc", "AssocMask", Kind::Int, 0, 0, 511, 0, nullptr, &Settings::AssocMask, 0},
    {"Assoc", "AssocMaskEx", Kind::Int, 0, 0, 3, 0, nullptr, &Settings::AssocMask, 9},
    {"Assoc", "AssocOpen", Kind::Flag, 0, kAny, kAny, 0, &Settings::AssocOpen, nullptr},
    {"Assoc", "AssocView", Kind::Flag, 0, kAny, kAny, 0, &Settings::AssocView, nullptr},
    {"Assoc", "CheckAssoc", Kind::Flag, 0, kAny, kAny, 0, &Settings::CheckAssoc, nullptr},
};

struct WndKey {
    const char* key;
    int32_t WndRecord::*field;
};
constexpr WndKey kWndKeys[] = {
    {"Max", &WndRecord::Max}, {"Left", &WndRecord::Left}, {"Top", &WndRecord::Top},
    {"Width", &WndRecord::Width}, {"Height", &WndRecord::Height},
};


void WriteInt(ProfileStore& ini, const std::string& path, const char* section, const char* key, int32_t v) {
    ini.write(path, section, key, std::to_string(v));  // a failure shows at the commit
}

}  // namespace

int32_t ReadProfileInt(const ProfileStore& ini, const std::string& path, const char* section, const char* key,
                       int32_t def) {
    std::optional<std::string> text = ini.read(path, section, key);
    if (!text || TrimBlanks(*text).empty()) return def;
    return ParseLeadingInt(*text);
}

std::string GetDataFolder(FileSystem& fs) {
    std::string base = fs.appDataFolder();
    if (base.empty()) return {};
    if (base.back() == '\\') base.pop_back();
    std::string folder = base + "\\" + kAppTitle;
    if (!fs.isDirectory(folder)) fs.createDirectory(folder);  // not created: reads give defaults, writes are lost
    return folder;
}

std::string GetSettingsFolder(FileSystem& fs) {
    const std::string program = fs.programFolder();
    if (!program.empty() && fs.isFile(program + "\\portable")) return program;
    return GetDataFolder(fs);
}

void LoadSettings(Settings& s, FileSystem& fs, ProfileStore& ini) {
    if (std::string folder = GetSettingsFolder(fs); !folder.empty()) s.IniPath = folder + "\\Set.ini";
    const std::string& path = s.IniPath;
    for (const Key& k : kKeys) {
        int32_t v = path.empty() ? k.def : ReadProfileInt(ini, path, k.section, k.key, k.def);
        if (k.flag) {
            s.*k.flag = v != 0;
        } else if (k.bitShift >= 0) {
            if (v < k.lo || v > k.hi) v = k.fallback;
            s.*k.number = (s.*k.number & ~(k.hi << k.bitShift)) | (v << k.bitShift);
        } else {
            s.*k.number = v;
        }
    }
    if (s.SaveSize) {
        for (const WndKey& k : kWndKeys)
            s.Wnd.*k.field = path.empty() ? 0 : ReadProfileInt(ini, path, "Wnd", k.key, 0);
    }
    s.Installed = !path.empty() && ReadProfileInt(ini, path, "Install", "Installed", 0) != 0;
    if (!s.Installed && !path.empty()) ini.write(path, "Install", "Installed", "1");
    for (const Key& k : kKeys)
        if (k.number && k.bitShift < 0 && (s.*k.number < k.lo || s.*k.number > k.hi)) s.*k.number = k.fallback;
    if (s.ListRecent) LoadRecentList(s, ini);
}

void SaveSettings(const Settings& s, ProfileStore& ini) {
    const std::string& path = s.IniPath;
    if (path.empty()) return;
    // All or nothing: a drive that fills up half-way must not leave half a file.
    ini.begin(path);
    for (const Key& k : kKeys) {
        const int32_t v = k.flag ? int32_t(s.*k.flag) : k.bitShift >= 0 ? (s.*k.number >> k.bitShift) & k.hi : s.*k.number;
        WriteInt(ini, path, k.section, k.key, v);
    }
    if (s.SaveSize) {
        if (s.Wnd.Max == 0) {
            // Left, Top, Width, Height, then Max.
            for (size_t i = 1; i < std::size(kWndKeys); ++i)
                WriteInt(ini, path, "Wnd", kWndKeys[i].key, s.Wnd.*kWndKeys[i].field);
            WriteInt(ini, path, "Wnd", "Max", s.Wnd.Max);
        } else if (s.Wnd.Max != -1) {
            WriteInt(ini, path, "Wnd", "Max", s.Wnd.Max);
        }
    }
    if (s.ListRecent) SaveRecentList(s, ini);
    ini.commit(path);
}

}  // namespace lumvex
