#include "core/commands/file_commands.h"

#include "core/commands/file_drop.h"
#include "core/commands/file_transfer.h"
#include "core/texts.h"

namespace lumvex {

void FileCommands::Tell(std::string_view text) {
    ctx_.ports.dialogs.showMessage(std::string(text), MessageIcon::Information);
}

void FileCommands::CopyFile() {
    const std::string& file = ctx_.state.CurrentFile;
    if (file.empty()) return;
    // A file removed since it was shown would leave a drop list that no folder can paste,
    // in place of what the clipboard held: the user is told, and the clipboard kept.
    if (!ctx_.ports.fs.isFile(file)) return Tell(text::kCopyFailed);
    // A busy clipboard leaves it as it was; nothing to tell beyond that.
    ctx_.ports.clipboard.putFileDrop(BuildFileDropBlock({file}));
}

void FileCommands::CopyTo(bool move) {
    const Ports& p = ctx_.ports;
    const std::string source = ctx_.state.CurrentFile;
    if (source.empty()) return;
    const std::string folder = p.dialogs.browseForFolder(std::string(text::kTargetFolderTitle));
    if (folder.empty()) return;
    const std::string target = TargetPathIn(folder, source);
    // The file onto itself: there is nothing to copy, and replacing it would destroy it.
    const SameFile same = CompareFiles(p.fileOps, p.fs, source, target);
    if (same == SameFile::Yes) return;
    // Two names may reach one file: a copy only replaces the target with a complete copy,
    // but a move that removed its source could remove the only copy.
    if (same == SameFile::Unsure && move) return Tell(text::kMoveFailed);
    if (p.fs.isFile(target) &&
        p.questions.ask(std::string(text::kReplaceTarget), MessageIcon::Warning, Answer::No) != Answer::Yes)
        return;
    const bool done = move ? p.fileOps.moveFile(source, target) : p.fileOps.copyFile(source, target);
    if (!done) Tell(move ? text::kMoveFailed : text::kCopyFailed);
}

void FileCommands::Delete() {
    const Ports& p = ctx_.ports;
    const std::string file = ctx_.state.CurrentFile;
    if (file.empty()) return;
    if (p.questions.ask(std::string(text::kConfirmDelete), MessageIcon::Warning, Answer::No) != Answer::Yes) return;
    if (!DeleteImageFile(p.fileOps, file)) Tell(text::kDeleteFailed);
}

void FileCommands::EditExternal() {
    const std::string& file = ctx_.state.CurrentFile;
    if (file.empty()) return;
    if (!ctx_.ports.shellVerbs.edit(file)) Tell(text::kEditorNotStarted);
}

void FileCommands::ShowInFolder() {
    const std::string& file = ctx_.state.CurrentFile;
    if (file.empty()) return;
    ctx_.ports.shellVerbs.showInFolder(file);
}

}  // namespace lumvex
