#pragma once
// Set.ini, kept as UTF-16 so that paths in any script survive: a new file starts with the
// UTF-16LE mark, and an existing ANSI file is converted once. Values are read through the
// platform's profile routines; every change is made to the whole text in memory, written to
// a temporary file beside it and moved over it only when complete, so a failure (a full or
// read-only drive) always leaves the old file as it was.
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/profile_store.h"

namespace lumvex::win {

// Makes `path` a UTF-16LE profile file. Missing: created holding only the byte-order mark.
// ANSI: converted line for line from the ANSI code page. Already UTF-16: untouched.
// False when the file could not be created or converted (an ANSI file then stays as it was).
bool EnsureUnicodeProfile(const std::wstring& path);

class Win32ProfileStore : public ProfileStore {
public:
    std::optional<std::string> read(const std::string& path, const std::string& section,
                                    const std::string& key) const override;
    bool write(const std::string& path, const std::string& section, const std::string& key,
               const std::string& value) override;
    bool remove(const std::string& path, const std::string& section, const std::string& key) override;
    void begin(const std::string& path) override;
    bool commit(const std::string& path) override;

private:
    void prepare(const std::string& path, bool forWrite) const;
    // Sets (value given) or removes a key in the held text of `path`, or in the file at once.
    bool change(const std::string& path, const std::string& section, const std::string& key, const std::wstring* value);
    mutable std::set<std::string> prepared_;
    struct Held {
        bool loaded = false;  // `text` holds the file as it was plus the changes so far
        bool failed = false;  // the file could not be read: the commit stores nothing
        std::wstring text, original;
    };
    std::map<std::string, Held> held_;
};

// The text of a UTF-16LE profile file after its mark; an absent file is empty. False when it
// exists but cannot be read or is not UTF-16.
bool ReadUnicodeProfile(const std::wstring& path, std::wstring& text);
// Writes `text` with the mark to a new temporary file in the file's folder and moves it over
// `path`. A read-only file is refused. On any failure the temporary is removed and `path` is
// as it was.
bool ReplaceUnicodeProfile(const std::wstring& path, const std::wstring& text);
// In a profile's text: sets `key` of `section` to `*value` (adding either as needed), or
// removes the key when `value` is null. Names compare without case, blanks around them ignored.
void EditProfileText(std::wstring& text, const std::wstring& section, const std::wstring& key,
                     const std::wstring* value);
// The value of `key` in `section` of a profile's text, as the profile routines give it.
std::optional<std::wstring> FindProfileValue(const std::wstring& text, const std::wstring& section,
                                             const std::wstring& key);

}  // namespace lumvex::win
