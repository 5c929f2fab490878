/*
 * One map per folded file path holds the values, keyed by the folded section, a newline and the
 * folded key, so case is ignored in all three. write and remove log their arguments as spelled
 * into writes and removes, and failWrites makes both refuse. set arranges a value without logging
 * or checking failWrites.
 */
#pragma once
// An initialisation file in memory: sections and keys compare without regard to case,
// values are kept in write order like the platform's profile routines keep them.
#include <map>
#include <string>
#include <vector>

#include "core/util/text.h"
#include "platform/profile_store.h"

namespace lumvex::test {

class MemoryProfileStore : public ProfileStore {
public:
    struct Write {
        std::string section, key, value;
    };

    std::optional<std::string> read(const std::string& path, const std::string& section,
                                    const std::string& key) const override {
        auto f = files_.find(FoldCase(path));
        if (f == files_.end()) return std::nullopt;
        auto v = f->second.find(FoldCase(section) + "\n" + FoldCase(key));
        if (v == f->second.end()) return std::nullopt;
        // Blanks around the stored value are trimmed on the way out, while write stores the value
        // exactly as given.
        return std::string(TrimBlanks(v->second));
    }
    bool write(const std::string& path, const std::string& section, const std::string& key,
               const std::string& value) override {
        if (failWrites) return false;
        files_[FoldCase(path)][FoldCase(section) + "\n" + FoldCase(key)] = value;
        writes.push_back({section, key, value});
        return true;
    }
    bool remove(const std::string& path, const std::string& section, const std::string& key) override {
        if (failWrites) return false;
        auto f = files_.find(FoldCase(path));
        if (f != files_.end()) f->second.erase(FoldCase(section) + "\n" + FoldCase(key));
        // Logged with an empty value even when the file or key was never there, and the call still
        // reports success.
        removes.push_back({section, key, ""});
        return true;
    }
    void set(const std::string& path, const std::string& section, const std::string& key, const std::string& value) {
        files_[FoldCase(path)][FoldCase(section) + "\n" + FoldCase(key)] = value;
    }
    bool hasFile(const std::string& path) const { return files_.count(FoldCase(path)) != 0; }

    std::vector<Write> writes, removes;
    bool failWrites = false;

private:
    std::map<std::string, std::map<std::string, std::string>> files_;
};

}  // namespace lumvex::test
