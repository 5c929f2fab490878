#include "core/chrome/help_texts.h"

#include "core/util/text.h"

namespace lumvex {

bool IsWideCodePoint(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

namespace {

constexpr struct {
    const char* key;
    const char* action;
} kHotkeys[] = {
    {"方向键", "移动图片"},     {"ALT+方向键", "图片靠边对齐"}, {"ALT+Home", "图片居中显示"},
    {"PageUP", "上一张图片"},   {"PageDown", "下一张图片"},   {"Home", "第一张图片"},
    {"End", "最后一张图片"},    {"Num/", "适合窗口"},         {"Num*", "实际大小"},
    {"Num+", "放大图片"},       {"Num-", "缩小图片"},         {"CTRL+鼠标轮", "放大/缩小图片"},
    {"SHIFT键", "选择模式"},    {"F6/双击", "全屏"},          {"F7", "幻灯片"},
    {"F1", "打开文件"},         {"F2", "打开目录"},           {"CTRL+G", "定位图片"},
};

}  // namespace

int DisplayColumns(std::string_view s) {
    int columns = 0;
    for (size_t i = 0; i < s.size();) columns += IsWideCodePoint(NextCodePoint(s, i)) ? 2 : 1;
    return columns;
}

std::string PadKeyLine(std::string_view key, std::string_view action, int columns) {
    std::string line(key);
    for (int used = DisplayColumns(key); used < columns; ++used) line += ' ';
    line += action;
    return line;
}

std::vector<std::string> HotkeyLines() {
    std::vector<std::string> lines;
    for (const auto& h : kHotkeys) lines.push_back(PadKeyLine(h.key, h.action));
    return lines;
}

std::string VersionText(int major, int minor, int revision) {
    return "版本: " + std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(revision);
}

}  // namespace lumvex
