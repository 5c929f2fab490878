/*
 * Runs the association dialog and applies its choice through a registry helper built fresh for
 * each call from the context's ports. ApplyAssociations lists every refused item in one warning.
 * CheckAtStart opens the dialog when the check is on and a selected type was lost, or when the
 * viewer is not yet installed.
 */
#include "core/commands/associations.h"

#include "core/commands/assoc_registry.h"
#include "core/texts.h"
#include "core/util/text.h"

namespace lumvex {
namespace {

// Built with the data folder, so that applying can write the icon files.
AssocRegistry RegistryOf(const ViewerContext& ctx) {
    return AssocRegistry(ctx.ports.registry, ctx.ports.fs, ctx.ports.shellRegistration, GetDataFolder(ctx.ports.fs));
}

}  // namespace

bool IsUnassociateSwitch(std::string_view arguments) { return FoldCase(TrimBlanks(arguments)) == "/unassociate"; }

void Associations::ShowDialog() {
    Settings& s = ctx_.settings;
    const AssociationChoice initial{s.AssocMask, s.AssocOpen, s.AssocView, s.CheckAssoc};
    const std::optional<AssociationChoice> chosen = ctx_.ports.assocDialog.run(initial, s.AlwaysOnTop);
    if (!chosen) return;  // Cancel changes nothing
    // Bits above the known types are dropped before they are stored.
    s.AssocMask = chosen->mask & kAssocAllTypes;
    s.AssocOpen = chosen->open;
    s.AssocView = chosen->view;
    s.CheckAssoc = chosen->check;
    ApplyAssociations();
}

void Associations::ApplyAssociations() {
    const Settings& s = ctx_.settings;
    const std::vector<std::string> failed = RegistryOf(ctx_).ApplyAssociations(s.AssocMask, s.AssocOpen, s.AssocView);
    if (failed.empty()) return;
    std::string message(text::kAssocFailed);
    for (const std::string& name : failed) message += "\n" + name;
    ctx_.ports.dialogs.showMessage(message, MessageIcon::Warning);
}

bool Associations::IsAssocLost() const {
    // Nothing to lose without a selected type; the data folder is not needed for the test.
    if ((ctx_.settings.AssocMask & kAssocAllTypes) == 0) return false;
    return AssocRegistry(ctx_.ports.registry, ctx_.ports.fs, ctx_.ports.shellRegistration, {})
        .IsAssocLost(ctx_.settings.AssocMask);
}

void Associations::CheckAtStart() {
    // The return makes the dialog open at most once at start, even when both conditions hold.
    if (ctx_.settings.CheckAssoc && IsAssocLost()) {
        ShowDialog();
        return;
    }
    if (!ctx_.settings.Installed) ShowDialog();
}

}  // namespace lumvex
