#pragma once
// The debug log on Windows: every line goes to the debugger (OutputDebugStringW) and is
// appended, UTF-8 with its local time, to "debug.log" in the data folder, where a
// developer or a test can read it. A file grown past kDebugLogLimit is started afresh
// before the next line, so the log never takes more than about that.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/debug_log.h"

namespace lumvex::win {

inline constexpr uint64_t kDebugLogLimit = 64 * 1024;

class Win32DebugLog : public DebugLog {
public:
    // `folder` names the folder of the file; asked once, when the first line comes (the
    // data folder is made on demand). Empty: the debugger only.
    explicit Win32DebugLog(std::function<std::string()> folder) : folder_(std::move(folder)) {}
    void write(std::string_view line) noexcept override;

private:
    std::mutex m_;
    std::function<std::string()> folder_;
    std::optional<std::wstring> path_;  // asked for already; empty for none
};

}  // namespace lumvex::win
