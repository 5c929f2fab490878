#include "win32/gif_io_win32.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "win32/handles.h"
#include "win32/ole_picture.h"
#include "win32/text_conv.h"

namespace lumvex::win {
namespace {

class Win32ByteFile : public ByteFile {
public:
    Win32ByteFile(unique_file file, uint64_t size) : file_(std::move(file)), size_(size) {}

    uint64_t size() const override { return size_; }

    bool read(uint64_t offset, std::span<std::byte> dst) override {
        if (offset > size_ || dst.size() > size_ - offset) return false;
        // The parser walks a GIF in many small reads, one per block: serve those from a
        // window of the file, since every ReadFile is costly under Wine.
        if (dst.size() <= kWindow / 4) {
            if (offset < windowStart_ || offset + dst.size() > windowStart_ + windowFill_) {
                const size_t fill = static_cast<size_t>(std::min<uint64_t>(kWindow, size_ - offset));
                window_.resize(kWindow);
                if (!readAt(offset, std::span<std::byte>(window_.data(), fill))) {
                    windowFill_ = 0;
                    return false;
                }
                windowStart_ = offset;
                windowFill_ = fill;
            }
            std::copy_n(window_.data() + (offset - windowStart_), dst.size(), dst.data());
            return true;
        }
        return readAt(offset, dst);
    }

private:
    static constexpr size_t kWindow = 64 * 1024;

    bool readAt(uint64_t offset, std::span<std::byte> dst) {
        while (!dst.empty()) {
            // Positioned reads: no shared file pointer to keep in step with the parser.
            OVERLAPPED at{};
            at.Offset = static_cast<DWORD>(offset);
            at.OffsetHigh = static_cast<DWORD>(offset >> 32);
            const DWORD want = static_cast<DWORD>(std::min<size_t>(dst.size(), 1u << 30));
            DWORD got = 0;
            if (!ReadFile(file_.get(), dst.data(), want, &got, &at) || got == 0) return false;
            dst = dst.subspan(got);
            offset += got;
        }
        return true;
    }

    unique_file file_;
    uint64_t size_;
    std::vector<std::byte> window_;
    uint64_t windowStart_ = 0;
    size_t windowFill_ = 0;
};

}  // namespace

std::unique_ptr<ByteFile> Win32ByteSource::open(const std::string& path) {
    if (path.empty()) return nullptr;
    const std::wstring wide = Wide(path);
    // Only what a folder listing of normal files would show: hidden and system files are
    // left alone like folders.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                       FILE_ATTRIBUTE_DEVICE)))
        return nullptr;
    // No FILE_SHARE_WRITE: the frames are read again at every draw, so the bytes must not
    // change under us; deleting and renaming the shown file stay possible.
    unique_file file(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr));
    if (!file) return nullptr;
    // A name such as CON or a pipe passes the attribute check; only disk files are GIFs.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) return nullptr;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) return nullptr;
    return std::make_unique<Win32ByteFile>(std::move(file), static_cast<uint64_t>(size.QuadPart));
}

PicturePtr OlePictureDecoder::pictureFromBytes(std::span<const std::byte> bytes) {
    if (bytes.size() < 2) return nullptr;
    return PictureFromMemory(bytes.data(), bytes.size());
}

}  // namespace lumvex::win
