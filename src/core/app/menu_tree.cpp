/*
 * Holds the whole menu layout as one constant table, kTree, listed depth first in display order,
 * and answers lookups against it. An item names the command it runs, and a submenu's pop-up
 * carries the conditions it needs instead. The context menu's zoom, full-screen, slideshow,
 * wallpaper, copy and open items name the same commands as the bar's, so both get the same enabled
 * and checked states from those commands' rules. CommandForMenu turns ids into commands and treats
 * the recent-file and recent-folder slots as numbered ranges that follow their first slot.
 * FindMenuEntry and CommandForMenu both search kTree linearly, so each lookup costs one pass over
 * the table.
 */
#include "core/app/menu_tree.h"

#include <array>

namespace lumvex {
namespace {

using K = MenuKind;
using M = MenuId;
using C = Command;
// The shortcut of every entry without an accelerator has no key (vk 0), no Ctrl and an empty text.
constexpr Shortcut kNone{};
// These are the virtual-key codes of the shortcuts that are not letters. Letter shortcuts such as
// 'S' or 'C' are given as the uppercase character, which is also that letter's Windows virtual-key
// code, and they set ctrl to true.
constexpr uint8_t kVkDelete = 0x2E, kVkF1 = 0x70, kVkF2 = 0x71, kVkF6 = 0x75, kVkF7 = 0x76;

// A submenu needs a shown picture (the wallpaper) or a current file (the context menu's
// "other" one) for its items to be reached.
constexpr Conditions kShown = cond::FileCurrent | cond::ImageShown;

// Captions are the user-visible menu texts. Items get their states from the commands they
// name, the zoom items' radio mark included. The context menu's zoom items keep their
// positions 11 and 12 in that menu.
constexpr MenuEntry kTree[] = {
    {0, K::Popup, M::FileMenu, "mnuFile", "文件(&F)", kNone, false},
    {1, K::Item, M::Open, "mnuOpen", "打开(&O)...", {kVkF1, false, "F1"}, false, C::Open},
    {1, K::Item, M::OpenFolder, "mnuOpenDir", "打开目录(&D)...", {kVkF2, false, "F2"}, false, C::OpenFolder},
    {1, K::Separator, M::SeparatorAfterOpen, "mnuSptFile2", "-", kNone, false},
    {1, K::Item, M::Reload, "mnuResOpen", "重新载入(&R)", kNone, false, C::Reload},
    {1, K::Item, M::SaveAs, "mnuSaveAs", "另存为(&A)...", {'S', true, "Ctrl+S"}, false, C::SaveAs},
    {1, K::Separator, M::RecentFile0, "mnuRecentFile(0)", "-", kNone, true},
    {1, K::Separator, M::RecentDir0, "mnuRecentDir(0)", "-", kNone, true},
    {1, K::Separator, M::SeparatorBeforeExit, "mnuSptFile1", "-", kNone, false},
    {1, K::Item, M::Exit, "mnuExit", "退出(&X)", kNone, false, C::Exit},

    {0, K::Popup, M::EditMenu, "mnuEdit", "编辑(&E)", kNone, false},
    {1, K::Item, M::CopyFile, "mnuCommand(0)", "复制文件(&C)", {'C', true, "Ctrl+C"}, false, C::CopyFile},
    {1, K::Item, M::CopyPicture, "mnuCommand(1)", "复制图片(&P)", {'P', true, "Ctrl+P"}, false, C::CopyPicture},
    {1, K::Separator, M::None, "mnuSptEdit1", "-", kNone, false},
    {1, K::Item, M::CopyTo, "mnuCopyTo(0)", "复制到(&T)...", kNone, false, C::CopyTo},
    {1, K::Item, M::MoveTo, "mnuCopyTo(1)", "移动到(&M)...", kNone, false, C::MoveTo},
    {1, K::Separator, M::None, "mnuSptEdit3", "-", kNone, false},
    {1, K::Item, M::EditExternal, "mnuOtherEdit", "外部程序编辑(&I)", kNone, false, C::EditExternal},
    {1, K::Separator, M::None, "mnuSptEdit2", "-", kNone, false},
    {1, K::Item, M::Delete, "mnuDel", "删除(&D)", {kVkDelete, false, "Del"}, false, C::Delete},

    {0, K::Popup, M::ImageMenu, "mnuImage", "图像(&I)", kNone, false},
    {1, K::Item, M::ZoomIn, "mnuSize(0)", "放大图像(&L)    Num+", kNone, false, C::ZoomIn},
    {1, K::Item, M::ZoomOut, "mnuSize(1)", "缩小图像(&M)    Num-", kNone, false, C::ZoomOut},
    {1, K::Item, M::ZoomActual, "mnuZoom(0)", "实际大小(&E)    Num*", kNone, false, C::ZoomActual},
    {1, K::Item, M::ZoomFit, "mnuZoom(1)", "适合窗口(&S)    Num/", kNone, false, C::ZoomFit},
    {1, K::Separator, M::None, "mnuSptImage1", "-", kNone, false},
    {1, K::Item, M::AutoSize, "mnuAutoSize", "自动适应图像(&A)", kNone, false, C::AutoSize},
    {1, K::Item, M::FreeMove, "mnuFreeMove", "自由移动模式(&F)", kNone, false, C::FreeMove},

    {0, K::Popup, M::ToolsMenu, "mnuTools", "工具(&T)", kNone, false},
    {1, K::Item, M::FullScreen, "mnuFullScreen", "全屏(&F)", {kVkF6, false, "F6"}, false, C::FullScreen},
    {1, K::Item, M::Slideshow, "mnuPlaySlide", "幻灯片播放(&I)", {kVkF7, false, "F7"}, false, C::Slideshow},
    {1, K::Separator, M::None, "mnuSptTools2", "-", kNone, false},
    {1, K::Popup, M::WallpaperSubmenu, "mnuWp", "桌面墙纸(&D)", kNone, false, C::None, kShown},
    {2, K::Item, M::WallpaperCenter, "mnuWpView(0)", "居中(&C)", kNone, false, C::WallpaperCenter},
    {2, K::Item, M::WallpaperTile, "mnuWpView(1)", "平铺(&T)", kNone, false, C::WallpaperTile},
    {2, K::Item, M::WallpaperStretch, "mnuWpView(2)", "拉伸(&W)", kNone, false, C::WallpaperStretch},
    {1, K::Separator, M::None, "mnuSptTools1", "-", kNone, false},
    {1, K::Item, M::Associations, "mnuAssoc", "关联文件(&A)...", kNone, false, C::Associations},
    {1, K::Item, M::Options, "mnuSet", "选项(&S)...", {'T', true, "Ctrl+T"}, false, C::Options},

    {0, K::Popup, M::ContextMenu, "mnuContext", "上下文(&C)", kNone, true},
    {1, K::Item, M::Next, "mnuNext(0)", "下一张图片(&N)", kNone, false, C::Next},
    {1, K::Item, M::Previous, "mnuNext(1)", "上一张图片(&P)", kNone, false, C::Previous},
    {1, K::Separator, M::None, "mnuSptCon11", "-", kNone, false},
    {1, K::Item, M::First, "mnuFirst(0)", "第一张图片(&X)", kNone, false, C::First},
    {1, K::Item, M::Last, "mnuFirst(1)", "最后一张图片(&Y)", kNone, false, C::Last},
    {1, K::Separator, M::None, "mnuSptCon4", "-", kNone, false},
    {1, K::Item, M::GoTo, "mnuGoToImage", "定位图片(&L)...", kNone, false, C::GoTo},
    {1, K::Separator, M::None, "mnuSptCon1", "-", kNone, false},
    {1, K::Item, M::ContextZoomIn, "mnuSizeCon(0)", "放大图片(&L)", kNone, false, C::ZoomIn},
    {1, K::Item, M::ContextZoomOut, "mnuSizeCon(1)", "缩小图片(&M)", kNone, false, C::ZoomOut},
    {1, K::Separator, M::None, "mnuSptCon2", "-", kNone, false},
    {1, K::Item, M::ContextZoomActual, "mnuZoomCon(0)", "实际大小(&E)", kNone, false, C::ZoomActual},
    {1, K::Item, M::ContextZoomFit, "mnuZoomCon(1)", "适合窗口(&S)", kNone, false, C::ZoomFit},
    {1, K::Separator, M::None, "mnuSptCon3", "-", kNone, false},
    {1, K::Item, M::ContextAutoSize, "mnuAutoSizeCon", "自适应图像(&A)", kNone, false, C::AutoSize},
    {1, K::Separator, M::None, "mnuSptCon8", "-", kNone, false},
    {1, K::Item, M::ContextFullScreen, "mnuFullScreenCon", "全屏(&F)", kNone, false, C::FullScreen},
    {1, K::Item, M::ContextSlideshow, "mnuPlay", "幻灯片(&I)", kNone, false, C::Slideshow},
    {1, K::Separator, M::None, "mnuSptCon6", "-", kNone, false},
    {1, K::Popup, M::ContextWallpaperSubmenu, "mnuWallpaper", "墙纸(&D)", kNone, false, C::None, kShown},
    {2, K::Item, M::ContextWallpaperCenter, "mnuWallpaperView(0)", "居中(&C)", kNone, false, C::WallpaperCenter},
    {2, K::Item, M::ContextWallpaperTile, "mnuWallpaperView(1)", "平铺(&T)", kNone, false, C::WallpaperTile},
    {2, K::Item, M::ContextWallpaperStretch, "mnuWallpaperView(2)", "拉伸(&W)", kNone, false, C::WallpaperStretch},
    {1, K::Separator, M::None, "mnuSptCon5", "-", kNone, false},
    {1, K::Item, M::ContextCopyPicture, "mnuCopyImage", "复制到剪贴板(&B)", kNone, false, C::CopyPicture},
    {1, K::Item, M::ContextEditExternal, "mnuOtherEditCon", "编辑图片(&E)", kNone, false, C::EditExternal},
    {1, K::Separator, M::None, "mnuSptCon10", "-", kNone, false},
    {1, K::Popup, M::ContextMoreSubmenu, "mnuOther", "其它(&H)", kNone, false, C::None, cond::FileCurrent},
    {2, K::Item, M::ContextCopyTo, "mnuCopyToCon(0)", "复制到(&T)...", kNone, false, C::CopyTo},
    {2, K::Item, M::ContextMoveTo, "mnuCopyToCon(1)", "移动到(&V)...", kNone, false, C::MoveTo},
    {2, K::Separator, M::None, "mnuSptCon9", "-", kNone, false},
    {2, K::Item, M::ShowInFolder, "mnuGoFile", "跳转到(&G)", kNone, false, C::ShowInFolder},
    {1, K::Separator, M::None, "mnuSptCon7", "-", kNone, false},
    {1, K::Item, M::ContextOpen, "mnuOpenCon", "打开(&O)...", kNone, false, C::Open},

    {0, K::Popup, M::SelectionMenu, "mnuSelect", "选择(&L)", kNone, true},
    {1, K::Item, M::CopySelection, "mnuCopySel", "复制(&C)", kNone, false, C::CopySelection},
    {1, K::Item, M::SaveSelection, "mnuSaveSel", "保存(&S)...", kNone, false, C::SaveSelection},
    {1, K::Separator, M::None, "mnuSptSel1", "-", kNone, false},
    {1, K::Popup, M::SelectionWallpaperSubmenu, "mnuWallpaperSel", "壁纸(&W)", kNone, false},
    {2, K::Item, M::SelectionWallpaperCenter, "mnuWallpaperViewSel(0)", "居中(&C)", kNone, false, C::SelectionWallpaperCenter},
    {2, K::Item, M::SelectionWallpaperTile, "mnuWallpaperViewSel(1)", "平铺(&T)", kNone, false, C::SelectionWallpaperTile},

    {0, K::Popup, M::HelpMenu, "mnuHelp", "帮助(&H)", kNone, false},
    {1, K::Item, M::HelpText, "mnuHelpText", "内容(&T)", kNone, false, C::HelpText},
    {1, K::Item, M::Hotkeys, "mnuHotkey", "快捷键(&H)", kNone, false, C::Hotkeys},
    {1, K::Separator, M::None, "mnuSptHelp1", "-", kNone, false},
    {1, K::Item, M::About, "mnuAbout", "关于(&A)...", kNone, false, C::About},
};

}  // namespace

// The span views the static table, so it stays valid for the whole run and the entries are never
// copied.
std::span<const MenuEntry> MainMenuTree() { return kTree; }

MenuCommand CommandForMenu(MenuId id) {
    const auto n = static_cast<int>(id);
    // The slot index is the distance from RecentFile0, so the id three past RecentFile0 gives
    // OpenRecentFile with index 3. RecentFile0 itself is excluded by the strict comparison: it is
    // the hidden separator in the table and falls through to the lookup below, which gives None.
    // This arithmetic holds only while the slot ids run consecutively in MenuId.
    if (n > int(M::RecentFile0) && n <= int(M::RecentFile5)) return {C::OpenRecentFile, n - int(M::RecentFile0)};
    // The same rule applies to the folder slots after RecentDir0, which run OpenRecentFolder with
    // their distance from it.
    if (n > int(M::RecentDir0) && n <= int(M::RecentDir5)) return {C::OpenRecentFolder, n - int(M::RecentDir0)};
    // Every other id takes its table entry's command. Pop-ups and separators carry None, and so do
    // ids missing from the table, because FindMenuEntry then returns nullptr.
    const MenuEntry* e = FindMenuEntry(id);
    return {e ? e->command : C::None, 0};
}

// Only the always-on-top id added to the system menu maps to a command; the system's own ids give
// None, which runs nothing.
Command CommandForSystemMenu(unsigned id) { return id == kOnTopSystemCommand ? C::ToggleOnTop : C::None; }

const MenuEntry* FindMenuEntry(MenuId id) {
    // Many separators share the id None, so None is refused instead of returning the first
    // separator that matches.
    if (id == MenuId::None) return nullptr;
    // The search goes through the table in order. Every id other than None appears in it at most
    // once, so the first match is the only one.
    for (const MenuEntry& e : kTree)
        if (e.id == id) return &e;
    return nullptr;
}

}  // namespace lumvex
