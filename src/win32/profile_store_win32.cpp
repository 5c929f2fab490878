#include "win32/profile_store_win32.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "win32/handles.h"
#include "win32/text_conv.h"

namespace lumvex::win {
namespace {
constexpr unsigned char kBom[2] = {0xFF, 0xFE};
constexpr DWORD kMaxConvertedSize = 64u << 20;  // a settings file is tiny; refuse absurd ones
constexpr size_t kMaxValueChars = kMaxConvertedSize / sizeof(wchar_t);

bool WriteAll(HANDLE f, const void* data, DWORD n) {
    DWORD written = 0;
    return WriteFile(f, data, n, &written, nullptr) && written == n;
}
}  // namespace

bool EnsureUnicodeProfile(const std::wstring& path) {
    unique_file f(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f) {
        if (GetLastError() != ERROR_FILE_NOT_FOUND) return false;
        unique_file created(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        return created && WriteAll(created.get(), kBom, 2);
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(f.get(), &size) || size.QuadPart > kMaxConvertedSize) return false;
    std::vector<char> bytes(static_cast<size_t>(size.QuadPart));
    DWORD got = 0;
    if (!bytes.empty() && (!ReadFile(f.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) ||
                           got != bytes.size()))
        return false;
    f.reset();
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == kBom[0] &&
        static_cast<unsigned char>(bytes[1]) == kBom[1])
        return true;

    // A file saved by an editor as UTF-8 says so with its mark; read as the ANSI code page,
    // the mark would become text that hides the first section.
    UINT codePage = CP_ACP;
    size_t skip = 0;
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
        static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF) {
        codePage = CP_UTF8;
        skip = 3;
    }
    std::wstring text;
    if (bytes.size() > skip) {
        const char* from = bytes.data() + skip;
        const int length = static_cast<int>(bytes.size() - skip);
        int n = MultiByteToWideChar(codePage, 0, from, length, nullptr, 0);
        if (n <= 0) return false;
        text.resize(static_cast<size_t>(n));
        MultiByteToWideChar(codePage, 0, from, length, text.data(), n);
    }
    const std::wstring temp = path + L".converting";
    {
        unique_file out(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        bool ok = out && WriteAll(out.get(), kBom, 2) &&
                  WriteAll(out.get(), text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t))) &&
                  FlushFileBuffers(out.get());
        if (!ok) {
            out.reset();
            DeleteFileW(temp.c_str());
            return false;
        }
    }
    if (!MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temp.c_str());
        return false;
    }
    return true;
}

void Win32ProfileStore::prepare(const std::string& path, bool forWrite) const {
    if (prepared_.count(path)) return;
    std::wstring w = Wide(path);
    if (!forWrite && GetFileAttributesW(w.c_str()) == INVALID_FILE_ATTRIBUTES) return;  // nothing to read yet
    if (EnsureUnicodeProfile(w)) prepared_.insert(path);
}

std::optional<std::string> Win32ProfileStore::read(const std::string& path, const std::string& section,
                                                   const std::string& key) const {
    prepare(path, false);
    const std::wstring file = Wide(path), sec = Wide(section), k = Wide(key);
    // A default no value can hold tells a missing key from an empty one.
    static const wchar_t kMissing[] = L"\x01\x02missing\x02\x01";
    std::vector<wchar_t> buf(256);
    for (;;) {
        DWORD n = GetPrivateProfileStringW(sec.c_str(), k.c_str(), kMissing, buf.data(), static_cast<DWORD>(buf.size()),
                                           file.c_str());
        // Grows until the value fits: a value is never cut short of a size no file can hold.
        if (n + 1 < buf.size() || buf.size() >= kMaxValueChars) {
            std::wstring value(buf.data(), n < buf.size() ? n : buf.size() - 1);
            if (value == kMissing) return std::nullopt;
            return Utf8(value);
        }
        buf.resize(std::min(buf.size() * 4, kMaxValueChars));
    }
}

bool Win32ProfileStore::write(const std::string& path, const std::string& section, const std::string& key,
                              const std::string& value) {
    prepare(path, true);
    return WritePrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(), Wide(value).c_str(),
                                      Wide(path).c_str()) != FALSE;
}

bool Win32ProfileStore::remove(const std::string& path, const std::string& section, const std::string& key) {
    prepare(path, true);
    // A missing value text removes the key.
    return WritePrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(), nullptr, Wide(path).c_str()) != FALSE;
}

}  // namespace lumvex::win
