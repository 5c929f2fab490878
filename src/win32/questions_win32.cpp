/*
 * Asks a yes/no question in a message box owned by owner_, titled with the application name, with
 * a warning or information icon. The default button follows defaultAnswer, and any result but Yes
 * counts as No.
 */
#include "win32/questions_win32.h"

#include "core/texts.h"
#include "win32/text_conv.h"

namespace lumvex::win {

Answer Win32Questions::ask(const std::string& text, MessageIcon icon, Answer defaultAnswer) {
    const UINT flags = MB_YESNO | (icon == MessageIcon::Warning ? MB_ICONWARNING : MB_ICONINFORMATION) |
                       (defaultAnswer == Answer::No ? MB_DEFBUTTON2 : MB_DEFBUTTON1);
    return MessageBoxW(owner_, Wide(text).c_str(), Wide(text::kAppName).c_str(), flags) == IDYES ? Answer::Yes
                                                                                                : Answer::No;
}

}  // namespace lumvex::win
