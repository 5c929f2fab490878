/*
 * Reads and edits Windows profile files kept as UTF-16LE. Before a file is read or changed,
 * prepare converts it once through EnsureUnicodeProfile, and records the path in prepared_ only
 * when that succeeds. Reads go to the platform profile routines, except inside a batch whose text
 * is already loaded, where FindProfileValue searches that text. write and remove both go through
 * change. It either edits the held text of a batch opened by begin and later stored by commit, or
 * reads, edits and replaces the file at once. ForEachLine is the line scanner behind both
 * EditProfileText and FindProfileValue.
 */
#include "win32/profile_store_win32.h"

#include <windows.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "win32/handles.h"
#include "win32/text_conv.h"

namespace lumvex::win {
namespace {
constexpr unsigned char kBom[2] = {0xFF, 0xFE};
constexpr DWORD kMaxConvertedSize = 64u << 20;  // a settings file is tiny; refuse absurd ones
constexpr size_t kMaxValueChars = kMaxConvertedSize / sizeof(wchar_t);

// True only when every byte went out; a short write counts as failure.
bool WriteAll(HANDLE f, const void* data, DWORD n) {
    DWORD written = 0;
    return WriteFile(f, data, n, &written, nullptr) && written == n;
}

// The whole of an open file, up to the size a settings file can have.
bool ReadAll(HANDLE f, std::vector<char>& bytes) {
    LARGE_INTEGER size{};
    // Larger files fail instead of being read. The cap keeps the size within a DWORD, so the cast
    // in the read is exact.
    if (!GetFileSizeEx(f, &size) || size.QuadPart > kMaxConvertedSize) return false;
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD got = 0;
    return bytes.empty() ||
           (ReadFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) && got == bytes.size());
}

bool StartsWithBom(const std::vector<char>& bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == kBom[0] &&
           static_cast<unsigned char>(bytes[1]) == kBom[1];
}
}  // namespace

bool EnsureUnicodeProfile(const std::wstring& path) {
    unique_file f(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f) {
        // Any other open failure, such as denied access, stops here. CREATE_NEW then fails rather
        // than overwrite a file that appeared since the first open.
        if (GetLastError() != ERROR_FILE_NOT_FOUND) return false;
        unique_file created(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        return created && WriteAll(created.get(), kBom, 2);
    }
    std::vector<char> bytes;
    if (!ReadAll(f.get(), bytes)) return false;
    // The read handle was opened without delete sharing, so it is closed before the later move
    // over this file.
    f.reset();
    if (StartsWithBom(bytes)) return true;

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
        // Flushed before the move so that the renamed file already holds its whole content on
        // disk.
        bool ok = out && WriteAll(out.get(), kBom, 2) &&
                  WriteAll(out.get(), text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t))) &&
                  FlushFileBuffers(out.get());
        if (!ok) {
            // The handle was opened without delete sharing, so it is closed first to let
            // DeleteFileW remove the partial temporary.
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
    // With forWrite false, a missing file is neither created nor recorded, so the next call checks
    // it again; a failed conversion is likewise retried.
    if (!forWrite && GetFileAttributesW(w.c_str()) == INVALID_FILE_ATTRIBUTES) return;  // nothing to read yet
    if (EnsureUnicodeProfile(w)) prepared_.insert(path);
}

std::optional<std::string> Win32ProfileStore::read(const std::string& path, const std::string& section,
                                                   const std::string& key) const {
    // Inside a batch that has loaded its text, reads see its unsaved edits; a batch opened but not
    // yet changed still reads the file.
    if (auto held = held_.find(path); held != held_.end() && held->second.loaded) {
        std::optional<std::wstring> v = FindProfileValue(held->second.text, Wide(section), Wide(key));
        if (!v) return std::nullopt;
        return Utf8(*v);
    }
    prepare(path, false);
    const std::wstring file = Wide(path), sec = Wide(section), k = Wide(key);
    // A default no value can hold tells a missing key from an empty one.
    static const wchar_t kMissing[] = L"\x01\x02missing\x02\x01";
    // Starts at 256 characters and grows fourfold. GetPrivateProfileStringW returns size minus one
    // when it truncates, so n + 1 below the size means the value fit. A 300-character value gives
    // 255 in 256 slots, then 300 in 1024.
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

namespace {
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// A trailing CR goes too, so a line ending in CRLF trims like one ending in LF.
std::wstring_view Trim(std::wstring_view v) {
    while (!v.empty() && IsBlank(v.front())) v.remove_prefix(1);
    while (!v.empty() && (IsBlank(v.back()) || v.back() == L'\r')) v.remove_suffix(1);
    return v;
}

bool SameName(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// One line of a profile's text: [begin, end) without its line break, `next` after it.
struct ProfileLine {
    size_t begin, end, next;
};

// Calls `visit(line, inSection, keyMatches)` for each line until it returns false. As with
// the profile routines, only the first section of the name counts.
template <class Visit>
void ForEachLine(const std::wstring& text, std::wstring_view section, std::wstring_view key, Visit visit) {
    // seen turns true at the first header of the wanted name, and later headers of that name leave
    // inSection false.
    bool inSection = false, seen = false;
    for (size_t at = 0; at < text.size();) {
        size_t nl = text.find(L'\n', at);
        ProfileLine line{at, nl == std::wstring::npos ? text.size() : nl, nl == std::wstring::npos ? text.size() : nl + 1};
        if (line.end > line.begin && text[line.end - 1] == L'\r') --line.end;
        std::wstring_view body = Trim(std::wstring_view(text).substr(line.begin, line.end - line.begin));
        bool keyMatches = false;
        if (!body.empty() && body.front() == L'[') {
            std::wstring_view name = body.substr(1);
            // The name runs to the first ']' or, lacking one, to the line's end: "[ View ]" gives
            // View.
            name = Trim(name.substr(0, name.find(L']')));
            inSection = !seen && SameName(name, section);
            seen = seen || inSection;
        } else if (inSection && !body.empty()) {
            keyMatches = SameName(Trim(body.substr(0, body.find(L'='))), key);
        }
        if (!visit(line, inSection, keyMatches)) return;
        at = line.next;
    }
}
}  // namespace

// Edits in one pass that stops at the first matching key, so a duplicate later in the section is
// neither changed nor removed.
void EditProfileText(std::wstring& text, const std::wstring& section, const std::wstring& key,
                     const std::wstring* value) {
    size_t insertAt = std::wstring::npos;  // after the section's last line that is not blank
    bool done = false;
    ForEachLine(text, section, key, [&](const ProfileLine& line, bool inSection, bool keyMatches) {
        if (keyMatches) {
            // The key keeps its spelling; blanks around it go.
            std::wstring_view body(text.data() + line.begin, line.end - line.begin);
            // line.end excludes the line break, so the line's own CR LF is kept.
            if (value) text.replace(line.begin, line.end - line.begin, std::wstring(Trim(body.substr(0, body.find(L'=')))) + L"=" + *value);
            else text.erase(line.begin, line.next - line.begin);
            done = true;
            return false;
        }
        // Blank lines are skipped, so a new key goes before the empty lines that part sections. In
        // the lines "[A]", "x=1", "", "[B]", it lands after x=1.
        if (inSection && Trim(std::wstring_view(text).substr(line.begin, line.end - line.begin)).size())
            insertAt = line.next;
        return true;
    });
    if (done || !value) return;
    const std::wstring entry = key + L"=" + *value;
    // open means the last line has no break. One is added first so the entry starts its own line,
    // which at insertAt matters only when insertAt is the text's end.
    const bool open = !text.empty() && text.back() != L'\n';
    if (insertAt != std::wstring::npos) {
        text.insert(insertAt, (insertAt == text.size() && open ? L"\r\n" : L"") + entry + L"\r\n");
    } else {
        text += (open ? L"\r\n[" : L"[") + section + L"]\r\n" + entry + L"\r\n";
    }
}

std::optional<std::wstring> FindProfileValue(const std::wstring& text, const std::wstring& section,
                                             const std::wstring& key) {
    std::optional<std::wstring> found;
    ForEachLine(text, section, key, [&](const ProfileLine& line, bool, bool keyMatches) {
        if (!keyMatches) return true;
        std::wstring_view body(text.data() + line.begin, line.end - line.begin);
        size_t eq = body.find(L'=');
        // A matching line without '=' gives an empty value, not nullopt. One enclosing pair of
        // double quotes comes off after trimming, so blanks inside the quotes stay.
        std::wstring_view v = eq == std::wstring_view::npos ? std::wstring_view() : Trim(body.substr(eq + 1));
        if (v.size() >= 2 && v.front() == L'"' && v.back() == L'"') v = v.substr(1, v.size() - 2);
        found = std::wstring(v);
        return false;
    });
    return found;
}

bool ReadUnicodeProfile(const std::wstring& path, std::wstring& text) {
    text.clear();
    unique_file f(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f) return GetLastError() == ERROR_FILE_NOT_FOUND;
    std::vector<char> bytes;
    if (!ReadAll(f.get(), bytes)) return false;
    if (bytes.empty()) return true;
    if (!StartsWithBom(bytes)) return false;
    // An odd trailing byte is dropped: a 7-byte file gives (7 - 2) / 2 = 2 characters.
    text.resize((bytes.size() - 2) / sizeof(wchar_t));
    std::copy_n(bytes.data() + 2, text.size() * sizeof(wchar_t), reinterpret_cast<char*>(text.data()));
    return true;
}

bool ReplaceUnicodeProfile(const std::wstring& path, const std::wstring& text) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        SetLastError(ERROR_ACCESS_DENIED);  // the user's mark holds, as it does for the profile routines
        return false;
    }
    // Beside the file, so that the move is a rename on one drive; named per process, so two
    // viewers saving at once never write into each other's temporary.
    const std::wstring temp = path + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    bool ok;
    {
        unique_file out(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!out) return false;
        ok = WriteAll(out.get(), kBom, 2) &&
             WriteAll(out.get(), text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t))) &&
             FlushFileBuffers(out.get());
    }
    ok = ok && MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) {
        // The failing call's error is kept across DeleteFileW so the caller sees the cause.
        const DWORD error = GetLastError();
        DeleteFileW(temp.c_str());
        SetLastError(error);
    }
    return ok;
}

bool Win32ProfileStore::change(const std::string& path, const std::string& section, const std::string& key,
                               const std::wstring* value) {
    prepare(path, false);  // an ANSI file becomes UTF-16 first; a new one is made by the replace
    const std::wstring file = Wide(path);
    auto held = held_.find(path);
    if (held != held_.end()) {
        Held& h = held->second;
        // The first change of a batch loads the file and keeps a copy as original, against which
        // commit tells whether anything changed. A failed read is remembered: edits still apply to
        // the held text, but each change returns false and commit stores nothing.
        if (!h.loaded) {
            h.failed = !ReadUnicodeProfile(file, h.text);
            h.original = h.text;
            h.loaded = true;
        }
        EditProfileText(h.text, Wide(section), Wide(key), value);
        return !h.failed;
    }
    std::wstring text;
    if (!ReadUnicodeProfile(file, text)) return false;
    const std::wstring before = text;
    EditProfileText(text, Wide(section), Wide(key), value);
    // Unchanged text over an existing file writes nothing, so removing an absent key succeeds even
    // on a read-only file. Over an absent file the replace still creates it, holding only the mark
    // when the text is empty.
    return (text == before && GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES) ||
           ReplaceUnicodeProfile(file, text);
}

bool Win32ProfileStore::write(const std::string& path, const std::string& section, const std::string& key,
                              const std::string& value) {
    const std::wstring v = Wide(value);
    return change(path, section, key, &v);
}

bool Win32ProfileStore::remove(const std::string& path, const std::string& section, const std::string& key) {
    return change(path, section, key, nullptr);
}

// try_emplace leaves a batch already open for the path as it is; the file is loaded only by the
// first change.
void Win32ProfileStore::begin(const std::string& path) { held_.try_emplace(path); }

bool Win32ProfileStore::commit(const std::string& path) {
    auto held = held_.find(path);
    if (held == held_.end()) return true;
    // The batch is taken out before writing, so a failed commit drops its edits and a later change
    // goes to the file directly.
    const Held h = std::move(held->second);
    held_.erase(held);
    if (!h.loaded) return true;
    if (h.failed) return false;
    // Unchanged: nothing to write, also where the folder has become read-only since.
    if (h.text == h.original && GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    return ReplaceUnicodeProfile(Wide(path), h.text);
}

}  // namespace lumvex::win
