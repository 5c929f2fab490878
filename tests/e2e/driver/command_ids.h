#pragma once
// The viewer's command ids as the outside sees them: what a WM_COMMAND (or, for the
// system menu, WM_SYSCOMMAND) carries and what the menu probe reports per item.
// The values are the product's public numbers, written out here rather than taken from
// its headers, so that the e2e tests stay black-box: a renumbered command shows up as a
// failing case instead of silently following along.

namespace lumvex::e2e::cmd {

// File
inline constexpr int Reload = 104;  // 重新载入(&R)
inline constexpr int SaveAs = 105;  // 另存为(&A)..., Ctrl+S
inline constexpr int Exit = 199;    // 退出(&X)

// Image
inline constexpr int ZoomIn = 401;
inline constexpr int ZoomOut = 402;
inline constexpr int ZoomActual = 403;
inline constexpr int ZoomFit = 404;
inline constexpr int AutoSize = 405;
inline constexpr int FreeMove = 406;

// Tools
inline constexpr int FullScreen = 501;  // 全屏(&F), F6
inline constexpr int PlaySlide = 502;   // 幻灯片播放(&I), F7
inline constexpr int Wallpaper = 503;  // 桌面墙纸(&D), a submenu
inline constexpr int Assoc = 507;      // 关联文件(&A)...

// The context menu (shown on a right click only)
inline constexpr int Next = 601;
inline constexpr int Previous = 602;
inline constexpr int GoToImage = 605;
inline constexpr int ContextZoomActual = 608;
inline constexpr int ContextZoomFit = 609;
inline constexpr int ContextAutoSize = 610;
inline constexpr int ContextFullScreen = 611;
inline constexpr int ContextPlay = 612;  // 幻灯片(&I)
inline constexpr int ContextWallpaper = 613;  // 墙纸(&D), a submenu
inline constexpr int ContextOther = 619;      // 其它(&H), a submenu

// The selection menu (shown on a right click inside a selection frame only)
inline constexpr int CopySelection = 701;           // 复制(&C)
inline constexpr int SaveSelection = 702;           // 保存(&S)...
inline constexpr int SelectionWallpaper = 703;      // 壁纸(&W), a submenu
inline constexpr int SelectionWallpaperCenter = 704;
inline constexpr int SelectionWallpaperTile = 705;

// Help
inline constexpr int HelpText = 801;
inline constexpr int ShortcutList = 802;
inline constexpr int About = 803;

// The system menu's 置顶(&T): keeps the window above all others.
inline constexpr int OnTopSystem = 235;

// The File menu's recent lists: the separator before each list, then entry n at base + n.
inline constexpr int RecentFileBase = 110;
inline constexpr int RecentDirBase = 120;
// Tools: 选项(&S)..., Ctrl+T
inline constexpr int Options = 508;

}  // namespace lumvex::e2e::cmd
