#pragma once
// "设置关联": the image types, the view and browse verbs and the check at start.
#include <windows.h>

#include "platform/association_dialog.h"

namespace lumvex::win {

// Control ids, read by the tests that drive the dialog.
enum AssocDialogIds : int {
    kAssocIdFrame = 1000,
    kAssocIdFirstType = 1100,  // + bit, for the nine original types
    kAssocIdOpen = 1110,
    kAssocIdView = 1111,
    kAssocIdCheck = 1112,
    kAssocIdFirstAddedType = 1113,  // + bit - 9, for the types added after them (WEBP, AVIF)
    kAssocIdCancel = 1002,  // not IDCANCEL: the Esc key is not bound to it
};

// The box of type `bit`: the ids the nine types and the options had stay as they were.
constexpr int AssocTypeBoxId(int bit) { return bit < 9 ? kAssocIdFirstType + bit : kAssocIdFirstAddedType + bit - 9; }

class Win32AssociationDialog : public AssociationDialog {
public:
    explicit Win32AssociationDialog(HWND owner) : owner_(owner) {}
    std::optional<AssociationChoice> run(const AssociationChoice& initial, bool topMost) override;

private:
    HWND owner_;
};

}  // namespace lumvex::win
