#include "core/commands/assoc_registry.h"

#include <algorithm>
#include <set>

#include "core/texts.h"
#include "core/util/text.h"

namespace lumvex {
namespace {

using namespace assoc_keys;
constexpr RegistryRoot kUser = RegistryRoot::CurrentUser;

bool SameProgId(std::string_view a, std::string_view b) { return FoldCase(a) == FoldCase(b); }

// A class name the viewer may put a verb under: a backslash would reach into another key,
// and an empty name is no class.
bool IsClassName(std::string_view s) { return !s.empty() && s.find_first_of(std::string_view("\\\0", 2)) == s.npos; }

std::string S(std::string_view v) { return std::string(v); }

// A string as Windows reads it: up to its first NUL.
RegistryRead CutAtNul(RegistryRead r) {
    r.text.resize(std::min(r.text.size(), r.text.find('\0')));
    return r;
}

// `key` is `base` or lies below it (both folded).
bool Within(std::string_view key, std::string_view base) {
    return key.substr(0, base.size()) == base && (key.size() == base.size() || key[base.size()] == '\\');
}

}  // namespace

int GetTypeBit(int index) {
    if (index >= 0 && index <= 8) return index;
    if (index == 9) return 0;
    if (index == 13) return 4;
    if (index == 14) return 9;   // .webp
    if (index == 15) return 10;  // .avif
    return 1;  // .jpeg, .jpe, .jfif
}

std::string AssocProgId(int index) { return S(text::kAppName) + S(kAssocExtensions[index]); }

std::string AssocRegistry::ClassKey(std::string_view name) const { return S(kClasses) + S(name); }

std::string AssocRegistry::CommandLine() const { return "\"" + shell_.exePath() + "\" \"%1\""; }

// Every change goes through here: whatever a read value says, nothing but the viewer's own
// keys and values is written or deleted. `name` is null for a whole key.
bool AssocRegistry::Owns(const std::string& key, const std::string* name) const {
    if (key.find('\0') != key.npos || (name && name->find('\0') != name->npos)) return false;
    const std::string k = FoldCase(key);
    const std::string n = name ? FoldCase(*name) : std::string();
    const std::string classes = FoldCase(kClasses);
    for (int index = 0; index < kAssocExtensionCount; ++index) {
        const std::string ext = FoldCase(kAssocExtensions[index]), progId = FoldCase(AssocProgId(index));
        if (Within(k, classes + progId)) return true;
        if (k == classes + ext) return name && (n.empty() || n == FoldCase(kBackupValue));
        if (k == classes + ext + "\\openwithprogids") return name && n == progId;
    }
    if (k.rfind(classes, 0) == 0) {
        // A verb of the viewer's under any one class, Directory and Drive among them.
        const std::string rest = k.substr(classes.size());
        const size_t slash = rest.find('\\');
        return slash != 0 && slash != rest.npos && Within(rest.substr(slash), "\\shell\\" + FoldCase(kVerbKey));
    }
    if (k == FoldCase(kAppPaths)) return !name || n.empty() || n == "path";
    if (Within(k, FoldCase(kOwnKey))) return true;
    if (k == FoldCase(kRegisteredApps)) return name && n == FoldCase(text::kAppName);
    return false;
}

RegistryRead AssocRegistry::Read(const std::string& key, std::string_view name) const {
    return CutAtNul(reg_.readString(kUser, key, S(name)));
}

bool AssocRegistry::Write(const std::string& key, std::string_view name, const std::string& value,
                          RegistryTextKind kind) {
    const std::string n = S(name);
    return Owns(key, &n) && reg_.writeString(kUser, key, n, value, kind);
}

bool AssocRegistry::DeleteValue(const std::string& key, std::string_view name) {
    const std::string n = S(name);
    return Owns(key, &n) && reg_.deleteValue(kUser, key, n);
}

// Nothing of the viewer's there: nothing to do, and nothing to report when the key is locked.
bool AssocRegistry::DeleteTreeIfThere(const std::string& key) {
    return Owns(key, nullptr) && (!reg_.keyExists(kUser, key) || reg_.deleteKey(kUser, key));
}

bool AssocRegistry::DeleteValueIfThere(const std::string& key, std::string_view name) {
    return Read(key, name).state == RegistryRead::State::Missing || DeleteValue(key, name);
}

std::string AssocRegistry::EffectiveProgId(std::string_view ext) const {
    RegistryRead r = Read(ClassKey(ext), "");
    if (r.state == RegistryRead::State::Missing) r = CutAtNul(reg_.readString(RegistryRoot::ClassesRoot, S(ext), ""));
    return r.state == RegistryRead::State::Text && IsClassName(r.text) ? r.text : std::string();
}

std::string AssocRegistry::GetTypeIcon(int bit) {
    if (!HasTypeIcon(bit) || dataFolder_.empty()) return "%1";  // icons and cursors show themselves
    const std::string folder = dataFolder_ + "\\FileIcon";
    if (!fs_.isDirectory(folder)) fs_.createDirectory(folder);
    const std::string path = folder + "\\" + std::to_string(bit) + ".ico";
    const std::vector<std::uint8_t> bytes = shell_.typeIconBytes(bit);
    if (!bytes.empty()) fs_.writeFile(path, bytes);
    return fs_.isFile(path) ? path : "%1";
}

bool AssocRegistry::ApplySelected(int index, const std::string& icon, const std::string& command) {
    const std::string ext = S(kAssocExtensions[index]);
    const std::string extKey = ClassKey(ext), progId = AssocProgId(index);
    const RegistryRead before = Read(extKey, "");
    // A value that cannot be read could be a real association: taking the extension over
    // would lose it, so the extension is left as it is.
    if (before.state == RegistryRead::State::Unreadable) return false;
    // The class whole first: an extension is never pointed at a missing or half-written one.
    const std::string cls = ClassKey(progId);
    const std::string description = S(text::kAppName) + S(text::kAssocTypeTexts[GetTypeBit(index)]);
    bool ok = Write(cls, "", description);
    ok = Write(cls + "\\DefaultIcon", "", icon) && ok;
    ok = Write(cls + "\\shell", "", "Open") && ok;
    ok = Write(cls + "\\shell\\Open", "", S(text::kAssocOpenVerb)) && ok;
    ok = Write(cls + "\\shell\\Open\\command", "", command) && ok;
    if (!ok) return false;
    if (before.state == RegistryRead::State::Missing || !SameProgId(before.text, progId)) {
        // The backup says what the per-user key held, in its own type: no backup value for
        // no value. The extension is taken over only once its backup is in place.
        const bool saved = before.state == RegistryRead::State::Missing
                               ? DeleteValue(extKey, kBackupValue)
                               : Write(extKey, kBackupValue, before.text, before.kind);
        if (!saved || !Write(extKey, "", progId)) return false;
    }
    // What "Open with" and Default apps offer; the user's own choice there stays theirs.
    ok = Write(extKey + "\\OpenWithProgids", progId, "");
    ok = Write(S(kCapabilities) + "\\FileAssociations", ext, progId) && ok;
    return ok;
}

bool AssocRegistry::ApplyDeselected(int index) {
    const std::string ext = S(kAssocExtensions[index]);
    const std::string extKey = ClassKey(ext), progId = AssocProgId(index);
    const RegistryRead now = Read(extKey, "");
    if (now.state == RegistryRead::State::Text && SameProgId(now.text, progId)) {
        // Back to what the per-user key held; with no readable backup the value goes. Only
        // then may the class go: the extension must never name a deleted class.
        const RegistryRead backup = Read(extKey, kBackupValue);
        const bool restored = backup.state == RegistryRead::State::Text ? Write(extKey, "", backup.text, backup.kind)
                                                                        : DeleteValue(extKey, "");
        if (!restored) return false;
    }
    bool ok = DeleteTreeIfThere(ClassKey(progId));
    ok = DeleteValueIfThere(extKey + "\\OpenWithProgids", progId) && ok;
    ok = DeleteValueIfThere(S(kCapabilities) + "\\FileAssociations", ext) && ok;
    return ok;
}

bool AssocRegistry::ApplyVerb(const std::string& progId, bool open, const std::string& command) {
    if (progId.empty()) return true;  // no class, no verb
    const std::string verb = ClassKey(progId) + "\\shell\\" + S(kVerbKey);
    if (!open) return DeleteTreeIfThere(verb);
    const bool ok = Write(verb, "", S(text::kAssocFileVerb));
    return Write(verb + "\\command", "", command) && ok;
}

bool AssocRegistry::ApplyFolderVerbs(bool view, const std::string& command) {
    bool ok = true;
    for (const char* target : {"Directory", "Drive"}) {
        const std::string verb = ClassKey(target) + "\\shell\\" + S(kVerbKey);
        if (view) {
            ok = Write(verb, "", S(text::kAssocFolderVerb)) && ok;
            ok = Write(verb + "\\command", "", command) && ok;
        } else {
            ok = DeleteTreeIfThere(verb) && ok;
        }
    }
    return ok;
}

bool AssocRegistry::ApplyRegistration(int32_t mask, const std::string& exe) {
    const std::string caps = S(kCapabilities);
    bool ok = true;
    if (!exe.empty()) {
        const size_t slash = exe.find_last_of('\\');
        ok = Write(S(kAppPaths), "", exe);
        ok = Write(S(kAppPaths), "Path", exe.substr(0, slash == std::string::npos ? 0 : slash)) && ok;
    }
    if (mask == 0) {
        ok = DeleteValueIfThere(S(kRegisteredApps), text::kAppName) && ok;
        return DeleteTreeIfThere(caps) && ok;
    }
    ok = Write(caps, "ApplicationName", S(text::kAppName)) && ok;
    ok = Write(caps, "ApplicationDescription", S(text::kAssocAppDescription)) && ok;
    if (!exe.empty()) ok = Write(caps, "ApplicationIcon", exe + ",0") && ok;
    return Write(S(kRegisteredApps), text::kAppName, caps) && ok;
}

bool AssocRegistry::ApplyExtension(int index, bool selected, bool open, const std::string& icon,
                                   const std::string& command) {
    const std::string ext = S(kAssocExtensions[index]);
    const std::string progIdBefore = EffectiveProgId(ext);
    bool ok = selected ? ApplySelected(index, icon, command) : ApplyDeselected(index);
    // The view verb goes under the class the extension names now; taken away, it goes
    // from the class named before a takeover and from the one named after a restore.
    const std::string progIdAfter = EffectiveProgId(ext);
    ok = ApplyVerb(progIdAfter, open, command) && ok;
    if (!open && !SameProgId(progIdBefore, progIdAfter)) ok = ApplyVerb(progIdBefore, false, command) && ok;
    return ok;
}

std::vector<std::string> AssocRegistry::ApplyAssociations(int32_t mask, bool open, bool view) {
    mask &= kAssocAllTypes;
    const std::string exe = shell_.exePath();
    const std::string command = CommandLine();
    std::set<int> failed;
    std::string icons[kAssocTypeCount];
    for (int index = 0; index < kAssocExtensionCount; ++index) {
        const int bit = GetTypeBit(index);
        const bool selected = (mask >> bit) & 1;
        if (selected && icons[bit].empty()) icons[bit] = GetTypeIcon(bit);
        if (!ApplyExtension(index, selected, open, selected ? icons[bit] : std::string(), command)) failed.insert(bit);
    }
    const bool foldersOk = ApplyFolderVerbs(view, command);
    const bool registered = ApplyRegistration(mask, exe);
    shell_.notifyAssocChanged();
    return FailedNames(failed, foldersOk, registered);
}

std::vector<std::string> AssocRegistry::FailedNames(const std::set<int>& types, bool foldersOk, bool registered) {
    std::vector<std::string> names;
    for (int bit : types) names.push_back(S(text::kAssocTypeNames[bit]));
    if (!foldersOk) names.push_back(S(text::kAssocFolderItem));
    if (!registered) names.push_back(S(text::kAssocRegistrationItem));
    return names;
}

bool AssocRegistry::NamesOwnClass(int index) const {
    const RegistryRead r = Read(ClassKey(kAssocExtensions[index]), "");
    return r.state == RegistryRead::State::Text && SameProgId(r.text, AssocProgId(index));
}

std::vector<int> AssocRegistry::ExtensionsToGiveBack() const {
    std::vector<int> indices;
    for (int index = 0; index < kAssocExtensionCount; ++index)
        if (NamesOwnClass(index)) indices.push_back(index);
    return indices;
}

std::vector<std::string> AssocRegistry::Unassociate() {
    const std::string command = CommandLine();
    std::set<int> failed;
    const std::vector<int> giveBack = ExtensionsToGiveBack();
    for (int index : giveBack)
        if (!ApplyExtension(index, false, false, {}, command)) failed.insert(GetTypeBit(index));
    for (int index = 0; index < kAssocExtensionCount; ++index) {
        // The other types hold no extension of the viewer's, but may hold its class, its
        // "Open with" entry or its verb under the class their extension names.
        const bool given = std::find(giveBack.begin(), giveBack.end(), index) != giveBack.end();
        bool ok = given || ApplyExtension(index, false, false, {}, command);
        // The backup is kept as long as the extension still names the viewer: it is the
        // only record of what to give back.
        if (!NamesOwnClass(index)) ok = DeleteValueIfThere(ClassKey(kAssocExtensions[index]), kBackupValue) && ok;
        if (!ok) failed.insert(GetTypeBit(index));
    }
    const bool foldersOk = ApplyFolderVerbs(false, command);
    bool registered = DeleteValueIfThere(S(kRegisteredApps), text::kAppName);
    registered = DeleteTreeIfThere(S(kOwnKey)) && registered;  // the capabilities with it
    // Last: every deselect above rewrites it.
    registered = DeleteTreeIfThere(S(kAppPaths)) && registered;
    shell_.notifyAssocChanged();
    return FailedNames(failed, foldersOk, registered);
}

bool AssocRegistry::IsAssocLost(int32_t mask) const {
    // Only the per-user class defaults the viewer writes: the user's own choice in the
    // shell is theirs, and a machine-wide value is not the viewer's to keep.
    for (int index = 0; index < kAssocExtensionCount; ++index) {
        if (!((mask >> GetTypeBit(index)) & 1)) continue;
        const RegistryRead r = Read(ClassKey(kAssocExtensions[index]), "");
        if (r.state != RegistryRead::State::Text || r.text.empty()) continue;  // no class named
        if (!SameProgId(r.text, AssocProgId(index))) return true;
    }
    return false;
}

}  // namespace lumvex
