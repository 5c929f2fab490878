/*
 * A fixed table of the fifteen toolbar buttons in index order, handed out through ToolbarButtons.
 * Positions step 360 twips within a group and 480 twips across a gap, as in 120, 480, then 960.
 * Fields left out mean enable order 0 and ReturnPoint::Never.
 */
#include "core/chrome/toolbar_rules.h"

namespace lumvex {
namespace {
using C = Command;
using P = ReturnPoint;
constexpr ToolbarButton kButtons[kToolbarButtons] = {
    {120, "打开文件", C::Open},
    {480, "打开目录", C::OpenFolder},
    {960, "图片另存为", C::SaveAs, 1},
    {1320, "复制图片", C::CopyPicture, 2},
    {1800, "上一个图片", C::Previous, 5, P::WhileAutoSize},
    {2160, "下一个图片", C::Next, 6, P::WhileAutoSize},
    {2640, "放大", C::ZoomIn, 3, P::WhileAutoSize},
    {3000, "缩小", C::ZoomOut, 4, P::WhileAutoSize},
    {3480, "实际大小", C::ZoomActual, 0, P::WhileAutoSize},
    {3840, "适合窗口", C::ZoomFit},
    {4200, "自动适应图像", C::AutoSize, 0, P::Always},
    {4560, "全屏", C::FullScreen},
    {4920, "幻灯片", C::Slideshow},
    {5400, "选项", C::Options},
    {5760, "关于", C::About},
};
}  // namespace

std::span<const ToolbarButton> ToolbarButtons() { return kButtons; }

}  // namespace lumvex
