#pragma once
// A file system in memory with Windows path semantics: backslashes, case-insensitive names.
#include <map>
#include <set>
#include <string>

#include "core/util/text.h"
#include "platform/file_system.h"

namespace lumvex::test {

class MemoryFileSystem : public FileSystem {
public:
    bool isDirectory(const std::string& path) const override { return dirs_.count(FoldCase(path)) != 0; }
    bool isFile(const std::string& path) const override { return files_.count(FoldCase(path)) != 0; }
    bool createDirectory(const std::string& path) override {
        if (failCreate) return false;
        dirs_.insert(FoldCase(path));
        return true;
    }
    std::string appDataFolder() const override { return appData; }

    void addDir(const std::string& path) { dirs_.insert(FoldCase(path)); }
    void addFile(const std::string& path, std::string bytes = {}) { files_[FoldCase(path)] = std::move(bytes); }

    std::string appData = "C:\\Users\\me\\AppData\\Roaming";
    bool failCreate = false;

private:
    std::set<std::string> dirs_;
    std::map<std::string, std::string> files_;
};

}  // namespace lumvex::test
