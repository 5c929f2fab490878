#pragma once
// What the core needs of a file system. Paths are UTF-8 with backslash separators.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumvex {

struct DirEntry {
    std::string name;  // file name only, as the file system spells it
    bool isDirectory = false;
};

// What tells one version of a file from another: a file rewritten, replaced, or renamed
// over by another gives a different stamp.
struct FileStamp {
    uint64_t size = 0;
    uint64_t modified = 0;  // the last write, in the file system's own units
    uint64_t volume = 0;    // with `identity`, the file's own number; 0 when unknown
    uint64_t identity = 0;
    bool operator==(const FileStamp&) const = default;
};

struct FileSystem {
    virtual ~FileSystem() = default;
    virtual bool isDirectory(const std::string& path) const = 0;
    virtual bool isFile(const std::string& path) const = 0;
    virtual bool createDirectory(const std::string& path) = 0;
    // The per-user application-data folder, created when missing; empty when unknown.
    virtual std::string appDataFolder() const = 0;
    // Up to `n` bytes from the start of the file; fewer when it is shorter, none when unreadable.
    virtual std::vector<std::byte> readPrefix(const std::string& path, size_t n) const = 0;
    // Entries matching a search pattern such as "C:\pics\*.jpg", in the file system's order
    // ("." and ".." excluded).
    virtual std::vector<DirEntry> list(const std::string& pattern) const = 0;
    virtual std::optional<uint64_t> fileSize(const std::string& path) const = 0;
    // The file's stamp; none when there is no such file. The fallback knows only the size.
    virtual std::optional<FileStamp> stamp(const std::string& path) const {
        const std::optional<uint64_t> size = fileSize(path);
        if (!size) return std::nullopt;
        return FileStamp{*size};
    }
    // The folder the program's own file lies in.
    virtual std::string programFolder() const = 0;
    // Whether two paths name the same file as the file system matches names (case ignored
    // its own way).
    virtual bool samePath(std::string_view a, std::string_view b) const = 0;
    // A relative path made absolute against the current folder; unchanged when it fails.
    virtual std::string absolutePath(const std::string& path) const = 0;
    // Writes the whole file through a temporary file in the same folder that replaces
    // `path` only once every byte is written: a failure leaves an existing file as it was.
    virtual bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) = 0;
    // Up to `n` bytes from `offset` on; fewer at the end of the file, none past it or when
    // unreadable. The fallback reads the prefix that ends there.
    virtual std::vector<std::byte> readAt(const std::string& path, uint64_t offset, size_t n) const {
        if (n == 0 || offset > SIZE_MAX - n) return {};
        std::vector<std::byte> head = readPrefix(path, static_cast<size_t>(offset) + n);
        if (head.size() <= offset) return {};
        head.erase(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(offset));
        return head;
    }
};

}  // namespace lumvex
