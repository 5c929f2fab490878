/*
 * Builds a modal dialog of check boxes, one per image type in the initial mask plus the open, view
 * and check options, with OK and Cancel buttons below. The layout is worked out in 96-dpi units
 * and scaled to the owner's DPI rectangle by rectangle. A command callback reads every box back
 * into a new AssociationChoice on OK. Any other way out leaves the result empty, so the caller
 * gets nullopt.
 */
#include "win32/association_dialog_win32.h"

#include "core/commands/assoc_registry.h"
#include "core/texts.h"
#include "win32/controls.h"
#include "win32/gdi_util.h"
#include "win32/modal_dialog.h"
#include "win32/text_conv.h"

namespace lumvex::win {
namespace {

// Makes an auto check box as a child of the dialog, in the font for the owner's DPI. On a failed
// create it returns null before the font or check state is set, and callers ignore the result.
HWND AddCheckBox(ModalDialog& dlg, HWND owner, int id, std::string_view text, RECT r, bool checked) {
    HWND h = CreateWindowExW(0, L"BUTTON", Wide(std::string(text)).c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                             r.left, r.top, r.right - r.left, r.bottom - r.top, dlg.hwnd(),
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (!h) return nullptr;
    SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont(owner)), FALSE);
    SendMessageW(h, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    return h;
}

// Looks the box up by control id; a box that was never created does not read as checked.
bool Checked(const ModalDialog& dlg, int id) { return SendMessageW(dlg.Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

}  // namespace

std::optional<AssociationChoice> Win32AssociationDialog::run(const AssociationChoice& initial, bool topMost) {
    // One column of boxes in the frame: the types, then the three options after a gap.
    const int rowH = 20, boxW = 232, left = 22, gap = 8, bw = 75, bh = 24;
    // Worked numbers, for 11 types: optionsTop is 30 + 11 * 20 + 8 = 258.
    const int typesTop = 30, optionsTop = typesTop + kAssocTypeCount * rowH + gap;
    // Three option rows plus a 10-unit margin: 258 + 60 + 10 = 328.
    const int frameBottom = optionsTop + 3 * rowH + 10;
    // The client area is 22 + 232 + 22 = 276 units wide and 328 + 24 + 22 = 374 units high.
    const int clientW = left + boxW + 22, clientH = frameBottom + bh + 22;
    // Designed in pixels of a 96-dpi screen.
    const int dpi = WindowDpi(owner_);
    // Every control rectangle goes through px, so the whole layout scales together from the same
    // DPI.
    auto px = [dpi](int l, int t, int r, int b) { return ScaleRect(dpi, l, t, r, b); };
    const RECT client = px(0, 0, clientW, clientH);
    ModalDialog dlg(owner_, Wide(text::kAssocTitle), SIZE{client.right, client.bottom}, topMost);
    // With no window the result is nullopt, the same as a cancel.
    if (!dlg.hwnd()) return std::nullopt;
    dlg.AddGroupBox(kAssocIdFrame, Wide(text::kAssocFrame), px(10, 8, clientW - 10, frameBottom));
    for (int bit = 0; bit < kAssocTypeCount; ++bit) {
        const int y = typesTop + bit * rowH;
        // Each box is rowH - 2 high, leaving a 2-unit gap per row. Its state is bit `bit` of the
        // initial mask, and AssocTypeBoxId keeps the ids stable across the nine original and the
        // later types.
        AddCheckBox(dlg, owner_, AssocTypeBoxId(bit), text::kAssocTypeNames[bit], px(left, y, left + boxW, y + rowH - 2),
                    (initial.mask >> bit) & 1);
    }
    const struct {
        int id;
        std::string_view text;
        bool checked;
    } options[] = {{kAssocIdOpen, text::kAssocOpenBox, initial.open},
                   {kAssocIdView, text::kAssocViewBox, initial.view},
                   {kAssocIdCheck, text::kAssocCheckBox, initial.check}};
    for (int i = 0; i < 3; ++i) {
        const int y = optionsTop + i * rowH;
        AddCheckBox(dlg, owner_, options[i].id, options[i].text, px(left, y, left + boxW, y + rowH - 2),
                    options[i].checked);
    }
    const int by = frameBottom + 12;
    // Both buttons are 75 units wide and right-aligned. OK spans clientW - 168 to clientW - 93,
    // Cancel spans clientW - 85 to clientW - 10, leaving an 8-unit gap between them.
    dlg.AddButton(IDOK, Wide(text::kOk), px(clientW - 2 * bw - 18, by, clientW - bw - 18, by + bh), true);
    dlg.AddButton(kAssocIdCancel, Wide(text::kCancel), px(clientW - bw - 10, by, clientW - 10, by + bh), false);

    std::optional<AssociationChoice> chosen;
    // Only the OK branch fills `chosen`, and only when it is pressed. The mask starts from the
    // AssociationChoice default and gains one bit per checked type box.
    dlg.onCommand = [&](int id) {
        if (id == IDOK) {
            AssociationChoice c;
            for (int bit = 0; bit < kAssocTypeCount; ++bit)
                if (Checked(dlg, AssocTypeBoxId(bit))) c.mask |= 1 << bit;
            c.open = Checked(dlg, kAssocIdOpen);
            c.view = Checked(dlg, kAssocIdView);
            c.check = Checked(dlg, kAssocIdCheck);
            chosen = c;
            return true;
        }
        if (id == kAssocIdCancel) return true;
        // IDCANCEL comes from the close box, and from Esc, which this dialog leaves unbound.
        if (id == IDCANCEL) return (GetKeyState(VK_ESCAPE) & 0x8000) == 0;
        return false;
    };
    dlg.Run(dlg.Item(IDOK));
    // Empty unless OK ran the branch above.
    return chosen;
}

}  // namespace lumvex::win
