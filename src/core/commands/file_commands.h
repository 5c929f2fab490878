#pragma once
// Commands on the current file: save in another format, the clipboard, copy, move,
// delete, the registered editor and the file's folder.
#include "core/app/context.h"

namespace lumvex {

class FileCommands {
public:
    explicit FileCommands(ViewerContext& ctx) : ctx_(ctx) {}

    void SaveAs() {}
    void CopyFile() {}
    void CopyPicture() {}
    void CopyTo(bool /*move*/) {}
    void EditExternal() {}
    void Delete() {}
    void ShowInFolder() {}

private:
    [[maybe_unused]] ViewerContext& ctx_;
};

}  // namespace lumvex
