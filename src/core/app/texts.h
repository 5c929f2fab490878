#pragma once
// The user-visible texts other than menu captions (those stand in the menu tree).
namespace lumvex::text {

inline constexpr const char* kOnTopMenu = "置顶(&T)";

}  // namespace lumvex::text
