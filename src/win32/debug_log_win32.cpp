/*
 * Sends each line to the debugger and appends it, with a local time stamp, to a file in a folder
 * asked for once. All of this runs under a mutex, so lines from different threads do not
 * interleave. Any exception inside is swallowed, and that line is lost.
 */
#include "win32/debug_log_win32.h"

#include <cstdio>

#include "win32/handles.h"
#include "win32/text_conv.h"

namespace lumvex::win {

void Win32DebugLog::write(std::string_view line) noexcept {
    try {
        std::lock_guard lock(m_);
        OutputDebugStringW((L"Lumvex: " + Wide(line) + L"\n").c_str());
        // The path is worked out on the first line only. An empty folder caches an empty path, so
        // folder_ is never asked again and later lines go to the debugger alone.
        if (!path_) {
            const std::string folder = folder_ ? folder_() : std::string();
            path_ = folder.empty() ? std::wstring() : Wide(folder) + L"\\debug.log";
        }
        if (path_->empty()) return;
        unique_file file(CreateFileW(path_->c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        LARGE_INTEGER size{};
        // At 64 * 1024 = 65536 bytes or more, the file is recreated empty before this line is
        // written. If that reopen fails, the line is lost.
        if (file && GetFileSizeEx(file.get(), &size) && static_cast<uint64_t>(size.QuadPart) >= kDebugLogLimit)
            file.reset(CreateFileW(path_->c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return;  // a full disk or a read-only folder: the line is lost
        SYSTEMTIME t{};
        GetLocalTime(&t);
        char stamp[32];
        // The stamp is 20 characters plus the terminator, within the 32-byte buffer.
        std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02u %02u:%02u:%02u ", t.wYear, t.wMonth, t.wDay, t.wHour,
                      t.wMinute, t.wSecond);
        const std::string text = stamp + std::string(line) + "\r\n";
        DWORD written = 0;
        // A short or failed write is not retried.
        WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    } catch (...) {  // no memory for the line: it is lost
    }
}

}  // namespace lumvex::win
