#pragma once
// The registry side of the file associations: the per-user classes, the backup of the
// previous program of every extension, the verbs, App Paths and the registration that lets
// the shell offer the viewer in "Open with" and Default apps.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/registry.h"
#include "platform/shell_registration.h"

namespace lumvex {

// The nine original types (bits 0 to 8), then WEBP (9) and AVIF (10).
inline constexpr int kAssocTypeCount = 11;
inline constexpr int kAssocExtensionCount = 16;
inline constexpr int32_t kAssocAllTypes = (1 << kAssocTypeCount) - 1;

// The extensions in the order they are processed.
inline constexpr std::string_view kAssocExtensions[kAssocExtensionCount] = {
    ".bmp", ".jpg", ".gif", ".png", ".tif", ".wmf", ".emf", ".ico", ".cur", ".dib", ".jpeg", ".jpe", ".jfif", ".tiff",
    ".webp", ".avif"};

// Whether type `bit` has an icon of its own; icons and cursors show themselves.
inline constexpr bool HasTypeIcon(int bit) { return bit >= 0 && bit < kAssocTypeCount && bit != 7 && bit != 8; }

// The type bit of extension `index`.
int GetTypeBit(int index);
// "Lumvex" + the extension: the class the viewer registers for it.
std::string AssocProgId(int index);

// Where everything lives, under the per-user root: the machine-wide classes and App Paths
// need elevation, and the per-user classes take precedence in the merged classes view.
namespace assoc_keys {
inline constexpr std::string_view kClasses = "Software\\Classes\\";
inline constexpr std::string_view kBackupValue = "LumvexBackup";
inline constexpr std::string_view kVerbKey = "LumvexView";
inline constexpr std::string_view kAppPaths = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Lumvex.exe";
inline constexpr std::string_view kOwnKey = "Software\\Lumvex";
inline constexpr std::string_view kCapabilities = "Software\\Lumvex\\Capabilities";
inline constexpr std::string_view kRegisteredApps = "Software\\RegisteredApplications";
}  // namespace assoc_keys

class AssocRegistry {
public:
    // `dataFolder`: where the "FileIcon" folder goes (empty: no icon files, types show themselves).
    AssocRegistry(Registry& reg, FileSystem& fs, ShellRegistration& shell, std::string dataFolder)
        : reg_(reg), fs_(fs), shell_(shell), dataFolder_(std::move(dataFolder)) {}

    // Brings the registry in line with the three settings. Answers the names of the items
    // that could not be changed (refused writes, unreadable previous values), in dialog
    // order, each once; empty when everything went through.
    std::vector<std::string> ApplyAssociations(int32_t mask, bool open, bool view);
    // The extensions, in table order, whose per-user default names the viewer's own class:
    // the ones an uninstall gives back to the programs that had them.
    std::vector<int> ExtensionsToGiveBack() const;
    // Takes the viewer out of the registry before its files go: every extension it holds is
    // deselected as the dialog deselects it (no verbs), then its classes, backups, verbs,
    // registration, own key and App Paths go. Answers the items that could not be changed.
    std::vector<std::string> Unassociate();
    // A selected type whose extension names another class in the per-user classes.
    bool IsAssocLost(int32_t mask) const;
    // The DefaultIcon value of type `bit`, writing its icon file first.
    std::string GetTypeIcon(int bit);
    // Quoted program path and quoted "%1".
    std::string CommandLine() const;

private:
    std::string ClassKey(std::string_view name) const;
    // The class the extension names as the shell sees it: the per-user value, else the
    // machine-wide one; empty when none (or one that is no class name).
    std::string EffectiveProgId(std::string_view ext) const;
    bool NamesOwnClass(int index) const;
    // One extension as the dialog's OK applies it, the verb under its class included.
    bool ApplyExtension(int index, bool selected, bool open, const std::string& icon, const std::string& command);
    static std::vector<std::string> FailedNames(const std::set<int>& types, bool foldersOk, bool registered);
    bool ApplySelected(int index, const std::string& icon, const std::string& command);
    bool ApplyDeselected(int index);
    bool ApplyVerb(const std::string& progId, bool open, const std::string& command);
    bool ApplyFolderVerbs(bool view, const std::string& command);
    // App Paths, the capabilities and the registered application; false when one was refused.
    bool ApplyRegistration(int32_t mask, const std::string& exe);
    bool Owns(const std::string& key, const std::string* name) const;
    RegistryRead Read(const std::string& key, std::string_view name) const;
    bool Write(const std::string& key, std::string_view name, const std::string& value,
               RegistryTextKind kind = RegistryTextKind::Plain);
    bool DeleteValue(const std::string& key, std::string_view name);
    bool DeleteTreeIfThere(const std::string& key);
    bool DeleteValueIfThere(const std::string& key, std::string_view name);

    Registry& reg_;
    FileSystem& fs_;
    ShellRegistration& shell_;
    std::string dataFolder_;
};

}  // namespace lumvex
