/*
 * Builds and runs a modal dialog made in code. The constructor registers the class, sizes the
 * frame so that the client area has the requested size, and centres it on the owner. The Add
 * helpers create child controls in the owner's UI font. Run disables the owner and pumps messages
 * until Close sets done_. HandleMessage answers the default-button query, owner-draw measuring and
 * drawing, and control colours, and turns button clicks and the close box into Close calls,
 * filtered through onCommand. Controls are added between construction and Run, which destroys the
 * window when it returns.
 */
#include "win32/modal_dialog.h"

#include "win32/controls.h"

namespace lumvex::win {
namespace {
const wchar_t kDialogClass[] = L"LumvexDialog";
}

ModalDialog::ModalDialog(HWND owner, std::wstring caption, SIZE client, bool topMost) : owner_(owner), topMost_(topMost) {
    Register(kDialogClass, 0, GetSysColorBrush(COLOR_BTNFACE));
    // No WS_CLIPCHILDREN: a group box paints only its frame and relies on the dialog
    // painting the face colour beneath it.
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const DWORD ex = WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    RECT r{0, 0, client.cx, client.cy};
    // Grows the client rectangle by the caption and frame of this style, so w and h are the outer
    // size whose client area is exactly client.cx by client.cy.
    AdjustWindowRectEx(&r, style, FALSE, ex);
    const int w = r.right - r.left, h = r.bottom - r.top;
    RECT o{};
    GetWindowRect(owner, &o);
    // Centres the outer rectangle on the owner's: an owner spanning 100..900 and a 300-wide dialog
    // give x = 100 + (800 - 300) / 2 = 350.
    const int x = o.left + ((o.right - o.left) - w) / 2, y = o.top + ((o.bottom - o.top) - h) / 2;
    Create(kDialogClass, caption.c_str(), style, ex, x, y, w, h, owner, nullptr);
}

HWND ModalDialog::AddControl(const wchar_t* cls, int id, const std::wstring& text, RECT r, DWORD style, DWORD exStyle) {
    HWND h = CreateWindowExW(exStyle, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             GetModuleHandleW(nullptr), nullptr);
    // Without WM_SETFONT a child control draws in the system font; FALSE skips the redraw while
    // the dialog is still hidden.
    if (h) SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont(owner_)), FALSE);
    return h;
}

HWND ModalDialog::AddLabel(int id, const std::wstring& text, RECT r, DWORD style) {
    return AddControl(L"STATIC", id, text, r, SS_LEFT | style);
}

HWND ModalDialog::AddEdit(int id, const std::wstring& text, RECT r, DWORD style) {
    return AddControl(L"EDIT", id, text, r, WS_TABSTOP | ES_AUTOHSCROLL | style, WS_EX_CLIENTEDGE);
}

HWND ModalDialog::AddButton(int id, const std::wstring& text, RECT r, bool isDefault) {
    // Recorded for DM_GETDEFID, so Enter presses this button; if several are added as default, the
    // last one wins.
    if (isDefault) defaultId_ = id;
    return AddControl(L"BUTTON", id, text, r, WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON));
}

HWND ModalDialog::AddListBox(int id, RECT r, DWORD style) {
    return AddControl(L"LISTBOX", id, L"", r, WS_VSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT | style, WS_EX_CLIENTEDGE);
}

HWND ModalDialog::AddGroupBox(int id, const std::wstring& text, RECT r) {
    return AddControl(L"BUTTON", id, text, r, BS_GROUPBOX);
}

void ModalDialog::Close(int result) {
    // Only sets flags: Run's loop sees done_ once the current message returns, and Run destroys
    // the window.
    result_ = result;
    done_ = true;
}

int ModalDialog::Run(HWND focus) {
    // If creation failed, this returns IDCANCEL without disabling the owner.
    if (!hwnd()) return IDCANCEL;
    SetWindowPos(hwnd(), topMost_ ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // EnableWindow returns nonzero when the window was already disabled, so the owner is
    // re-enabled later only if this call disabled it; an owner that was already disabled stays
    // disabled.
    const bool ownerWasEnabled = owner_ && !EnableWindow(owner_, FALSE);
    ShowWindow(hwnd(), SW_SHOW);
    // With no focus given, the first tab stop gets it.
    SetFocus(focus ? focus : GetNextDlgTabItem(hwnd(), nullptr, FALSE));
    MSG msg;
    while (!done_) {
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        // 0 is WM_QUIT and -1 an error: the quit is posted again (exit code 1 for an error) so the
        // outer loop ends too.
        if (got <= 0) {
            PostQuitMessage(got == 0 ? static_cast<int>(msg.wParam) : 1);  // the main loop ends the program
            result_ = IDCANCEL;
            break;
        }
        // IsDialogMessageW handles Tab, Enter and Esc, which arrive here as WM_COMMAND with lp 0.
        if (!IsDialogMessageW(hwnd(), &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // The owner comes back before the dialog goes, so activation returns to it.
    if (owner_ && ownerWasEnabled) EnableWindow(owner_, TRUE);
    ShowWindow(hwnd(), SW_HIDE);
    if (owner_) SetActiveWindow(owner_);
    DestroyWindow(hwnd());
    return result_;
}

LRESULT ModalDialog::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        // Tells IsDialogMessageW which button Enter presses; DC_HASDEFID in the high word marks
        // the id as valid.
        case DM_GETDEFID: return MAKELRESULT(defaultId_, DC_HASDEFID);
        case WM_MEASUREITEM:
            // A height of 0 leaves the list box's own measuring in place.
            if (ownerDrawItemHeight_ > 0) {
                reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = static_cast<UINT>(ownerDrawItemHeight_);
                return TRUE;
            }
            break;
        case WM_DRAWITEM:
            if (onDrawItem) {
                onDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
                return TRUE;
            }
            break;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            // Labels, frames and buttons on the dialog's own face colour.
            SetBkColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        case WM_CTLCOLORLISTBOX:
            if (listBackground_) {
                SetBkColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_BTNFACE));
                return reinterpret_cast<LRESULT>(listBackground_);
            }
            break;
        case WM_COMMAND: {
            const int id = LOWORD(wp);
            // Button clicks and commands without a control (Enter, Esc) are handled; other
            // notifications, such as edit changes, go to Default. Without onCommand only IDOK and
            // IDCANCEL close the dialog.
            if (HIWORD(wp) == BN_CLICKED || lp == 0) {
                if (onCommand ? onCommand(id) : (id == IDOK || id == IDCANCEL)) Close(id);
                return 0;
            }
            break;
        }
        case WM_CLOSE:
            // The close box is routed through onCommand as IDCANCEL, and a false result keeps the
            // dialog open. WM_CLOSE never reaches Default, so the window is not destroyed here.
            if (!onCommand || onCommand(IDCANCEL)) Close(IDCANCEL);
            return 0;
    }
    return Default(msg, wp, lp);
}

}  // namespace lumvex::win
