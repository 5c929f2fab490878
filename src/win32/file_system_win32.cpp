/*
 * Answers questions about paths (attributes, sizes, stamps, full and program paths), reads bytes
 * from the start or an offset of a file, lists folders, and writes whole files without ever
 * leaving a half-written target. Every path comes in as UTF-8, is widened for the W functions, and
 * results go back as UTF-8. Writing runs in a fixed order: writeFile creates an exclusive
 * temporary beside the target with TemporaryBeside, writes it in chunks, flushes and closes it,
 * and only then hands it to PutInPlace. LongPathSafe and TemporaryBeside are also used by the file
 * operations for their own copies.
 */
#include "win32/file_system_win32.h"

#include <windows.h>
#include <shlobj.h>

#include <cwchar>

#include "win32/handles.h"
#include "win32/text_conv.h"

namespace lumvex::win {
namespace {
// An empty path counts as missing without asking the system.
DWORD Attributes(const std::string& path) {
    if (path.empty()) return INVALID_FILE_ATTRIBUTES;
    return GetFileAttributesW(Wide(path).c_str());
}
}  // namespace

// GetModuleFileName returns exactly the buffer size when it cuts the name short, so only n below
// the size means the whole path was read.
std::wstring ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        // Doubles the buffer on each retry: 260, then 520, then 1040 characters, until the name
        // fits.
        path.resize(path.size() * 2);  // cut short: a long path needs more room
    }
}

// Keeps everything before the last separator, so "C:\Apps\lv.exe" gives "C:\Apps"; a path without
// one gives empty.
std::wstring ProgramFolder() {
    const std::wstring path = ProgramPath();
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// A path that cannot be read is neither a directory nor a file.
bool Win32FileSystem::isDirectory(const std::string& path) const {
    DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32FileSystem::isFile(const std::string& path) const {
    DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// Creates one level only and fails when the folder already exists or its parent is missing.
bool Win32FileSystem::createDirectory(const std::string& path) {
    return CreateDirectoryW(Wide(path).c_str(), nullptr) != FALSE;
}

// TRUE asks the shell to create the folder when it is missing; the last character is forced to
// zero so the string always ends.
std::string Win32FileSystem::appDataFolder() const {
    wchar_t buf[MAX_PATH + 1] = L"";
    if (!SHGetSpecialFolderPathW(nullptr, buf, CSIDL_APPDATA, TRUE)) return {};
    buf[MAX_PATH] = 0;
    return Utf8(buf);
}

// One ReadFile call, so a file shorter than n gives all its bytes and the vector is cut to what
// was read; n 0 reads nothing.
std::vector<std::byte> Win32FileSystem::readPrefix(const std::string& path, size_t n) const {
    unique_file f(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f) return {};
    std::vector<std::byte> out(n);
    DWORD got = 0;
    if (n && !ReadFile(f.get(), out.data(), static_cast<DWORD>(n), &got, nullptr)) return {};
    out.resize(got);
    return out;
}

// Reads at most 1 GiB per call. The 64-bit offset is split into OVERLAPPED halves, so 0x100000010
// gives OffsetHigh 1 and Offset 0x10. A failed read, including one past the end, gives empty.
std::vector<std::byte> Win32FileSystem::readAt(const std::string& path, uint64_t offset, size_t n) const {
    unique_file f(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f || n == 0) return {};
    std::vector<std::byte> out(std::min<size_t>(n, 1u << 30));
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (!ReadFile(f.get(), out.data(), static_cast<DWORD>(out.size()), &got, &at)) return {};
    out.resize(got);
    return out;
}

// `pattern` is a FindFirstFile pattern such as a folder followed by "\*"; no match gives an empty
// list.
std::vector<DirEntry> Win32FileSystem::list(const std::string& pattern) const {
    std::vector<DirEntry> out;
    WIN32_FIND_DATAW fd{};
    unique_find h(FindFirstFileW(Wide(pattern).c_str(), &fd));
    if (!h) return out;
    do {
        if (wcscmp(fd.cFileName, L".") == 0 || wcscmp(fd.cFileName, L"..") == 0) continue;
        out.push_back({Utf8(fd.cFileName), (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileW(h.get(), &fd));
    return out;
}

// Size from the two 32-bit halves, read without opening the file.
std::optional<uint64_t> Win32FileSystem::fileSize(const std::string& path) const {
    WIN32_FILE_ATTRIBUTE_DATA d{};
    if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &d)) return std::nullopt;
    return (uint64_t{d.nFileSizeHigh} << 32) | d.nFileSizeLow;
}

// Through a handle the stamp also carries the volume serial number and file index; directories
// give no stamp.
std::optional<FileStamp> Win32FileSystem::stamp(const std::string& path) const {
    const std::wstring wide = Wide(path);
    // No access asked for: reads nothing, and opens even a file another program holds
    // locked against reading.
    unique_file f(CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION i{};
    if (f && GetFileInformationByHandle(f.get(), &i)) {
        if (i.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
        return FileStamp{(uint64_t{i.nFileSizeHigh} << 32) | i.nFileSizeLow,
                         (uint64_t{i.ftLastWriteTime.dwHighDateTime} << 32) | i.ftLastWriteTime.dwLowDateTime,
                         i.dwVolumeSerialNumber, (uint64_t{i.nFileIndexHigh} << 32) | i.nFileIndexLow};
    }
    // When the file cannot be opened, the stamp has only size and write time.
    WIN32_FILE_ATTRIBUTE_DATA d{};
    if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &d) || (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return FileStamp{(uint64_t{d.nFileSizeHigh} << 32) | d.nFileSizeLow,
                     (uint64_t{d.ftLastWriteTime.dwHighDateTime} << 32) | d.ftLastWriteTime.dwLowDateTime};
}

std::string Win32FileSystem::programFolder() const { return Utf8(ProgramFolder()); }

// The first call returns the room needed including the terminator and the second the length
// without it. A result that no longer fits, or any failure, returns the path unchanged.
std::string Win32FileSystem::absolutePath(const std::string& path) const {
    std::wstring w = Wide(path);
    DWORD n = GetFullPathNameW(w.c_str(), 0, nullptr, nullptr);
    if (!n) return path;
    std::wstring out(n, L'\0');
    n = GetFullPathNameW(w.c_str(), n, out.data(), nullptr);
    if (!n || n >= out.size()) return path;
    out.resize(n);
    return Utf8(out);
}

// Byte-equal strings match without converting.
bool Win32FileSystem::samePath(std::string_view a, std::string_view b) const {
    if (a == b) return true;
    const std::wstring wa = Wide(a), wb = Wide(b);
    // The comparison the file system itself uses for names: ordinal, case ignored by the
    // system's own upper-case table.
    return CompareStringOrdinal(wa.data(), static_cast<int>(wa.size()), wb.data(), static_cast<int>(wb.size()), TRUE) ==
           CSTR_EQUAL;
}

namespace {
// The attributes SetFileAttributes can set, used to carry the old target's attributes onto the new
// file.
constexpr DWORD kSettableAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                      FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED |
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_OFFLINE;

// `fresh` takes the place of `target`. A file there is replaced keeping its attributes,
// security and streams, and stays under a backup name until the fresh one is in place, so
// whichever step fails it can be put back.
bool PutInPlace(const std::wstring& fresh, const std::wstring& target) {
    // Nothing at the target: a plain rename is enough.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return MoveFileExW(fresh.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    // Windows refuses to replace a read-only file; a rename elsewhere would not, so it is
    // asked here.
    if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) return false;
    // A name is taken only when the lookup fails with file-not-found; a name that exists or cannot
    // be checked is skipped, for up to 100 attempts.
    std::wstring backup;
    for (unsigned attempt = 0; backup.empty(); ++attempt) {
        if (attempt == 100) return false;
        const std::wstring name = TemporaryBeside(target, attempt, L".bak");
        if (GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND)
            backup = name;
    }
    // ReplaceFile moves the old target to the backup name and the fresh file into its place.
    if (ReplaceFileW(target.c_str(), fresh.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        DeleteFileW(backup.c_str());
        // Not every system carries the attributes over.
        const DWORD kept = attributes & kSettableAttributes;
        if ((GetFileAttributesW(target.c_str()) & kSettableAttributes) != kept)
            SetFileAttributesW(target.c_str(), kept ? kept : FILE_ATTRIBUTE_NORMAL);
        return true;
    }
    // The old file is moved back only when the target is gone and the backup is there.
    if (GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES &&
        GetFileAttributesW(backup.c_str()) != INVALID_FILE_ATTRIBUTES)
        MoveFileExW(backup.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    return false;
}
}  // namespace

// The limit is MAX_PATH - 12, that is 248 characters; shorter paths and paths already starting
// with "\\?\" or "\\.\" are returned as given.
std::wstring LongPathSafe(const std::wstring& path) {
    // Short paths stay as they are: the prefix turns off the system's own clean-up of names.
    constexpr size_t kShortEnough = MAX_PATH - 12;  // room for a folder's 8.3 entry, as CreateDirectory wants
    if (path.size() < kShortEnough || path.rfind(L"\\\\?\\", 0) == 0 || path.rfind(L"\\\\.\\", 0) == 0) return path;
    DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0) return path;
    std::wstring full(n, L'\0');
    n = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
    if (n == 0 || n >= full.size()) return path;
    full.resize(n);
    // A UNC path "\\server\share\a" becomes "\\?\UNC\server\share\a"; a drive path "C:\a" becomes
    // "\\?\C:\a"; any other full form stays unchanged.
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') return L"\\\\?\\" + full;
    return path;
}

// The name is "~lv", eight hex digits and `extension`, in the target's folder, or "." when the
// target has no separator. The attempt number changes the mix, so retries within one tick get
// different names.
std::wstring TemporaryBeside(const std::wstring& target, unsigned attempt, const wchar_t* extension) {
    const size_t slash = target.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? std::wstring(L".") : target.substr(0, slash);
    // Short, so that a path near the length limit does not go over it for the temporary.
    const unsigned mix = (GetCurrentProcessId() * 2654435761u) ^ (GetTickCount() + attempt * 40503u);
    wchar_t name[16];
    swprintf(name, 16, L"~lv%08X", mix);
    return folder + L"\\" + name + extension;
}

// CREATE_NEW never opens an existing file; only a name that is taken is retried, and any other
// error ends the write.
bool Win32FileSystem::writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::wstring target = LongPathSafe(Wide(path));
    // A unique name beside the target, so the final rename never crosses a volume.
    std::wstring temp;
    unique_file f;
    for (unsigned attempt = 0; attempt < 100 && !f; ++attempt) {
        temp = TemporaryBeside(target, attempt, L".tmp");
        f.reset(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!f && GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    if (!f) return false;
    bool ok = true;
    size_t done = 0;
    // Chunks of at most 16 MiB keep each size within a DWORD; a short or failed write stops the
    // loop.
    while (ok && done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 24));
        DWORD written = 0;
        ok = WriteFile(f.get(), bytes.data() + done, chunk, &written, nullptr) && written == chunk;
        done += written;
    }
    // Flushed and closed before the swap, so the target is replaced only by data already on disk.
    ok = ok && FlushFileBuffers(f.get());
    f.reset();
    if (ok) ok = PutInPlace(temp, target);
    // After a successful swap the temporary no longer exists; on any failure it is removed.
    if (!ok) DeleteFileW(temp.c_str());
    return ok;
}

}  // namespace lumvex::win
