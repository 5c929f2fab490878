#pragma once
// File associations: the dialog, and the check at start for types another program took.
#include <string_view>

#include "core/app/context.h"

namespace lumvex {

// The uninstaller's switch, "/unassociate" (any case, alone on the command line): the
// viewer takes itself out of the registry and ends, with no window and no settings written.
bool IsUnassociateSwitch(std::string_view arguments);

class Associations {
public:
    explicit Associations(ViewerContext& ctx) : ctx_(ctx) {}

    // The dialog; OK takes the ticked boxes into the settings and applies them.
    void ShowDialog();
    // The first start, or a lost association with the check on, opens the dialog.
    void CheckAtStart();
    // Registers and unregisters by the settings; a change the registry refused is reported.
    void ApplyAssociations();
    // A selected type whose extension now names another program's class.
    bool IsAssocLost() const;

private:
    ViewerContext& ctx_;
};

}  // namespace lumvex
