#pragma once
// The recent files and folders of the File menu, kept in the settings file.
#include <string>

#include "core/app/context.h"

namespace lumvex {

class RecentLists {
public:
    explicit RecentLists(ViewerContext& ctx) : ctx_(ctx) {}

    // The menus built from the settings at start.
    void Load() {}
    // A path shown by an open joins its list.
    void Add(const std::string& /*path*/, bool /*isFolder*/) {}
    // An item of the menu chosen (`index` 1 is the newest).
    void Open(bool /*folder*/, int /*index*/) {}
    // The menus copied back into the settings at exit.
    void Save() {}

private:
    [[maybe_unused]] ViewerContext& ctx_;
};

}  // namespace lumvex
