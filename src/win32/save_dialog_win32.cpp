#include "win32/save_dialog_win32.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "win32/shell_dialogs.h"
#include "win32/text_conv.h"

namespace lumvex::win {

SaveDialogAnswer Win32SaveDialog::askSavePath(const SaveDialogRequest& request) {
    const std::wstring filter = FilterText(request.types);
    // Zero-filled, so the name box shows the default name and nothing after it; room for
    // long paths.
    std::vector<wchar_t> file(32768, L'\0');
    const std::wstring name = Wide(request.defaultName);
    std::copy(name.begin(), name.begin() + std::min(name.size(), file.size() - 1), file.begin());
    const std::wstring title = Wide(request.title), ext = Wide(request.defaultExtension);
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner_;
    ofn.hInstance = GetModuleHandleW(nullptr);
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrTitle = title.c_str();
    // A non-null default extension, even empty, makes the dialog add the chosen type's own
    // extension to a name typed without one.
    ofn.lpstrDefExt = ext.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    SaveDialogAnswer answer;
    if (!GetSaveFileNameW(&ofn)) {
        answer.outcome = CommDlgExtendedError() == 0 ? SaveDialogAnswer::Outcome::Cancelled : SaveDialogAnswer::Outcome::Failed;
        return answer;
    }
    answer.outcome = SaveDialogAnswer::Outcome::Chosen;
    answer.path = Utf8(file.data());
    answer.typeIndex = static_cast<int>(ofn.nFilterIndex);
    return answer;
}

}  // namespace lumvex::win
