#pragma once
// Commands on the current file: save in another format, the clipboard, copy, move,
// delete, the registered editor and the file's folder.
#include <string_view>

#include "core/app/context.h"

namespace lumvex {

class FileCommands {
public:
    explicit FileCommands(ViewerContext& ctx) : ctx_(ctx) {}

    // Save As: the dialog, then the picture encoded in memory and written whole (save_as.cpp).
    void SaveAs();
    void CopyPicture();  // copy_picture.cpp

    // The file itself onto the clipboard, for a folder window to paste.
    void CopyFile();
    // Into a folder chosen in the folder browser; a target that exists is replaced only
    // after Yes. The view keeps showing the file under its old path, also after a move.
    void CopyTo(bool move);
    // After Yes, deleted outright (read-only too). The picture stays on screen and the
    // entry in the list.
    void Delete();
    void EditExternal();
    void ShowInFolder();

private:
    void Tell(std::string_view text);

    ViewerContext& ctx_;
};

}  // namespace lumvex
