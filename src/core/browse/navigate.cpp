// Walking the browse list and bringing in files and folders: every move ends in the open
// pipeline.
#include "core/app/viewer_app.h"
#include "core/browse/navigation.h"

namespace lumvex {
namespace {
constexpr const char* kOpenTitle = "打开图片";
constexpr const char* kFolderTitle = "选择目录";
constexpr const char* kNoSuchImage = "图片不存在";
}  // namespace

void ViewerApp::ChangeImage(bool next) {
    // Steps one entry from the current index, with no wrap-around; the target must be below both
    // ImageCount and the list's size, so a stale count alone cannot index past the list.
    const int32_t target = state_.CurrentIndex + (next ? 1 : -1);
    if (target < 0 || target >= state_.ImageCount || target >= int32_t(state_.ImageList.size())) return;
    ShellOpenImage(state_.ImageList[target].Path, false, false, true);
}

void ViewerApp::GoToImage(int32_t index) {
    if (index < 0 || index >= state_.ImageCount || index >= int32_t(state_.ImageList.size())) return;
    ShellOpenImage(state_.ImageList[index].Path, false, false, false);
}

void ViewerApp::OpenFileCommand() {
    std::string path = ports_.view.showOpenDialog(kOpenTitle, OpenDialogFilters());
    if (path.empty()) return;
    ports_.view.processPendingEvents();  // the main window repaints where the dialog was
    ShellOpenImage(path, false, false, false);
}

void ViewerApp::OpenFolderCommand() {
    std::string folder = ports_.view.browseForFolder(kFolderTitle);
    if (folder.empty()) return;
    ports_.view.processPendingEvents();
    ShellOpenImage(folder, false, false, false);
}

void ViewerApp::GoToCommand() {
    std::optional<int32_t> target;
    // The callback checks each entry: it stores the parsed index in target, warns when there is
    // none, and target is read only after the dialog returns.
    ports_.view.runGoToDialog(settings_.AlwaysOnTop, [&](const std::string& text) {
        target = GoToIndexFromText(text, state_.ImageCount);
        if (!target) ports_.view.showMessage(kNoSuchImage, MessageIcon::Warning);
        return target.has_value();
    });
    if (!target) return;
    // Pending events run before GoToImage, so the dialog's area is repainted before the open
    // starts.
    ports_.view.processPendingEvents();
    GoToImage(*target);
}

void ViewerApp::OpenDroppedFile(const std::string& path) {
    // An empty drop path is ignored; any other path goes through the same open as the menu
    // commands.
    if (!path.empty()) ShellOpenImage(path, false, false, false);
}

}  // namespace lumvex
