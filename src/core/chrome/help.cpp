/*
 * Help's actions reach out through the context's ports: the file system and the shell for the help
 * text, and the dialogs for the hotkeys and the about box, which are given the AlwaysOnTop
 * setting.
 */
#include "core/chrome/help.h"

#include "core/chrome/help_texts.h"
#include "core/texts.h"

namespace lumvex {

void Help::ShowHelpText() {
    const std::string help = ctx_.ports.fs.programFolder() + "\\" + kHelpFileName;
    // Without the file, an information message shows instead.
    if (ctx_.ports.fs.isFile(help)) ctx_.ports.shell.openWithShell(help);
    else ctx_.ports.dialogs.showMessage(std::string(text::kHelpFileMissing), MessageIcon::Information);
}

void Help::ShowHotkeys() { ctx_.ports.dialogs.showHotkeyDialog(ctx_.settings.AlwaysOnTop, HotkeyLines()); }

void Help::ShowAbout() {
    const ProgramVersion& v = version_;
    ctx_.ports.dialogs.showAboutDialog(ctx_.settings.AlwaysOnTop, VersionText(v.major, v.minor, v.revision));
}

}  // namespace lumvex
