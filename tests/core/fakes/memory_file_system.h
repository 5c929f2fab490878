/*
 * Directories are kept as a set and files as a map, both keyed by the folded full path, so every
 * lookup folds its argument first and any spelling of a path reaches the same entry. Each file
 * also holds its name as last spelled, its bytes and a version drawn from one shared counter.
 * Tests build the tree with addFile, addDir, renameFile and removeFile and read it back with
 * bytesOf. failCreate and failWrite make the two writing calls report failure.
 */
#pragma once
// A file system in memory with Windows path semantics: backslashes, case-insensitive names,
// listings in the order a case-insensitive directory returns them.
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "core/util/text.h"
#include "platform/file_system.h"

namespace lumvex::test {

class MemoryFileSystem : public FileSystem {
public:
    bool isDirectory(const std::string& path) const override { return dirs_.count(FoldCase(path)) != 0; }
    bool samePath(std::string_view a, std::string_view b) const override { return PathEquals(a, b); }
    bool isFile(const std::string& path) const override { return files_.count(FoldCase(path)) != 0; }
    bool createDirectory(const std::string& path) override {
        if (failCreate) return false;
        dirs_.insert(FoldCase(path));
        return true;
    }
    std::string appDataFolder() const override { return appData; }
    // Returns at most the first n bytes, e.g. n = 4 on the bytes "JPEG-BYTES" gives "JPEG". A
    // missing file gives an empty vector, as an empty file does, and every call counts in
    // prefixReads.
    std::vector<std::byte> readPrefix(const std::string& path, size_t n) const override {
        ++prefixReads;
        auto f = files_.find(FoldCase(path));
        if (f == files_.end()) return {};
        const std::string& b = f->second.bytes;
        std::vector<std::byte> out(std::min(n, b.size()));
        for (size_t i = 0; i < out.size(); ++i) out[i] = std::byte(static_cast<unsigned char>(b[i]));
        return out;
    }
    // Supports "folder\*" and "folder\*.ext" patterns.
    std::vector<DirEntry> list(const std::string& pattern) const override {
        // The folder is everything before the last backslash and the mask everything after it. A
        // one-character mask such as "*" leaves ext empty, which lists every file.
        std::string folder = pattern.substr(0, pattern.rfind('\\'));
        std::string mask = FoldCase(pattern.substr(pattern.rfind('\\') + 1));
        std::string ext = mask.size() > 1 && mask[0] == '*' ? mask.substr(1) : std::string();
        std::vector<DirEntry> out;
        std::string prefix = FoldCase(folder) + "\\";
        for (auto& [key, f] : files_) {
            // Only keys directly under the folder pass: they start with the folded folder plus a
            // backslash and hold no further backslash. Files in subfolders never show, and neither
            // does anything in dirs_.
            if (key.compare(0, prefix.size(), prefix) != 0 || key.find('\\', prefix.size()) != std::string::npos) continue;
            // The folded tail of the key is compared with the folded extension, so a mask of
            // ".jpg" also lists "A.JPG". "*.*" gives ".*", which lets every file through.
            if (!ext.empty() && ext != ".*" && (key.size() < ext.size() || key.compare(key.size() - ext.size(), ext.size(), ext) != 0))
                continue;
            out.push_back({f.name, false});
        }
        return out;  // std::map keeps folded order, like a case-insensitive directory
    }
    std::optional<uint64_t> fileSize(const std::string& path) const override {
        auto f = files_.find(FoldCase(path));
        if (f == files_.end()) return std::nullopt;
        return f->second.bytes.size();
    }

    std::optional<FileStamp> stamp(const std::string& path) const override {
        auto f = files_.find(FoldCase(path));
        if (f == files_.end()) return std::nullopt;
        // The stamp is built from the size and the file's version, so rewriting a path with bytes
        // of the same length still gives a different stamp.
        return FileStamp{f->second.bytes.size(), f->second.version, 1, f->second.version};
    }

    std::string programFolder() const override { return "C:\\Program Files\\Lumvex"; }
    // Joins without checking the path: "a.jpg" becomes "C:\work\a.jpg".
    std::string absolutePath(const std::string& path) const override { return currentFolder + "\\" + path; }

    bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) override {
        // Succeeds only into a folder already known, e.g. "D:\out\a.jpg" after addDir("D:\out").
        // It goes through addFile, so the file takes a fresh version.
        if (failWrite || !isDirectory(path.substr(0, path.rfind('\\')))) return false;
        addFile(path, std::string(bytes.begin(), bytes.end()));
        return true;
    }
    // The bytes of a file; empty when there is none.
    std::string bytesOf(const std::string& path) const {
        auto f = files_.find(FoldCase(path));
        return f == files_.end() ? std::string() : f->second.bytes;
    }

    void addDir(const std::string& path) { dirs_.insert(FoldCase(path)); }
    // Adds a file (and its folder); `path` keeps its spelling for listings.
    void addFile(const std::string& path, std::string bytes = {}) {
        // Every add, including one over an existing path, takes the next version. Only the
        // immediate parent folder is registered, not the folders above it.
        files_[FoldCase(path)] = {path.substr(path.rfind('\\') + 1), std::move(bytes), ++versions_};
        dirs_.insert(FoldCase(path.substr(0, path.rfind('\\'))));
    }
    void removeFile(const std::string& path) { files_.erase(FoldCase(path)); }
    // `from` takes the name `to`, replacing a file there: the same file under another name.
    void renameFile(const std::string& from, const std::string& to) {
        auto f = files_.find(FoldCase(from));
        if (f == files_.end()) return;
        // The moved entry keeps its bytes and version, and only its name follows `to`, so its
        // stamp still shows the same file.
        File moved = std::move(f->second);
        files_.erase(f);
        moved.name = to.substr(to.rfind('\\') + 1);
        files_[FoldCase(to)] = std::move(moved);
    }
    void removeDir(const std::string& path) { dirs_.erase(FoldCase(path)); }

    std::string appData = "C:\\Users\\me\\AppData\\Roaming";
    std::string currentFolder = "C:\\work";
    bool failCreate = false;
    bool failWrite = false;
    mutable int prefixReads = 0;

private:
    struct File {
        std::string name;
        std::string bytes;
        uint64_t version = 0;  // every file written gets a new one
    };
    uint64_t versions_ = 0;
    std::set<std::string> dirs_;
    std::map<std::string, File> files_;
};

}  // namespace lumvex::test
