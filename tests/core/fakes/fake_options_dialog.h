#pragma once
// The options dialog as a script: each press of OK tries the next values in `okTries`
// against the dialog's check, like a user correcting a refused interval; the dialog is
// cancelled when the script runs out.
#include <optional>
#include <string>
#include <vector>

#include "platform/options_dialog.h"

namespace lumvex::test {

struct FakeOptionsDialog : OptionsDialog {
    // Edits applied to the shown values before each OK.
    std::vector<std::function<void(OptionsValues&)>> okTries;
    std::optional<OptionsValues> shown;  // what the last run was filled with
    bool topMost = false;
    std::vector<std::string> refusals;   // the messages the dialog showed
    int runs = 0;

    std::optional<OptionsValues> run(const OptionsValues& values, bool onTop,
                                     const std::function<std::string(const OptionsValues&)>& check) override {
        ++runs;
        shown = values;
        topMost = onTop;
        OptionsValues v = values;
        for (const auto& edit : okTries) {
            edit(v);
            const std::string refusal = check(v);
            if (refusal.empty()) return v;
            refusals.push_back(refusal);
        }
        return std::nullopt;
    }
};

}  // namespace lumvex::test
