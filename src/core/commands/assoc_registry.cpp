#include "core/commands/assoc_registry.h"

#include <set>

#include "core/texts.h"
#include "core/util/text.h"

namespace lumvex {
namespace {

using namespace assoc_keys;
constexpr RegistryRoot kUser = RegistryRoot::CurrentUser;

bool SameProgId(std::string_view a, std::string_view b) { return FoldCase(a) == FoldCase(b); }

// A class name the viewer may put a verb under: a backslash would reach into another key.
bool IsClassName(std::string_view s) { return !s.empty() && s.find('\\') == std::string_view::npos; }

std::string S(std::string_view v) { return std::string(v); }

}  // namespace

int GetTypeBit(int index) {
    if (index >= 0 && index <= 8) return index;
    if (index == 9) return 0;
    if (index == 13) return 4;
    return 1;  // .jpeg, .jpe, .jfif
}

std::string AssocProgId(int index) { return S(text::kAppName) + S(kAssocExtensions[index]); }

std::string AssocRegistry::ClassKey(std::string_view name) const { return S(kClasses) + S(name); }

std::string AssocRegistry::CommandLine() const { return "\"" + shell_.exePath() + "\" \"%1\""; }

bool AssocRegistry::Write(const std::string& key, std::string_view name, const std::string& value) {
    return reg_.writeString(kUser, key, S(name), value);
}

// Nothing of the viewer's there: nothing to do, and nothing to report when the key is locked.
bool AssocRegistry::DeleteTreeIfThere(const std::string& key) {
    return !reg_.keyExists(kUser, key) || reg_.deleteKey(kUser, key);
}

bool AssocRegistry::DeleteValueIfThere(const std::string& key, std::string_view name) {
    return reg_.readString(kUser, key, S(name)).state == RegistryRead::State::Missing || reg_.deleteValue(kUser, key, S(name));
}

std::string AssocRegistry::EffectiveProgId(std::string_view ext) const {
    RegistryRead r = reg_.readString(kUser, ClassKey(ext), "");
    if (r.state == RegistryRead::State::Missing) r = reg_.readString(RegistryRoot::ClassesRoot, S(ext), "");
    return r.state == RegistryRead::State::Text && IsClassName(r.text) ? r.text : std::string();
}

std::string AssocRegistry::GetTypeIcon(int bit) {
    if (bit < 0 || bit > 6 || dataFolder_.empty()) return "%1";  // icons and cursors show themselves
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
    const RegistryRead before = reg_.readString(kUser, extKey, "");
    // A value that cannot be read could be a real association: taking the extension over
    // would lose it, so the extension is left as it is.
    if (before.state == RegistryRead::State::Unreadable) return false;
    if (before.state == RegistryRead::State::Missing || !SameProgId(before.text, progId)) {
        // The backup says what the per-user key held: no backup value for no value. The
        // extension is taken over only once its backup is in place.
        const bool saved = before.state == RegistryRead::State::Missing
                               ? reg_.deleteValue(kUser, extKey, S(kBackupValue))
                               : Write(extKey, kBackupValue, before.text);
        if (!saved || !Write(extKey, "", progId)) return false;
    }
    const std::string cls = ClassKey(progId);
    const std::string description = S(text::kAppName) + S(text::kAssocTypeTexts[GetTypeBit(index)]);
    bool ok = Write(cls, "", description);
    ok = Write(cls + "\\DefaultIcon", "", icon) && ok;
    ok = Write(cls + "\\shell", "", "Open") && ok;
    ok = Write(cls + "\\shell\\Open", "", S(text::kAssocOpenVerb)) && ok;
    ok = Write(cls + "\\shell\\Open\\command", "", command) && ok;
    // What "Open with" and Default apps offer; the user's own choice there stays theirs.
    ok = Write(extKey + "\\OpenWithProgids", progId, "") && ok;
    ok = Write(S(kCapabilities) + "\\FileAssociations", ext, progId) && ok;
    return ok;
}

bool AssocRegistry::ApplyDeselected(int index) {
    const std::string ext = S(kAssocExtensions[index]);
    const std::string extKey = ClassKey(ext), progId = AssocProgId(index);
    bool ok = true;
    const RegistryRead now = reg_.readString(kUser, extKey, "");
    if (now.state == RegistryRead::State::Text && SameProgId(now.text, progId)) {
        // Back to what the per-user key held; with no readable backup the value goes, so
        // the extension never names a class that is about to be deleted.
        const RegistryRead backup = reg_.readString(kUser, extKey, S(kBackupValue));
        ok = backup.state == RegistryRead::State::Text ? Write(extKey, "", backup.text) : reg_.deleteValue(kUser, extKey, "");
    }
    ok = DeleteTreeIfThere(ClassKey(progId)) && ok;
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

void AssocRegistry::ApplyRegistration(int32_t mask, const std::string& exe) {
    const std::string caps = S(kCapabilities);
    if (mask == 0) {
        DeleteValueIfThere(S(kRegisteredApps), text::kAppName);
        DeleteTreeIfThere(caps);
        return;
    }
    Write(caps, "ApplicationName", S(text::kAppName));
    Write(caps, "ApplicationDescription", S(text::kAssocAppDescription));
    if (!exe.empty()) Write(caps, "ApplicationIcon", exe + ",0");
    Write(S(kRegisteredApps), text::kAppName, caps);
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
        const std::string ext = S(kAssocExtensions[index]);
        const std::string progIdBefore = EffectiveProgId(ext);
        bool ok;
        if (selected) {
            if (icons[bit].empty()) icons[bit] = GetTypeIcon(bit);
            ok = ApplySelected(index, icons[bit], command);
        } else {
            ok = ApplyDeselected(index);
        }
        // The view verb goes under the class the extension names now; taken away, it goes
        // from the class named before a takeover and from the one named after a restore.
        const std::string progIdAfter = EffectiveProgId(ext);
        ok = ApplyVerb(progIdAfter, open, command) && ok;
        if (!open && !SameProgId(progIdBefore, progIdAfter)) ok = ApplyVerb(progIdBefore, false, command) && ok;
        if (!ok) failed.insert(bit);
    }
    const bool foldersOk = ApplyFolderVerbs(view, command);
    if (!exe.empty()) {
        const std::string appPaths = S(kAppPaths);
        Write(appPaths, "", exe);
        Write(appPaths, "Path", exe.substr(0, exe.find_last_of('\\') == std::string::npos ? 0 : exe.find_last_of('\\')));
    }
    ApplyRegistration(mask, exe);
    shell_.notifyAssocChanged();

    std::vector<std::string> names;
    for (int bit : failed) names.push_back(S(text::kAssocTypeNames[bit]));
    if (!foldersOk) names.push_back(S(text::kAssocFolderItem));
    return names;
}

bool AssocRegistry::IsAssocLost(int32_t mask) const {
    // Only the per-user class defaults the viewer writes: the user's own choice in the
    // shell is theirs, and a machine-wide value is not the viewer's to keep.
    for (int index = 0; index < kAssocExtensionCount; ++index) {
        if (!((mask >> GetTypeBit(index)) & 1)) continue;
        const RegistryRead r = reg_.readString(kUser, ClassKey(kAssocExtensions[index]), "");
        if (r.state != RegistryRead::State::Text) continue;
        if (!SameProgId(r.text, AssocProgId(index))) return true;
    }
    return false;
}

}  // namespace lumvex
