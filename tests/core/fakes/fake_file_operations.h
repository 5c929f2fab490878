#pragma once
// File operations on a MemoryFileSystem, with the rules Windows applies that the commands
// depend on: a read-only file cannot be deleted or replaced, and two hard links are one
// file. Every call is logged, and each operation can be made to fail.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/util/text.h"
#include "fakes/memory_file_system.h"
#include "platform/file_operations.h"

namespace lumvex::test {

class FakeFileOperations : public FileOperations {
public:
    explicit FakeFileOperations(MemoryFileSystem& fs) : fs_(fs) {}

    std::optional<FileIdentity> identity(const std::string& path) const override {
        if (!fs_.isFile(path) || unidentifiable.count(FoldCase(path))) return std::nullopt;
        std::string key = FoldCase(path);
        const std::string finalPath = noFinalPaths ? std::string() : key;  // a hard link keeps its own
        if (auto a = links_.find(key); a != links_.end()) key = a->second;
        return FileIdentity{7, 0, zeroIds ? 0 : std::hash<std::string>{}(key), finalPath};
    }
    bool copyFile(const std::string& source, const std::string& target) override {
        calls.push_back("copy " + source + " > " + target);
        if (failCopy || !fs_.isFile(source) || !Writable(target)) return false;
        fs_.addFile(target, fs_.bytesOf(source));
        return true;
    }
    bool moveFile(const std::string& source, const std::string& target) override {
        calls.push_back("move " + source + " > " + target);
        if (failMove || !fs_.isFile(source) || !Writable(target)) return false;
        const std::string bytes = fs_.bytesOf(source);
        const bool wasReadOnly = readOnly_.erase(FoldCase(source)) != 0;
        fs_.removeFile(source);
        fs_.addFile(target, bytes);
        if (wasReadOnly) readOnly_.insert(FoldCase(target));
        return true;
    }
    std::optional<bool> isReadOnly(const std::string& path) const override {
        if (!fs_.isFile(path)) return std::nullopt;
        return readOnly_.count(FoldCase(path)) != 0;
    }
    bool setReadOnly(const std::string& path, bool on) override {
        calls.push_back(std::string(on ? "set" : "clear") + " read-only " + path);
        if (failAttributes || !fs_.isFile(path)) return false;
        if (on) readOnly_.insert(FoldCase(path));
        else readOnly_.erase(FoldCase(path));
        return true;
    }
    bool deleteFile(const std::string& path) override {
        calls.push_back("delete " + path);
        if (failDelete || !fs_.isFile(path) || readOnly_.count(FoldCase(path))) return false;
        fs_.removeFile(path);
        return true;
    }

    void markReadOnly(const std::string& path) { readOnly_.insert(FoldCase(path)); }
    // `second` becomes another name of the file `first` names.
    void hardLink(const std::string& first, const std::string& second) {
        fs_.addFile(second, fs_.bytesOf(first));
        links_[FoldCase(second)] = FoldCase(first);
    }

    std::vector<std::string> calls;
    bool failCopy = false, failMove = false, failDelete = false, failAttributes = false;
    // File systems that cannot tell files apart: every id 0, no final path, or paths (folded)
    // whose file cannot be opened to ask.
    bool zeroIds = false, noFinalPaths = false;
    std::set<std::string> unidentifiable;

private:
    bool Writable(const std::string& target) const {
        return fs_.isDirectory(target.substr(0, target.rfind('\\'))) && !readOnly_.count(FoldCase(target)) &&
               !fs_.isDirectory(target);
    }

    MemoryFileSystem& fs_;
    std::set<std::string> readOnly_;
    std::map<std::string, std::string> links_;
};

}  // namespace lumvex::test
