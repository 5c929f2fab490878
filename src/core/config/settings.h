#pragma once
// The user's options and their mapping onto "Set.ini".
#include <array>
#include <cstdint>
#include <string>

#include "platform/file_system.h"
#include "platform/profile_store.h"

namespace lumvex {

inline constexpr const char* kAppTitle = "Lumvex";

struct WndRecord {
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    int32_t Max = 0;  // 0 normal, 2 maximised, -1 nothing to save
};

struct Settings {
    bool AlwaysOnTop = false;
    int32_t ZoomType = 0;
    bool AutoSize = false;
    bool PlayGIF = false;
    int32_t BackColor = 0;
    int32_t Browse = 0;
    bool SaveSize = false;
    int32_t PlayInterval = 0;
    bool RandomPlay = false;
    bool AutoHideMouse = false;
    bool AutoFullScr = false;
    bool FreeMove = false;
    bool ListRecent = false;
    bool ListFullPath = false;
    std::array<std::string, 5> RecentFile;
    std::array<std::string, 5> RecentDir;
    int32_t AssocMask = 0;
    bool AssocOpen = false;
    bool AssocView = false;
    bool CheckAssoc = false;
    bool Installed = false;
    WndRecord Wnd;
    std::string IniPath;
};

// The per-user data folder (application data + "\Lumvex"), created on demand; no trailing
// backslash. Empty when the platform knows no application-data folder.
std::string GetDataFolder(FileSystem& fs);
// The folder of Set.ini: the program's own folder when a file named "portable" lies there
// (a copy run from a stick keeps its settings with it and leaves the user's profile alone),
// else the data folder. Only that marker switches: a stray Set.ini beside the program does not.
std::string GetSettingsFolder(FileSystem& fs);

// Fills `s` from the file (defaults for what is missing, then the range checks) and, on
// the first start, writes Installed=1 at once while `s.Installed` stays false; the recent
// lists last, while ListRecent is on.
void LoadSettings(Settings& s, FileSystem& fs, ProfileStore& ini);

// Writes every key by the rules: the window record only while SaveSize is on and by the
// rule of its Max field; the recent lists last, while ListRecent is on.
void SaveSettings(const Settings& s, ProfileStore& ini);

// Integer value as stored: the leading decimal number, `def` when the key is missing or blank.
int32_t ReadProfileInt(const ProfileStore& ini, const std::string& path, const char* section, const char* key,
                       int32_t def);

}  // namespace lumvex
