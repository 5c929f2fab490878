/*
 * Computes enable states as id and flag pairs for the menu bar and the context menu, from the
 * viewer state alone. An item that needs a picture counts it as shown only while a file is current
 * too, and the browse items compare CurrentIndex with ImageCount.
 */
#include "core/app/menu_state.h"

namespace lumvex {

MenuStates MainMenuEnabled(const ViewerState& s) {
    const bool file = !s.CurrentFile.empty();
    const bool shown = file && s.ImageShown;
    return {
        {MenuId::ZoomIn, shown},   {MenuId::ZoomOut, shown}, {MenuId::CopyPicture, shown},
        {MenuId::Wp, shown},       {MenuId::OtherEdit, shown}, {MenuId::ResOpen, file},
        {MenuId::SaveAs, file},    {MenuId::CopyFile, file},  {MenuId::CopyTo, file},
        {MenuId::MoveTo, file},    {MenuId::Del, file},
    };
}

MenuStates ContextMenuEnabled(const ViewerState& s) {
    const bool file = !s.CurrentFile.empty();
    const bool shown = file && s.ImageShown;
    // With n = 1 and i = 0 every browse item is off. With n = 3 and i = 2 only Previous, First and
    // GoToImage are on, because Next needs i < 2 and Last needs i + 1 != 3.
    const int32_t i = s.CurrentIndex, n = s.ImageCount;
    return {
        {MenuId::Next, file && i < n - 1},
        {MenuId::Previous, file && i > 0},
        {MenuId::First, file && n > 1 && i != 0},
        {MenuId::Last, file && n > 1 && i + 1 != n},
        {MenuId::GoToImage, file && n > 1},
        {MenuId::SizeConIn, shown},
        {MenuId::SizeConOut, shown},
        {MenuId::Wallpaper, shown},
        {MenuId::CopyImage, shown},
        {MenuId::OtherEditCon, shown},
        {MenuId::Other, file},
        {MenuId::CopyToCon, file},
        {MenuId::MoveToCon, file},
        {MenuId::GoFile, file},
    };
}

}  // namespace lumvex
