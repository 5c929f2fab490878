#pragma once
// The save dialog as a scripted answer, remembering what it was asked.
#include <optional>

#include "platform/save_dialog.h"

namespace lumvex::test {

struct FakeSaveDialog : SaveDialog {
    SaveDialogAnswer answer;  // cancelled unless a test chooses
    std::optional<SaveDialogRequest> asked;
    int calls = 0;

    SaveDialogAnswer askSavePath(const SaveDialogRequest& request) override {
        ++calls;
        asked = request;
        return answer;
    }
    void choose(std::string path, int typeIndex = 1) {
        answer = {SaveDialogAnswer::Outcome::Chosen, std::move(path), typeIndex};
    }
};

}  // namespace lumvex::test
