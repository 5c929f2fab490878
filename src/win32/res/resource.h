#pragma once
// Resource ids shared by the .rc script and the code.
#define IDI_LUMVEX 1

// Cursors (CURSOR resources), rendered from art/cursor_*.svg; hotspots in brackets.
#define IDC_CURSOR_MOVE 101    // open hand: the picture can be dragged (16,16)
#define IDC_CURSOR_GRAB 102    // closed hand while dragging (16,16)
#define IDC_CURSOR_SELECT 103  // crosshair for selecting a rectangle (15,15)
#define IDC_CURSOR_ZOOM 104    // magnifier with a plus (12,12)

// Toolbar pictures (BITMAP resources, 24-bit, RGB(192,192,192) is transparent), rendered
// from art/tb_NN_*.svg at 16, 20, 24 and 32 pixels: the 16-pixel picture of button N is
// IDB_TOOLBAR_BASE + N, the others follow in steps of IDB_TOOLBAR_SIZE_STEP (ToolbarPictureId).
#define IDB_TOOLBAR_BASE 200
#define IDB_TOOLBAR_COUNT 15
#define IDB_TOOLBAR_SIZE_STEP 20
#define IDB_TB_OPEN_FILE 200    // 打开文件
#define IDB_TB_OPEN_FOLDER 201  // 打开目录
#define IDB_TB_SAVE_AS 202      // 图片另存为
#define IDB_TB_COPY 203         // 复制图片
#define IDB_TB_PREVIOUS 204     // 上一个图片
#define IDB_TB_NEXT 205         // 下一个图片
#define IDB_TB_ZOOM_IN 206      // 放大
#define IDB_TB_ZOOM_OUT 207     // 缩小
#define IDB_TB_ACTUAL_SIZE 208  // 实际大小
#define IDB_TB_FIT_WINDOW 209   // 适合窗口
#define IDB_TB_AUTO_SIZE 210    // 自动适应图像
#define IDB_TB_FULL_SCREEN 211  // 全屏
#define IDB_TB_SLIDESHOW 212    // 幻灯片
#define IDB_TB_OPTIONS 213      // 选项
#define IDB_TB_ABOUT 214        // 关于
#ifndef RC_INVOKED
// The resource id of button `index`'s picture rendered at `size` pixels (16, 20, 24 or 32).
inline int ToolbarPictureId(int index, int size) {
    const int step = size >= 32 ? 3 : size >= 24 ? 2 : size >= 20 ? 1 : 0;
    return IDB_TOOLBAR_BASE + step * IDB_TOOLBAR_SIZE_STEP + index;
}
#endif

// Type icons of the image types the viewer registers for (custom resources "CUSTOM", whole
// .ico files with 16, 32 and 48 pixel images), rendered from art/type_N_*.svg; the id of
// type bit N is IDR_TYPE_ICON_BASE + N. ICO and CUR (bits 7 and 8) have none: such a file
// shows itself.
#define IDR_TYPE_ICON_BASE 101
#define IDR_TYPE_ICON_LAST 111
#define IDR_TYPE_ICON_BMP 101
#define IDR_TYPE_ICON_JPEG 102
#define IDR_TYPE_ICON_GIF 103
#define IDR_TYPE_ICON_PNG 104
#define IDR_TYPE_ICON_TIFF 105
#define IDR_TYPE_ICON_WMF 106
#define IDR_TYPE_ICON_EMF 107
#define IDR_TYPE_ICON_WEBP 110
#define IDR_TYPE_ICON_AVIF 111
