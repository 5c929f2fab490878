#pragma once
// Every user-visible text of the viewer other than menu captions and toolbar tooltips
// (those stand beside their tables): status words, messages, dialog captions and labels,
// the shortcut list. A translation touches this file and those two tables.
#include <string_view>

#include "platform/ui_types.h"

namespace lumvex::text {

using T = std::string_view;

// The program.
inline constexpr T kAppName = "Lumvex";

// The status panels.
inline constexpr T kFileInvalid = "文件无效";  // panel 5 after a failed open
inline constexpr T kUnknownSize = "未知大小";
inline constexpr T kBytes = " 字节";
inline constexpr T kLoadedIn = "载入于";
inline constexpr T kSeconds = " 秒";
inline constexpr T kFrames = "帧] ";
inline constexpr T kPathIndent = "   ";  // room for the file icon

// Message boxes.
inline constexpr T kFolderNotInAddMode = "该模式不支持添加目录，请切换至默认模式。";
inline constexpr T kNoSuchImage = "图片不存在";
inline constexpr T kHelpFileMissing = "找不到文件 Help.txt。";

// File commands and the wallpaper.
inline constexpr T kTargetFolderTitle = "选择目标文件夹";
inline constexpr T kReplaceTarget = "目标文件已存在，是否替换？";
inline constexpr T kConfirmDelete = "确认文件删除?";
inline constexpr T kCopyFailed = "复制失败";
inline constexpr T kMoveFailed = "移动失败";
inline constexpr T kDeleteFailed = "删除失败";
inline constexpr T kEditorNotStarted = "无法启动编辑程序";
inline constexpr T kCannotCreateFile = "无法创建文件";
inline constexpr T kWallpaperFailed = "设置墙纸失败";

// The system menu.
inline constexpr T kOnTopMenu = "置顶(&T)";

// Dialogs.
inline constexpr T kOpenTitle = "打开图片";
inline constexpr T kFolderTitle = "选择目录";
inline constexpr T kGoToTitle = "定位";
inline constexpr T kGoToLabel = "位置:";
inline constexpr T kGoToOk = "转到";
inline constexpr T kCancel = "取消";
inline constexpr T kHotkeyTitle = "快捷键";
inline constexpr T kClose = "关闭";
inline constexpr T kAboutTitle = "关于";
inline constexpr T kOk = "确定";
inline constexpr T kVersionPrefix = "版本: ";

// The Open dialog's type list, the first applying at start.
inline constexpr FileFilter kOpenFilters[] = {
    {"所有格式", "*.bmp;*.dib;*.rle;*.gif;*.jpg;*.jpeg;*.jpe;*.jif;*.jfif;*.png;*.ico;*.cur;*.wmf;*.emf;*.tif;*.tiff"},
    {"Windows位图(*.bmp;*.dib)", "*.bmp;*.dib"},
    {"JPEG Files(*.jpg;*.jpeg;*.jpe;*.jfif)", "*.jpg;*.jpeg;*.jpe;*.jfif"},
    {"GIF Files(*.gif)", "*.gif"},
    {"PNG Files(*.png)", "*.png"},
    {"Icon Files(*.ico)", "*.ico"},
    {"Cursor Files(*.cur)", "*.cur"},
    {"TAG Files(*.tif;*.tiff)", "*.tif;*.tiff"},
    {"图元文件(*.wmf;*.emf)", "*.wmf;*.emf"},
    {"All Files(*.*)", "*.*"},
};

// The shortcut list: the key part, then the action.
struct HotkeyText {
    T key, action;
};
inline constexpr HotkeyText kHotkeys[] = {
    {"方向键", "移动图片"},     {"ALT+方向键", "图片靠边对齐"}, {"ALT+Home", "图片居中显示"},
    {"PageUP", "上一张图片"},   {"PageDown", "下一张图片"},   {"Home", "第一张图片"},
    {"End", "最后一张图片"},    {"Num/", "适合窗口"},         {"Num*", "实际大小"},
    {"Num+", "放大图片"},       {"Num-", "缩小图片"},         {"CTRL+鼠标轮", "放大/缩小图片"},
    {"SHIFT键", "选择模式"},    {"F6/双击", "全屏"},          {"F7", "幻灯片"},
    {"F1", "打开文件"},         {"F2", "打开目录"},           {"CTRL+G", "定位图片"},
};

}  // namespace lumvex::text
