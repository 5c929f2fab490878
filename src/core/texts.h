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
inline constexpr T kSaveFailed = "保存失败";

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

// The association dialog and what it registers.
inline constexpr T kAssocTitle = "设置关联";
inline constexpr T kAssocFrame = "选择文件类型";
// The type boxes, in the order of the bits of AssocMask.
inline constexpr T kAssocTypeNames[] = {"BMP/DIB", "JPG/JPEG/JPE/JFIF", "GIF", "PNG", "TIF/TIFF", "WMF",
                                        "EMF",     "ICO",               "CUR", "WEBP", "AVIF"};
// The type's description after the program's name (the extension's class name), by bit.
inline constexpr T kAssocTypeTexts[] = {" BMP 图像", " JPEG 图像", " GIF 图像",  " PNG 图像",  " TIF 图像", " WMF 图像",
                                        " EMF 图像", " ICO 图标",  " CUR 图标", " WEBP 图像", " AVIF 图像"};
inline constexpr T kAssocOpenBox = "文件> 用 Lumvex 查看(&V)";
inline constexpr T kAssocViewBox = "目录> 用 Lumvex 浏览(&B)";
inline constexpr T kAssocCheckBox = "启动时检查关联(&C)";
inline constexpr T kAssocFolderItem = "目录> 用 Lumvex 浏览";  // in the failure list
inline constexpr T kAssocRegistrationItem = "程序注册 (App Paths, 默认程序)";  // in the failure list
inline constexpr T kAssocFailed = "无法修改以下文件类型的关联:";
inline constexpr T kAssocOpenVerb = "打开(&O)";
inline constexpr T kAssocFileVerb = "用 Lumvex 查看";
inline constexpr T kAssocFolderVerb = "用 Lumvex 浏览";
inline constexpr T kAssocAppDescription = "Lumvex 图片查看器";

// The Open dialog's type list, the first applying at start.
inline constexpr FileFilter kOpenFilters[] = {
    {"所有格式",
     "*.bmp;*.dib;*.rle;*.gif;*.jpg;*.jpeg;*.jpe;*.jif;*.jfif;*.png;*.ico;*.cur;*.wmf;*.emf;*.tif;*.tiff;*.webp;*.avif;*.svg"},
    {"Windows位图(*.bmp;*.dib)", "*.bmp;*.dib"},
    {"JPEG Files(*.jpg;*.jpeg;*.jpe;*.jfif)", "*.jpg;*.jpeg;*.jpe;*.jfif"},
    {"GIF Files(*.gif)", "*.gif"},
    {"PNG Files(*.png)", "*.png"},
    {"Icon Files(*.ico)", "*.ico"},
    {"Cursor Files(*.cur)", "*.cur"},
    {"TAG Files(*.tif;*.tiff)", "*.tif;*.tiff"},
    {"图元文件(*.wmf;*.emf)", "*.wmf;*.emf"},
    {"WebP Files(*.webp)", "*.webp"},
    {"AVIF Files(*.avif)", "*.avif"},
    {"SVG Files(*.svg)", "*.svg"},
    {"All Files(*.*)", "*.*"},
};

// Save As: the dialog's title, the name it offers, and its type list in the order whose
// 1-based position is the chosen type.
inline constexpr T kSaveAsTitle = "图片另存为";
inline constexpr T kSaveAsDefaultName = "新图片";
inline constexpr FileFilter kSaveAsTypes[] = {
    {"Windows位图(*.bmp;*.dib)", "*.bmp;*.dib"},
    {"JPEG File(*.jpg;*.jpeg;*.jpe;*.jfif)", "*.jpg;*.jpeg;*.jpe;*.jfif"},
    {"GIF File(*.gif)", "*.gif"},
    {"PNG File(*.png)", "*.png"},
    {"TIFF File(*.tif;*.tiff)", "*.tif;*.tiff"},
};

// Region selection: its save dialog (the message when the file cannot be written is above).
inline constexpr T kSelectionSaveTitle = "图像另存为";
inline constexpr T kSelectionDefaultName = "新图像";
inline constexpr FileFilter kSelectionSaveFilter = {"Windows位图(*.bmp)", "*.bmp"};
inline constexpr T kSelectionSaveExtension = "bmp";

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

// The recent lists of the File menu.
inline constexpr T kRecentFileMissing = "指定文件不存在";
inline constexpr T kRecentFolderMissing = "指定目录不存在";

// The options dialog, its controls from the top.
inline constexpr T kOptionsTitle = "设置";
inline constexpr T kOptionsGeneral = "常规";
inline constexpr T kOptionsAlwaysOnTop = "窗口总在最前(&A)";
inline constexpr T kOptionsPlayGif = "播放GIF动画(&P)";
inline constexpr T kOptionsListRecent = "列出最近文件(&L)";
inline constexpr T kOptionsFullPath = "显示最近文件路径(&F)";
inline constexpr T kOptionsSaveSize = "记忆窗口大小(&Z)";
inline constexpr T kOptionsBrowse = "浏览:";
inline constexpr T kOptionsBrowseItems[] = {"重新获取图片", "增加到原图片列表"};
inline constexpr T kOptionsBackColor = "背景:";
inline constexpr T kOptionsBackColorItems[] = {"灰色", "黑色", "白色"};
inline constexpr T kOptionsSlideshow = "幻灯片";
inline constexpr T kOptionsInterval = "间隔:";
inline constexpr T kOptionsIntervalUnits[] = {"秒", "分钟", "小时"};
inline constexpr T kOptionsPlayType = "方式:";
inline constexpr T kOptionsPlayTypes[] = {"顺序播放", "随机播放"};
inline constexpr T kOptionsAutoHideMouse = "隐藏鼠标(&M)";
inline constexpr T kOptionsAutoFullScr = "自动全屏(&F)";
// The interval's range for each unit, refused with its message.
inline constexpr T kIntervalRangeMessages[] = {"值在5 - 59之间", "值在1 - 59之间", "值在1 - 99之间"};

}  // namespace lumvex::text
