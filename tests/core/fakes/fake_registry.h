#pragma once
// A registry in memory: keys and value names matched without regard to case, values kept
// as typed text with their type, and keys that refuse writes. Like Windows, it takes a key
// path or a value name only up to a NUL in it; a value's text is stored whole, NULs included.
#include <map>
#include <set>
#include <string>

#include "core/util/text.h"
#include "platform/registry.h"

namespace lumvex::test {

class FakeRegistry : public Registry {
public:
    RegistryRead readString(RegistryRoot root, const std::string& key, const std::string& name) const override {
        auto k = keys_.find(Key(root, key));
        if (k == keys_.end()) return {};
        auto v = k->second.find(Name(name));
        if (v == k->second.end()) return {};
        RegistryRead r = v->second;
        if (!uncutReads) r.text = Cut(r.text);
        return r;
    }
    bool writeString(RegistryRoot root, const std::string& key, const std::string& name, const std::string& value,
                     RegistryTextKind kind = RegistryTextKind::Plain) override {
        if (denied(root, key)) return false;
        ++writes;
        CreatePath(root, Cut(key));
        keys_[Key(root, key)][Name(name)] = {RegistryRead::State::Text, value, kind};
        return true;
    }
    bool deleteValue(RegistryRoot root, const std::string& key, const std::string& name) override {
        auto k = keys_.find(Key(root, key));
        if (k == keys_.end() || !k->second.count(Name(name))) return true;
        if (denied(root, key)) return false;
        k->second.erase(Name(name));
        return true;
    }
    bool deleteKey(RegistryRoot root, const std::string& key) override {
        if (Cut(key).empty() || denied(root, key)) return false;
        const std::string base = Key(root, key);
        for (const std::string& d : denied_)
            if (d.rfind(base + "\\", 0) == 0) return false;  // a locked key inside stops the deletion
        for (auto it = keys_.begin(); it != keys_.end();)
            it = it->first == base || it->first.rfind(base + "\\", 0) == 0 ? keys_.erase(it) : std::next(it);
        return true;
    }
    bool keyExists(RegistryRoot root, const std::string& key) const override { return keys_.count(Key(root, key)) != 0; }

    // A value that is there but not a string (a DWORD, say).
    void putUnreadable(RegistryRoot root, const std::string& key, const std::string& name) {
        CreatePath(root, key);
        keys_[Key(root, key)][Name(name)] = {RegistryRead::State::Unreadable, {}};
    }
    // Writes and deletions under `key` (and below it) are refused.
    void deny(RegistryRoot root, const std::string& key) { denied_.insert(Key(root, key)); }
    bool denied(RegistryRoot root, const std::string& key) const {
        const std::string k = Key(root, key);
        for (const std::string& d : denied_)
            if (k == d || k.rfind(d + "\\", 0) == 0) return true;
        return false;
    }
    // Everything, for comparing a whole state before and after.
    std::map<std::string, std::map<std::string, RegistryRead>> snapshot() const { return keys_; }

    int writes = 0;
    // Reads give the text whole, past a NUL: a reader that does not cut, to show that the
    // code under test does not rest on the cut alone.
    bool uncutReads = false;

private:
    static std::string Cut(const std::string& s) { return s.substr(0, s.find('\0')); }
    static std::string Name(const std::string& name) { return FoldCase(Cut(name)); }
    static std::string Key(RegistryRoot root, const std::string& key) {
        return std::to_string(static_cast<int>(root)) + "\\" + FoldCase(Cut(key));
    }
    void CreatePath(RegistryRoot root, const std::string& key) {
        for (size_t at = key.find('\\'); at != std::string::npos; at = key.find('\\', at + 1))
            keys_[Key(root, key.substr(0, at))];
        keys_[Key(root, key)];
    }

    std::map<std::string, std::map<std::string, RegistryRead>> keys_;
    std::set<std::string> denied_;
};

}  // namespace lumvex::test

namespace lumvex {
// Beside the type, so that comparisons of whole snapshots find it.
inline bool operator==(const RegistryRead& a, const RegistryRead& b) {
    return a.state == b.state && a.text == b.text && a.kind == b.kind;
}
}  // namespace lumvex
