#pragma once
// Questions the user answers with Yes or No, in a message box with the application's
// title as caption.
#include <string>

#include "platform/ui_types.h"

namespace lumvex {

enum class Answer { Yes, No };

struct Questions {
    virtual ~Questions() = default;
    // `defaultAnswer` is the button that has the focus, the one Enter presses. Anything
    // but a click on Yes answers No.
    virtual Answer ask(const std::string& text, MessageIcon icon, Answer defaultAnswer) = 0;
};

}  // namespace lumvex
