#pragma once
// A small modal dialog built from code: a fixed tool window centred on its owner, modal
// to it, with the standard keyboard handling (Tab, Enter for the default button, Esc).
// Every control keeps its text as its window text.
#include <functional>
#include <string>

#include "win32/window.h"

namespace lumvex::win {

class ModalDialog : public Window {
public:
    // Client size in pixels.
    ModalDialog(HWND owner, std::wstring caption, SIZE client, bool topMost);

    HWND AddLabel(int id, const std::wstring& text, RECT r, DWORD style = 0);
    HWND AddEdit(int id, const std::wstring& text, RECT r, DWORD style = 0);
    HWND AddButton(int id, const std::wstring& text, RECT r, bool isDefault);
    HWND AddListBox(int id, RECT r, DWORD style = 0);
    HWND AddGroupBox(int id, const std::wstring& text, RECT r);
    // Any other control: a child of class `cls` in the dialog's font, visible.
    HWND AddControl(const wchar_t* cls, int id, const std::wstring& text, RECT r, DWORD style, DWORD exStyle = 0);
    // The brush list boxes are painted with (none: the system's window colour).
    void SetListBackground(HBRUSH brush) { listBackground_ = brush; }
    // Owner-drawn list items (LBS_OWNERDRAWFIXED): their height and their drawing.
    void SetOwnerDrawItemHeight(int height) { ownerDrawItemHeight_ = height; }
    std::function<void(const DRAWITEMSTRUCT&)> onDrawItem;
    HWND Item(int id) const { return GetDlgItem(hwnd(), id); }

    // Called for a button press; return true to close the dialog with that id.
    std::function<bool(int id)> onCommand;
    // Runs the dialog until a command closes it; the id that closed it (IDCANCEL for the
    // close box or when the program ends).
    int Run(HWND focus = nullptr);
    void Close(int result);

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    HWND owner_;
    bool topMost_;
    int defaultId_ = IDOK;
    HBRUSH listBackground_ = nullptr;
    int ownerDrawItemHeight_ = 0;
    int result_ = 0;
    bool done_ = false;
};

}  // namespace lumvex::win
