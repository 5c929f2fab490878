/*
 * Makes a fresh folder under the system temp folder, named from the prefix, the process id and the
 * tick count. The destructor removes the folder's entries and then the folder itself. Copying is
 * deleted, so only one object removes a given folder.
 */
#pragma once
// A fresh folder under the temp folder for one test, removed with everything in it.
#include <windows.h>

#include <string>

#include "win32/handles.h"

namespace lumvex::win::test {

struct TempDir {
    explicit TempDir(const wchar_t* prefix = L"lumvex-test-") {
        wchar_t base[MAX_PATH];
        GetTempPathW(MAX_PATH, base);
        path = std::wstring(base) + prefix + std::to_wstring(GetCurrentProcessId()) + L"-" +
               std::to_wstring(GetTickCount64());
        CreateDirectoryW(path.c_str(), nullptr);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        WIN32_FIND_DATAW fd;
        if (unique_find h{FindFirstFileW((path + L"\\*").c_str(), &fd)}) {
            do {
                const std::wstring p = path + L"\\" + fd.cFileName;
                SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_NORMAL);  // read-only, hidden fixtures too
                // Clearing the attributes first lets read-only files go too. An entry that cannot
                // be removed as a folder is deleted as a file.
                if (!RemoveDirectoryW(p.c_str())) DeleteFileW(p.c_str());
            } while (FindNextFileW(h.get(), &fd));
        }
        RemoveDirectoryW(path.c_str());
    }
    std::wstring file(const wchar_t* name) const { return path + L"\\" + name; }

    std::wstring path;
};

}  // namespace lumvex::win::test
