#include "core/chrome/toolbar_rules.h"

namespace lumvex {
namespace {
using C = Command;
using E = EnableRule;
using R = CheckRule;
constexpr ToolbarButton kButtons[kToolbarButtons] = {
    {120, "打开文件", C::Open},
    {480, "打开目录", C::OpenFolder},
    // The save-as button needs a shown picture, unlike its menu item.
    {960, "图片另存为", C::SaveAs, E::ImageShown},
    {1320, "复制图片", C::CopyPicture, E::ImageShown},
    {1800, "上一个图片", C::Previous, E::ButtonPrevious},
    {2160, "下一个图片", C::Next, E::ButtonNext},
    {2640, "放大", C::ZoomIn, E::ImageShown},
    {3000, "缩小", C::ZoomOut, E::ImageShown},
    {3480, "实际大小", C::ZoomActual, E::Always, R::ZoomActual},
    {3840, "适合窗口", C::ZoomFit, E::Always, R::ZoomFit},
    {4200, "自动适应图像", C::AutoSize, E::Always, R::AutoSize},
    {4560, "全屏", C::FullScreen, E::Always, R::FullScreen},
    {4920, "幻灯片", C::Slideshow, E::Always, R::Slideshow},
    {5400, "选项", C::Options},
    {5760, "关于", C::About},
};
constexpr int kOrderWithFile[] = {2, 3, 6, 7, 4, 5};
constexpr int kOrderWithoutFile[] = {2, 3, 4, 5, 6, 7};
}  // namespace

std::span<const ToolbarButton> ToolbarButtons() { return kButtons; }

std::span<const int> ToolbarEnableOrder(bool fileCurrent) {
    if (fileCurrent) return kOrderWithFile;
    return kOrderWithoutFile;
}

}  // namespace lumvex
