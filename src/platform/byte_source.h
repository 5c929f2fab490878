#pragma once
// Read-only access to a file's bytes by position. The GIF reader keeps a loaded file open
// and reads each frame's bytes again whenever the frame is drawn, so a file is a handle
// that lives until it is destroyed, not a one-shot read.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace lumvex {

// One open file. Destroying it closes the file.
struct ByteFile {
    virtual ~ByteFile() = default;
    // Size in bytes at the time the file was opened.
    virtual uint64_t size() const = 0;
    // Fills all of `dst` with the bytes that start at `offset`; false when that cannot be
    // done completely (a range past the end, a read error). `dst` may be partly written then.
    virtual bool read(uint64_t offset, std::span<std::byte> dst) = 0;
};

struct ByteSource {
    virtual ~ByteSource() = default;
    // Opens `path` for reading while letting others read, rename and delete it (the shown
    // file must stay deletable). nullptr unless the path names a normal file: missing
    // paths, folders, hidden and system files are not opened.
    virtual std::unique_ptr<ByteFile> open(const std::string& path) = 0;
};

}  // namespace lumvex
