#pragma once
// The association dialog as a scripted answer, remembering how it was opened.
#include <optional>
#include <vector>

#include "platform/association_dialog.h"

namespace lumvex::test {

struct FakeAssociationDialog : AssociationDialog {
    std::optional<AssociationChoice> answer;  // Cancel unless a test ticks boxes
    std::vector<AssociationChoice> shownWith;  // the boxes as ticked on opening, per call
    bool lastTopMost = false;

    std::optional<AssociationChoice> run(const AssociationChoice& initial, bool topMost) override {
        shownWith.push_back(initial);
        lastTopMost = topMost;
        return answer;
    }
};

}  // namespace lumvex::test
