#pragma once
// Commands on the current file: save in another format, the clipboard, copy, move,
// delete, the registered editor and the file's folder.
#include "core/app/context.h"

namespace lumvex {

class FileCommands {
public:
    explicit FileCommands(ViewerContext& ctx) : ctx_(ctx) {}

    // Save As: the dialog, then the picture encoded in memory and written whole (save_as.cpp).
    void SaveAs();
    void CopyFile() {}
    void CopyPicture();  // copy_picture.cpp
    void CopyTo(bool /*move*/) {}
    void EditExternal() {}
    void Delete() {}
    void ShowInFolder() {}

private:
    [[maybe_unused]] ViewerContext& ctx_;
};

}  // namespace lumvex
