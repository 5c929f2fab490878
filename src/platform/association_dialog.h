#pragma once
// The association dialog: the image types to register the viewer for, the view and browse
// verbs and the check at start, as ticked boxes.
#include <cstdint>
#include <optional>

namespace lumvex {

struct AssociationChoice {
    int32_t mask = 0;    // bit n: type n is ticked
    bool open = false;   // the view verb on image files
    bool view = false;   // the browse verb on folders and drives
    bool check = false;  // the check at start
};

struct AssociationDialog {
    virtual ~AssociationDialog() = default;
    // Modal over the main window, its boxes ticked as `initial` says. The ticked boxes after
    // OK; nothing after Cancel or when the dialog could not be shown.
    virtual std::optional<AssociationChoice> run(const AssociationChoice& initial, bool topMost) = 0;
};

}  // namespace lumvex
