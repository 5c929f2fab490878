/*
 * Builds the options dialog in code, fills its controls from `values` and runs it modally.
 * Positions are given in 96-dpi units and scaled to the owner's dpi. Check boxes and lists are set
 * before the dialog runs. On OK the command handler reads every control back into a fresh
 * OptionsValues and asks `check` about it. The dialog yields that value only when `check` returns
 * an empty string; Cancel yields nothing.
 */
#include "win32/options_dialog_win32.h"

#include <span>

#include "core/texts.h"
#include "win32/gdi_util.h"
#include "win32/modal_dialog.h"
#include "win32/text_conv.h"

namespace lumvex::win {
namespace {

// Ids for the group boxes and labels, which are never read back: counting up from 1190 they end at
// 1195, below the control ids that start at 1201.
enum { kIdGeneral = 1190, kIdSlideshow, kIdBrowseLabel, kIdBackColorLabel, kIdIntervalLabel, kIdPlayTypeLabel };

void SetChecked(HWND box, bool on) { SendMessageW(box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }
// Only BST_CHECKED counts, so an indeterminate box reads as unchecked.
bool Checked(HWND box) { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The combo boxes are made without CBS_SORT, so each item keeps its position in `items`, and
// `selected` indexes them in that order.
void FillList(HWND combo, std::span<const std::string_view> items, int selected) {
    for (std::string_view item : items) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// CB_ERR, which is -1, when nothing is selected.
int Selected(HWND combo) { return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)); }

std::wstring TextOf(HWND h) {
    // One extra character because GetWindowTextW counts the terminating null in its buffer size.
    // The resize drops it, and any slack when the text comes back shorter than the length
    // estimate.
    std::wstring s(static_cast<size_t>(GetWindowTextLengthW(h)) + 1, L'\0');
    s.resize(static_cast<size_t>(GetWindowTextW(h, s.data(), static_cast<int>(s.size()))));
    return s;
}

}  // namespace

std::optional<OptionsValues> Win32OptionsDialog::run(const OptionsValues& values, bool topMost,
                                                     const std::function<std::string(const OptionsValues&)>& check) {
    // Laid out in pixels of a 96-dpi screen and placed on whole pixels of the owner's.
    const int dpi = WindowDpi(owner_);
    // Takes a width and height but passes ScaleRect the right and bottom edges: px(20, 26, 270,
    // 20) gives it 20, 26, 290, 46.
    auto px = [dpi](int l, int t, int w, int h) { return ScaleRect(dpi, l, t, l + w, t + h); };
    // Left and top are zero, so right and bottom are the scaled client width and height.
    const RECT client = px(0, 0, 316, 392);
    ModalDialog dlg(owner_, Wide(text::kOptionsTitle), SIZE{client.right, client.bottom}, topMost);
    auto check_box = [&](int id, std::string_view caption, int y) {
        return dlg.AddControl(L"BUTTON", id, Wide(caption), px(20, y, 270, 20), BS_AUTOCHECKBOX | WS_TABSTOP);
    };
    auto list = [&](int id, int x, int y, int w) {
        return dlg.AddControl(L"COMBOBOX", id, L"", px(x, y, w, 200), CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
    };

    dlg.AddGroupBox(kIdGeneral, Wide(text::kOptionsGeneral), px(8, 6, 300, 196));
    HWND onTop = check_box(kIdOptAlwaysOnTop, text::kOptionsAlwaysOnTop, 26);
    HWND playGif = check_box(kIdOptPlayGif, text::kOptionsPlayGif, 48);
    HWND listRecent = check_box(kIdOptListRecent, text::kOptionsListRecent, 70);
    HWND fullPath = check_box(kIdOptFullPath, text::kOptionsFullPath, 92);
    HWND saveSize = check_box(kIdOptSaveSize, text::kOptionsSaveSize, 114);
    dlg.AddLabel(kIdBrowseLabel, Wide(text::kOptionsBrowse), px(20, 146, 44, 16));
    HWND browse = list(kIdOptBrowse, 66, 142, 150);
    dlg.AddLabel(kIdBackColorLabel, Wide(text::kOptionsBackColor), px(20, 174, 44, 16));
    HWND backColor = list(kIdOptBackColor, 66, 170, 150);

    dlg.AddGroupBox(kIdSlideshow, Wide(text::kOptionsSlideshow), px(8, 210, 300, 136));
    dlg.AddLabel(kIdIntervalLabel, Wide(text::kOptionsInterval), px(20, 234, 44, 16));
    HWND interval = dlg.AddEdit(kIdOptInterval, Wide(values.interval), px(66, 230, 40, 22), ES_RIGHT);
    // At most two characters may be typed into the interval field.
    SendMessageW(interval, EM_SETLIMITTEXT, 2, 0);
    HWND unit = list(kIdOptIntervalUnit, 112, 230, 70);
    dlg.AddLabel(kIdPlayTypeLabel, Wide(text::kOptionsPlayType), px(20, 262, 44, 16));
    HWND playType = list(kIdOptPlayType, 66, 258, 116);
    HWND hideMouse = check_box(kIdOptAutoHideMouse, text::kOptionsAutoHideMouse, 290);
    HWND autoFull = check_box(kIdOptAutoFullScr, text::kOptionsAutoFullScr, 314);

    dlg.AddButton(IDOK, Wide(text::kOk), px(150, 358, 75, 24), true);
    dlg.AddButton(IDCANCEL, Wide(text::kCancel), px(233, 358, 75, 24), false);

    // The lists in the order of their controls, then the values.
    FillList(browse, text::kOptionsBrowseItems, values.browse);
    FillList(backColor, text::kOptionsBackColorItems, values.backColor);
    FillList(unit, text::kOptionsIntervalUnits, values.intervalUnit);
    FillList(playType, text::kOptionsPlayTypes, values.playType);
    SetChecked(onTop, values.alwaysOnTop);
    SetChecked(playGif, values.playGif);
    SetChecked(listRecent, values.listRecent);
    SetChecked(fullPath, values.listFullPath);
    SetChecked(saveSize, values.saveSize);
    SetChecked(hideMouse, values.autoHideMouse);
    SetChecked(autoFull, values.autoFullScr);
    // The full-path choice only applies while the recent list is on; the command handler keeps the
    // two in step.
    EnableWindow(fullPath, values.listRecent);

    auto edited = [&] {
        OptionsValues v;
        v.alwaysOnTop = Checked(onTop);
        v.playGif = Checked(playGif);
        v.listRecent = Checked(listRecent);
        v.listFullPath = Checked(fullPath);
        v.saveSize = Checked(saveSize);
        v.browse = Selected(browse);
        v.backColor = Selected(backColor);
        v.interval = Utf8(TextOf(interval));
        v.intervalUnit = Selected(unit);
        v.playType = Selected(playType);
        v.autoHideMouse = Checked(hideMouse);
        v.autoFullScr = Checked(autoFull);
        return v;
    };
    std::optional<OptionsValues> result;
    // The returned bool says whether the dialog should close. The check-box toggle and a refused
    // OK return false to keep it open.
    dlg.onCommand = [&](int id) {
        if (id == kIdOptListRecent) {
            EnableWindow(fullPath, Checked(listRecent));
            return false;
        }
        // Commands other than OK, Cancel and the recent-list box leave the dialog open.
        if (id != IDOK) return id == IDCANCEL;
        OptionsValues v = edited();
        // An empty string means the values are accepted; anything else is shown to the user as the
        // reason.
        const std::string refusal = check(v);
        if (refusal.empty()) {
            result = std::move(v);
            return true;
        }
        // Owned by the dialog, which stays open for the correction.
        MessageBoxW(dlg.hwnd(), Wide(refusal).c_str(), Wide(text::kAppName).c_str(), MB_OK | MB_ICONWARNING);
        // The interval is the only typed field, so focus and a full selection go there for the
        // correction.
        SetFocus(interval);
        SendMessageW(interval, EM_SETSEL, 0, -1);
        return false;
    };
    dlg.Run(onTop);
    // Still empty unless an OK passed `check`, so Cancel yields no value.
    return result;
}

}  // namespace lumvex::win
