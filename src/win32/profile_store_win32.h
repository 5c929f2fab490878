#pragma once
// Set.ini through the platform's profile routines, kept as UTF-16 so that paths in any
// script survive: a new file starts with the UTF-16LE mark, and an existing ANSI file is
// converted once (through a temporary file, so a failure leaves it as it was).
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

private:
    void prepare(const std::string& path, bool forWrite) const;
    mutable std::set<std::string> prepared_;
};

}  // namespace lumvex::win
