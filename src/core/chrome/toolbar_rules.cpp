#include "core/chrome/toolbar_rules.h"

namespace lumvex {
namespace {
constexpr ToolbarButton kButtons[kToolbarButtons] = {
    {120, "打开文件", MenuId::Open},
    {480, "打开目录", MenuId::OpenDir},
    {960, "图片另存为", MenuId::SaveAs},
    {1320, "复制图片", MenuId::CopyImage},
    {1800, "上一个图片", MenuId::Previous},
    {2160, "下一个图片", MenuId::Next},
    {2640, "放大", MenuId::ZoomIn},
    {3000, "缩小", MenuId::ZoomOut},
    {3480, "实际大小", MenuId::ZoomActual},
    {3840, "适合窗口", MenuId::ZoomFit},
    {4200, "自动适应图像", MenuId::AutoSize},
    {4560, "全屏", MenuId::FullScreen},
    {4920, "幻灯片", MenuId::PlaySlide},
    {5400, "选项", MenuId::Set},
    {5760, "关于", MenuId::About},
};
}  // namespace

std::span<const ToolbarButton> ToolbarButtons() { return kButtons; }

std::vector<std::pair<int, bool>> ToolbarEnabled(const ViewerState& s) {
    if (s.CurrentFile.empty()) return {{2, false}, {3, false}, {4, false}, {5, false}, {6, false}, {7, false}};
    const bool shown = s.ImageShown;
    return {
        {2, shown}, {3, shown}, {6, shown}, {7, shown},
        {4, s.ImageCount != 1 && s.CurrentIndex != 0},
        {5, s.ImageCount != 1 && s.CurrentIndex + 1 != s.ImageCount},
    };
}

}  // namespace lumvex
