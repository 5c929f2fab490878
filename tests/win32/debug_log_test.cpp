// The debug log's file in the data folder: lines appended with their time, and a file
// grown past its limit started afresh rather than growing on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "temp_dir.h"
#include "win32/debug_log_win32.h"
#include "win32/text_conv.h"

namespace lumvex::win {
namespace {

std::string ReadAll(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DebugLog, LinesAreAppendedToTheFileWhichStartsAfreshPastItsLimit) {
    test::TempDir dir;
    const std::wstring file = dir.file(L"debug.log");
    int asked = 0;
    Win32DebugLog log([&] {
        ++asked;
        return Utf8(dir.path);
    });
    log.write("start-up: show window failed: refused");
    log.write("打开 failed: 无效");
    std::string text = ReadAll(file);
    EXPECT_NE(text.find(" start-up: show window failed: refused\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" 打开 failed: 无效\r\n"), std::string::npos) << text;
    EXPECT_EQ(asked, 1) << "the folder is asked for once";

    {
        std::ofstream grow(std::filesystem::path(file), std::ios::binary | std::ios::app);
        grow << std::string(kDebugLogLimit, 'x');
    }
    log.write("after the limit");
    text = ReadAll(file);
    EXPECT_LT(text.size(), 100u);
    EXPECT_NE(text.find(" after the limit\r\n"), std::string::npos) << text;

    Win32DebugLog nowhere([] { return std::string(); });
    nowhere.write("to the debugger only");  // no folder: nothing to write, nothing thrown
}

}  // namespace
}  // namespace lumvex::win
