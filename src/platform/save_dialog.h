#pragma once
// The save dialog: asks where to write a new file, and in which of the offered types.
#include <string>
#include <vector>

#include "platform/ui_types.h"

namespace lumvex {

struct SaveDialogRequest {
    std::string title;
    std::string defaultName;            // shown in the name box
    std::vector<FileFilter> types;      // the type list, in order
    std::string defaultExtension;       // without the dot; empty: the chosen type's own
};

struct SaveDialogAnswer {
    enum class Outcome { Chosen, Cancelled, Failed };
    Outcome outcome = Outcome::Cancelled;
    std::string path;   // the full path, as the dialog returned it
    int typeIndex = 0;  // 1-based position in `types`
};

struct SaveDialog {
    virtual ~SaveDialog() = default;
    // Modal over the main window; the dialog itself asks before an existing file is replaced.
    virtual SaveDialogAnswer askSavePath(const SaveDialogRequest& request) = 0;
};

}  // namespace lumvex
