#pragma once
// Yes/No questions as message boxes owned by the main window.
#include <windows.h>

#include "platform/questions.h"

namespace lumvex::win {

class Win32Questions : public Questions {
public:
    explicit Win32Questions(HWND owner) : owner_(owner) {}
    Answer ask(const std::string& text, MessageIcon icon, Answer defaultAnswer) override;

private:
    HWND owner_;
};

}  // namespace lumvex::win
