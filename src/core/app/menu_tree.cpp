#include "core/app/menu_tree.h"

#include <array>

namespace lumvex {
namespace {

using K = MenuKind;
using M = MenuId;
using C = Command;
using E = EnableRule;
using R = CheckRule;
constexpr Shortcut kNone{};
constexpr uint8_t kVkDelete = 0x2E, kVkF1 = 0x70, kVkF2 = 0x71, kVkF6 = 0x75, kVkF7 = 0x76;

// Captions are the user-visible menu texts; the context menu's zoom items must stay at
// positions 11 and 12 of their menu (the radio mark is set by position).
constexpr MenuEntry kTree[] = {
    {0, K::Popup, M::File, "mnuFile", "文件(&F)", kNone, false},
    {1, K::Item, M::Open, "mnuOpen", "打开(&O)...", {kVkF1, false, "F1"}, false, C::Open},
    {1, K::Item, M::OpenDir, "mnuOpenDir", "打开目录(&D)...", {kVkF2, false, "F2"}, false, C::OpenFolder},
    {1, K::Separator, M::SptFile2, "mnuSptFile2", "-", kNone, false},
    {1, K::Item, M::ResOpen, "mnuResOpen", "重新载入(&R)", kNone, false, C::Reload, E::FileCurrent},
    {1, K::Item, M::SaveAs, "mnuSaveAs", "另存为(&A)...", {'S', true, "Ctrl+S"}, false, C::SaveAs, E::FileCurrent},
    {1, K::Separator, M::RecentFile0, "mnuRecentFile(0)", "-", kNone, true},
    {1, K::Separator, M::RecentDir0, "mnuRecentDir(0)", "-", kNone, true},
    {1, K::Separator, M::SptFile1, "mnuSptFile1", "-", kNone, false},
    {1, K::Item, M::Exit, "mnuExit", "退出(&X)", kNone, false, C::Exit},

    {0, K::Popup, M::Edit, "mnuEdit", "编辑(&E)", kNone, false},
    {1, K::Item, M::CopyFile, "mnuCommand(0)", "复制文件(&C)", {'C', true, "Ctrl+C"}, false, C::CopyFile, E::FileCurrent},
    {1, K::Item, M::CopyPicture, "mnuCommand(1)", "复制图片(&P)", {'P', true, "Ctrl+P"}, false, C::CopyPicture, E::ImageShown},
    {1, K::Separator, M::None, "mnuSptEdit1", "-", kNone, false},
    {1, K::Item, M::CopyTo, "mnuCopyTo(0)", "复制到(&T)...", kNone, false, C::CopyTo, E::FileCurrent},
    {1, K::Item, M::MoveTo, "mnuCopyTo(1)", "移动到(&M)...", kNone, false, C::MoveTo, E::FileCurrent},
    {1, K::Separator, M::None, "mnuSptEdit3", "-", kNone, false},
    {1, K::Item, M::OtherEdit, "mnuOtherEdit", "外部程序编辑(&I)", kNone, false, C::EditExternal, E::ImageShown},
    {1, K::Separator, M::None, "mnuSptEdit2", "-", kNone, false},
    {1, K::Item, M::Del, "mnuDel", "删除(&D)", {kVkDelete, false, "Del"}, false, C::Delete, E::FileCurrent},

    {0, K::Popup, M::Image, "mnuImage", "图像(&I)", kNone, false},
    {1, K::Item, M::ZoomIn, "mnuSize(0)", "放大图像(&L)    Num+", kNone, false, C::ZoomIn, E::ImageShown},
    {1, K::Item, M::ZoomOut, "mnuSize(1)", "缩小图像(&M)    Num-", kNone, false, C::ZoomOut, E::ImageShown},
    {1, K::Item, M::ZoomActual, "mnuZoom(0)", "实际大小(&E)    Num*", kNone, false, C::ZoomActual, E::Always, R::ZoomActual},
    {1, K::Item, M::ZoomFit, "mnuZoom(1)", "适合窗口(&S)    Num/", kNone, false, C::ZoomFit, E::Always, R::ZoomFit},
    {1, K::Separator, M::None, "mnuSptImage1", "-", kNone, false},
    {1, K::Item, M::AutoSize, "mnuAutoSize", "自动适应图像(&A)", kNone, false, C::AutoSize, E::Always, R::AutoSize},
    {1, K::Item, M::FreeMove, "mnuFreeMove", "自由移动模式(&F)", kNone, false, C::FreeMove, E::Always, R::FreeMove},

    {0, K::Popup, M::Tools, "mnuTools", "工具(&T)", kNone, false},
    {1, K::Item, M::FullScreen, "mnuFullScreen", "全屏(&F)", {kVkF6, false, "F6"}, false, C::FullScreen, E::Always, R::FullScreen},
    {1, K::Item, M::PlaySlide, "mnuPlaySlide", "幻灯片播放(&I)", {kVkF7, false, "F7"}, false, C::Slideshow, E::Always, R::Slideshow},
    {1, K::Separator, M::None, "mnuSptTools2", "-", kNone, false},
    {1, K::Popup, M::Wp, "mnuWp", "桌面墙纸(&D)", kNone, false, C::None, E::ImageShown},
    {2, K::Item, M::WpCenter, "mnuWpView(0)", "居中(&C)", kNone, false, C::WallpaperCenter},
    {2, K::Item, M::WpTile, "mnuWpView(1)", "平铺(&T)", kNone, false, C::WallpaperTile},
    {2, K::Item, M::WpStretch, "mnuWpView(2)", "拉伸(&W)", kNone, false, C::WallpaperStretch},
    {1, K::Separator, M::None, "mnuSptTools1", "-", kNone, false},
    {1, K::Item, M::Assoc, "mnuAssoc", "关联文件(&A)...", kNone, false, C::Associations},
    {1, K::Item, M::Set, "mnuSet", "选项(&S)...", {'T', true, "Ctrl+T"}, false, C::Options},

    {0, K::Popup, M::Context, "mnuContext", "上下文(&C)", kNone, true},
    {1, K::Item, M::Next, "mnuNext(0)", "下一张图片(&N)", kNone, false, C::Next, E::HasNext},
    {1, K::Item, M::Previous, "mnuNext(1)", "上一张图片(&P)", kNone, false, C::Previous, E::HasPrevious},
    {1, K::Separator, M::None, "mnuSptCon11", "-", kNone, false},
    {1, K::Item, M::First, "mnuFirst(0)", "第一张图片(&X)", kNone, false, C::First, E::NotFirst},
    {1, K::Item, M::Last, "mnuFirst(1)", "最后一张图片(&Y)", kNone, false, C::Last, E::NotLast},
    {1, K::Separator, M::None, "mnuSptCon4", "-", kNone, false},
    {1, K::Item, M::GoToImage, "mnuGoToImage", "定位图片(&L)...", kNone, false, C::GoTo, E::SeveralFiles},
    {1, K::Separator, M::None, "mnuSptCon1", "-", kNone, false},
    {1, K::Item, M::SizeConIn, "mnuSizeCon(0)", "放大图片(&L)", kNone, false, C::ZoomIn, E::ImageShown},
    {1, K::Item, M::SizeConOut, "mnuSizeCon(1)", "缩小图片(&M)", kNone, false, C::ZoomOut, E::ImageShown},
    {1, K::Separator, M::None, "mnuSptCon2", "-", kNone, false},
    {1, K::Item, M::ZoomConActual, "mnuZoomCon(0)", "实际大小(&E)", kNone, false, C::ZoomActual, E::Always, R::ZoomActual},
    {1, K::Item, M::ZoomConFit, "mnuZoomCon(1)", "适合窗口(&S)", kNone, false, C::ZoomFit, E::Always, R::ZoomFit},
    {1, K::Separator, M::None, "mnuSptCon3", "-", kNone, false},
    {1, K::Item, M::AutoSizeCon, "mnuAutoSizeCon", "自适应图像(&A)", kNone, false, C::AutoSize, E::Always, R::AutoSize},
    {1, K::Separator, M::None, "mnuSptCon8", "-", kNone, false},
    {1, K::Item, M::FullScreenCon, "mnuFullScreenCon", "全屏(&F)", kNone, false, C::FullScreen, E::Always, R::FullScreen},
    {1, K::Item, M::Play, "mnuPlay", "幻灯片(&I)", kNone, false, C::Slideshow, E::Always, R::Slideshow},
    {1, K::Separator, M::None, "mnuSptCon6", "-", kNone, false},
    {1, K::Popup, M::Wallpaper, "mnuWallpaper", "墙纸(&D)", kNone, false, C::None, E::ImageShown},
    {2, K::Item, M::WallpaperCenter, "mnuWallpaperView(0)", "居中(&C)", kNone, false, C::WallpaperCenter},
    {2, K::Item, M::WallpaperTile, "mnuWallpaperView(1)", "平铺(&T)", kNone, false, C::WallpaperTile},
    {2, K::Item, M::WallpaperStretch, "mnuWallpaperView(2)", "拉伸(&W)", kNone, false, C::WallpaperStretch},
    {1, K::Separator, M::None, "mnuSptCon5", "-", kNone, false},
    {1, K::Item, M::CopyImage, "mnuCopyImage", "复制到剪贴板(&B)", kNone, false, C::CopyPicture, E::ImageShown},
    {1, K::Item, M::OtherEditCon, "mnuOtherEditCon", "编辑图片(&E)", kNone, false, C::EditExternal, E::ImageShown},
    {1, K::Separator, M::None, "mnuSptCon10", "-", kNone, false},
    {1, K::Popup, M::Other, "mnuOther", "其它(&H)", kNone, false, C::None, E::FileCurrent},
    {2, K::Item, M::CopyToCon, "mnuCopyToCon(0)", "复制到(&T)...", kNone, false, C::CopyTo, E::FileCurrent},
    {2, K::Item, M::MoveToCon, "mnuCopyToCon(1)", "移动到(&V)...", kNone, false, C::MoveTo, E::FileCurrent},
    {2, K::Separator, M::None, "mnuSptCon9", "-", kNone, false},
    {2, K::Item, M::GoFile, "mnuGoFile", "跳转到(&G)", kNone, false, C::ShowInFolder, E::FileCurrent},
    {1, K::Separator, M::None, "mnuSptCon7", "-", kNone, false},
    {1, K::Item, M::OpenCon, "mnuOpenCon", "打开(&O)...", kNone, false, C::Open},

    {0, K::Popup, M::Select, "mnuSelect", "选择(&L)", kNone, true},
    {1, K::Item, M::CopySel, "mnuCopySel", "复制(&C)", kNone, false, C::CopySelection},
    {1, K::Item, M::SaveSel, "mnuSaveSel", "保存(&S)...", kNone, false, C::SaveSelection},
    {1, K::Separator, M::None, "mnuSptSel1", "-", kNone, false},
    {1, K::Popup, M::WallpaperSel, "mnuWallpaperSel", "壁纸(&W)", kNone, false},
    {2, K::Item, M::WallpaperSelCenter, "mnuWallpaperViewSel(0)", "居中(&C)", kNone, false, C::SelectionWallpaperCenter},
    {2, K::Item, M::WallpaperSelTile, "mnuWallpaperViewSel(1)", "平铺(&T)", kNone, false, C::SelectionWallpaperTile},

    {0, K::Popup, M::Help, "mnuHelp", "帮助(&H)", kNone, false},
    {1, K::Item, M::HelpText, "mnuHelpText", "内容(&T)", kNone, false, C::HelpText},
    {1, K::Item, M::Hotkey, "mnuHotkey", "快捷键(&H)", kNone, false, C::Hotkeys},
    {1, K::Separator, M::None, "mnuSptHelp1", "-", kNone, false},
    {1, K::Item, M::About, "mnuAbout", "关于(&A)...", kNone, false, C::About},
};

}  // namespace

std::span<const MenuEntry> MainMenuTree() { return kTree; }

MenuCommand CommandForMenu(MenuId id) {
    const auto n = static_cast<int>(id);
    if (n > int(M::RecentFile0) && n <= int(M::RecentFile5)) return {C::OpenRecentFile, n - int(M::RecentFile0)};
    if (n > int(M::RecentDir0) && n <= int(M::RecentDir5)) return {C::OpenRecentFolder, n - int(M::RecentDir0)};
    const MenuEntry* e = FindMenuEntry(id);
    return {e ? e->command : C::None, 0};
}

const MenuEntry* FindMenuEntry(MenuId id) {
    if (id == MenuId::None) return nullptr;
    for (const MenuEntry& e : kTree)
        if (e.id == id) return &e;
    return nullptr;
}

}  // namespace lumvex
