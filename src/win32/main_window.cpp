/*
 * Builds the main window and its child windows, menus, accelerators, cursors and timers, and acts
 * as the application's window port. Calls from ViewerApp come in through the lower-case methods
 * and are turned into Win32 calls. Win32 input travels the other way: HandleMessage, the image box
 * and view-area mouse callbacks, PreTranslate and the thread's message hook all forward to app_,
 * and they do nothing until app_ is set. Window setup must finish with CreateMain before anything
 * else, since every other method works on its handles. DPI state (dpi_, the cursors, the file
 * icon's path) is kept so that ApplyDpi and LoadCursors can redo their sizing when the DPI
 * changes.
 */
#include "win32/main_window.h"

#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <vector>

#include "core/app/menu_tree.h"
#include "core/texts.h"
#include "core/view/key_map.h"
#include "win32/gdi_util.h"
#include "win32/help_dialogs.h"
#include "win32/shell_dialogs.h"
#include "win32/stats_channel.h"
#include "win32/res/resource.h"  // IDI_LUMVEX
#include "win32/text_conv.h"

namespace lumvex::win {
namespace {
// The view area's colour when it is created, until setViewBackground replaces it.
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr UINT_PTR kTrackTimer = 1;  // timTrack: the toolbar's hover tracking
// WM_TIMER tells the timers apart by these ids; CreateMain sets kTrackTimer.
constexpr UINT_PTR kPlayTimer = 2, kHideMouseTimer = 3, kWaitTimer = 4;

// Takes the width and height form of PixelRect, keeps the z-order and does not activate.
void Place(HWND h, const PixelRect& r) {
    SetWindowPos(h, nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The one window the thread's hook reports to (a hook has no place for a pointer of its own).
MainWindow* g_hookTarget = nullptr;

// GetKeyState is negative while a key is down, as of the message being processed.
int ModifierBits() {
    return (GetKeyState(VK_SHIFT) < 0 ? kShiftBit : 0) | (GetKeyState(VK_CONTROL) < 0 ? kCtrlBit : 0) |
           (GetKeyState(VK_MENU) < 0 ? kAltBit : 0);
}

// Left is 1, right is 2 and middle is 4, so left plus middle gives 5.
int ButtonBits(WPARAM wp) {
    return ((wp & MK_LBUTTON) ? 1 : 0) | ((wp & MK_RBUTTON) ? 2 : 0) | ((wp & MK_MBUTTON) ? 4 : 0);
}

// wParam carries Shift and Ctrl but not Alt, so Alt is read from the key state.
int ShiftBits(WPARAM wp) {
    return ((wp & MK_SHIFT) ? kShiftBit : 0) | ((wp & MK_CONTROL) ? kCtrlBit : 0) | (GetKeyState(VK_MENU) < 0 ? kAltBit : 0);
}

// What the viewer tells apart of a message its hook saw.
HookEvent TranslateHookMessage(const MSG& m, bool removing, bool onImageBox) {
    using Kind = HookEvent::Kind;
    // Messages that match no case below keep the HookEvent's default kind.
    HookEvent e;
    e.removing = removing;
    e.onImageBox = onImageBox;
    switch (m.message) {
        case WM_KEYDOWN: case WM_SYSKEYDOWN: e.kind = Kind::KeyDown; e.key = static_cast<int>(m.wParam); break;
        case WM_KEYUP: case WM_SYSKEYUP: e.kind = Kind::KeyUp; e.key = static_cast<int>(m.wParam); break;
        case WM_MOUSEMOVE: e.kind = Kind::MouseMove; break;
        case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: e.kind = Kind::MiddleDown; break;
        case WM_MOUSEWHEEL: e.kind = Kind::Wheel; e.wheelDelta = GET_WHEEL_DELTA_WPARAM(m.wParam); break;
        case WM_MOUSELEAVE: e.kind = Kind::MouseLeave; break;
        default:
            // The rest of the mouse range, such as left and right button messages, becomes
            // OtherMouse. WM_MOUSELEAVE lies outside that range, which is why it has its own case.
            if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSEWHEEL) e.kind = Kind::OtherMouse;
            break;
    }
    return e;
}

// A tab before the shortcut text makes the menu draw it in its own right-hand column; a null or
// empty shortcut gives the caption alone.
std::wstring Caption(const MenuEntry& e) {
    std::wstring c = Wide(e.caption);
    if (e.shortcut.text && *e.shortcut.text) c += L"\t" + Wide(e.shortcut.text);
    return c;
}
}  // namespace

MainWindow::MainWindow() = default;
MainWindow::~MainWindow() = default;

// The children are made in parent order: the view area, then the image box inside it and the GIF
// control inside the box; the status bar, then its panels and the file icon inside the path panel;
// the splits inside the toolbar strip. ApplyDpi positions the file icon and panels, so it runs
// after they exist. False only when the main window itself cannot be made.
bool MainWindow::CreateMain() {
    HINSTANCE inst = GetModuleHandleW(nullptr);
    icon_.reset(static_cast<HICON>(LoadImageW(inst, MAKEINTRESOURCEW(IDI_LUMVEX), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                              GetSystemMetrics(SM_CYICON), 0)));
    iconSmall_.reset(static_cast<HICON>(LoadImageW(inst, MAKEINTRESOURCEW(IDI_LUMVEX), IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0)));
    // The class gets the large icon; the small one is set on the window through WM_SETICON.
    Register(kMainWindowClass, CS_DBLCLKS, GetSysColorBrush(COLOR_BTNFACE), icon_.get());
    if (!Create(kMainWindowClass, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, CW_USEDEFAULT, CW_USEDEFAULT,
                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr))
        return false;
    SendMessageW(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(iconSmall_.get()));
    // Read before LoadCursors and the toolbar, which are both sized by it.
    dpi_ = WindowDpi(hwnd());
    LoadCursors();
    BuildMenus();
    toolbarStrip_.CreateIn(hwnd(), kIdToolbar, GetSysColor(COLOR_BTNFACE));
    viewArea_.CreateIn(hwnd(), kIdViewArea, kGrey);
    imageBox_.CreateIn(viewArea_.hwnd(), kIdImageBox);
    gif_.CreateIn(imageBox_.hwnd(), kIdGif);
    gif_.control().setBackColor(0xFFFFFF);
    gif_.control().setBorderStyle(0);
    gif_.setAutoSize(false);
    imageBox_.onMouse = [this](UINT m, WPARAM w, LPARAM l) { OnImageMouse(m, w, l); };
    viewArea_.onMouse = [this](UINT m, WPARAM w, LPARAM l) { OnViewAreaMouse(m, w, l); };
    statusBar_.CreateIn(hwnd(), kIdStatusBar, GetSysColor(COLOR_BTNFACE));
    for (int i = 0; i < kPanelCount; ++i) panels_[i].CreateIn(statusBar_.hwnd(), kIdPanelBase + i);
    fileIcon_.CreateIn(panels_[kPathPanel].hwnd(), kIdFileIcon);
    for (int i = 0; i < kSplitCount; ++i) splits_[i].CreateIn(toolbarStrip_.hwnd(), kIdSplitBase + i);
    toolbar_.Create(toolbarStrip_.hwnd(), dpi_);
    ApplyDpi();
    // Clicks that come before Attach sets app_ are dropped.
    toolbar_.onClick = [this](int index, PixelPoint at) {
        if (app_) app_->OnToolbarClick(index, at);
    };
    // The toolbar's hover frame follows the cursor on this tick.
    SetTimer(hwnd(), kTrackTimer, 50, nullptr);
    return true;
}

// The cursors_ slots follow CursorFor: 0 move, 1 grab, 2 select, 3 zoom.
void MainWindow::LoadCursors() {
    HINSTANCE inst = GetModuleHandleW(nullptr);
    // The view's own cursors at the size of the window's DPI (the resource holds several);
    // the system's shapes stand in if a resource is missing.
    const struct {
        int id;
        const wchar_t* fallback;
    } cursors[] = {{IDC_CURSOR_MOVE, IDC_SIZEALL}, {IDC_CURSOR_GRAB, IDC_SIZEALL}, {IDC_CURSOR_SELECT, IDC_CROSS},
                   {IDC_CURSOR_ZOOM, IDC_CROSS}};
    const int size = NearestArtSize(32, dpi_, kCursorSizes);
    std::array<unique_icon, 4> loaded;
    for (size_t i = 0; i < 4; ++i) {
        loaded[i].reset(static_cast<HCURSOR>(LoadImageW(inst, MAKEINTRESOURCEW(cursors[i].id), IMAGE_CURSOR, size, size, 0)));
        // The system cursors used as fallbacks are shared and not owned, so only the loaded ones
        // go into `loaded`.
        cursors_[i] = loaded[i] ? loaded[i].get() : LoadCursorW(nullptr, cursors[i].fallback);
    }
    // The new ones in place before the old ones go.
    if (imageBox_.hwnd()) imageBox_.SetCursorHandle(CursorFor(imageCursor_));
    if (zoomCursor_) {
        imageBox_.SetOverrideCursor(cursors_[3]);
        SetCursor(cursors_[3]);
    }
    // The old owned cursors are destroyed here, only after the box and the screen have switched to
    // the new handles.
    ownCursors_ = std::move(loaded);
}

// The DPI is stored as a window property, which WM_DESTROY removes. The path panel reserves the
// icon plus the gap: an icon of 16 and a gap of 1 reserve 17 pixels.
void MainWindow::ApplyDpi() {
    SetPropW(hwnd(), kDpiProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(dpi_)));
    toolbar_.SetDpi(dpi_);
    // The small icon of the DPI at one designed pixel from the panel's edge, the text after it.
    const int icon = SmallIconSize(dpi_), gap = std::max(1, ScaleToDpi(1, dpi_));
    SetWindowPos(fileIcon_.hwnd(), nullptr, gap, gap, icon, icon, SWP_NOZORDER | SWP_NOACTIVATE);
    panels_[kPathPanel].ReserveLeft(icon + gap);
    // Redrawn at the new size only once a path has been shown.
    if (!iconPath_.empty()) fileIcon_.ShowFor(iconPath_, icon);
    for (Panel& p : panels_) InvalidateRect(p.hwnd(), nullptr, TRUE);
}

void MainWindow::OnDpiChanged(int dpi, const RECT& suggested) {
    // Only a positive DPI that differs from the current one redoes the sizing; the suggested
    // rectangle is applied in any case.
    if (dpi > 0 && dpi != dpi_) {
        dpi_ = dpi;
        ApplyDpi();
        // After ApplyDpi, so the cursors are loaded at the updated dpi_.
        LoadCursors();
    }
    SetWindowPos(hwnd(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // The strips again at the new DPI, also when the suggested size is the old one.
    if (app_) app_->OnResize();
}

// Builds from the flat, ordered MainMenuTree, where each entry's depth places it under the most
// recent popup one level up. Each popup is recorded in popupIds_ so that WM_INITMENUPOPUP and
// setRecentMenu can find it by MenuId.
void MainWindow::BuildMenus() {
    HMENU bar = CreateMenu();
    std::vector<HMENU> stack;  // open pop-ups by depth
    std::vector<ACCEL> accels;
    for (const MenuEntry& e : MainMenuTree()) {
        // Keeps the popups of the levels above: an entry at depth 2 keeps stack[0] and stack[1]
        // and takes stack[1] as its parent.
        stack.resize(e.depth);
        HMENU parent = e.depth == 0 ? nullptr : stack.back();
        if (e.kind == MenuKind::Popup) {
            HMENU popup = CreatePopupMenu();
            popupIds_.push_back({popup, e.id});
            if (e.depth == 0 && e.hidden) {
                (e.id == MenuId::ContextMenu ? contextMenu_ : selectMenu_).reset(popup);
            } else {
                HMENU owner = e.depth == 0 ? bar : parent;
                AppendMenuW(owner, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), Caption(e).c_str());
                // The submenu's own item gets its id too, so that it is enabled by id like any other.
                MENUITEMINFOW info{};
                info.cbSize = sizeof info;
                info.fMask = MIIM_ID;
                info.wID = static_cast<UINT>(e.id);
                // The item just appended is the owner's last one, found by position.
                SetMenuItemInfoW(owner, static_cast<UINT>(GetMenuItemCount(owner) - 1), TRUE, &info);
            }
            // Pushed even when hidden, so that its children are added to it.
            stack.push_back(popup);
            continue;
        }
        if (e.hidden || !parent) continue;  // hidden separators come with the recent lists
        if (e.kind == MenuKind::Separator) AppendMenuW(parent, MF_SEPARATOR, static_cast<UINT_PTR>(e.id), nullptr);
        else AppendMenuW(parent, MF_STRING | (IsRadio(e.command) ? MFT_RADIOCHECK : 0), static_cast<UINT_PTR>(e.id),
                         Caption(e).c_str());
        // Only Ctrl is taken as a modifier, and the accelerator sends the entry's id as its
        // command.
        if (e.shortcut.vk)
            accels.push_back({static_cast<BYTE>(FVIRTKEY | (e.shortcut.ctrl ? FCONTROL : 0)), e.shortcut.vk,
                              static_cast<WORD>(e.id)});
    }
    SetMenu(hwnd(), bar);
    // With no shortcuts there is no table, and PreTranslate then never consumes a message.
    if (!accels.empty()) accel_.reset(CreateAcceleratorTableW(accels.data(), static_cast<int>(accels.size())));
}

bool MainWindow::PreTranslate(MSG& msg) {
    // IsChild is true for descendants at any depth, so keys in the image box count as ours.
    const bool ours = msg.hwnd == hwnd() || IsChild(hwnd(), msg.hwnd);
    if (!ours) return false;
    // Keys go to the app before accelerator translation, and they still do when an accelerator
    // consumes the message. Exceptions are swallowed so the message loop keeps running.
    if (app_) {
        try {
            if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
                app_->OnKeyDown(static_cast<int>(msg.wParam), ModifierBits());
            else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP)
                app_->OnKeyUp();
        } catch (...) {
        }
    }
    // True means the accelerator handled the message, and the caller skips translate and dispatch.
    return accel_ && TranslateAcceleratorW(hwnd(), accel_.get(), &msg);
}

void MainWindow::setTitle(const std::string& text) { SetWindowTextW(hwnd(), WideForDisplay(text).c_str()); }

PixelRect MainWindow::windowRect() const {
    RECT r{};
    GetWindowRect(hwnd(), &r);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

WindowState MainWindow::windowState() const {
    if (IsIconic(hwnd())) return WindowState::Minimized;
    if (IsZoomed(hwnd())) return WindowState::Maximized;
    return WindowState::Normal;
}

// A client rectangle always starts at (0, 0), so right and bottom are the size.
PixelSize MainWindow::clientSize() const {
    RECT r{};
    GetClientRect(hwnd(), &r);
    return {r.right, r.bottom};
}

PixelSize MainWindow::screenSize() const { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

// One entry per monitor whose information can be read: its work area, as left, top, width and
// height.
std::vector<PixelRect> MainWindow::workAreas() const {
    std::vector<PixelRect> areas;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR m, HDC, LPRECT, LPARAM out) -> BOOL {
            MONITORINFO info{};
            info.cbSize = sizeof info;
            if (GetMonitorInfoW(m, &info)) {
                const RECT& r = info.rcWork;
                reinterpret_cast<std::vector<PixelRect>*>(out)->push_back({r.left, r.top, r.right - r.left, r.bottom - r.top});
            }
            // TRUE keeps the enumeration going over every monitor.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&areas));
    return areas;
}

void MainWindow::moveWindow(const PixelRect& outer) {
    SetWindowPos(hwnd(), nullptr, outer.left, outer.top, outer.width, outer.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The outer size is computed for the current style, extended style and menu. A client of 800 x 600
// starts as {0, 0, 800, 600} and grows by the frame on every side; SWP_NOMOVE keeps the position.
void MainWindow::setClientSize(const PixelSize& client) {
    RECT r{0, 0, client.width, client.height};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_STYLE)), GetMenu(hwnd()) != nullptr,
                       static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_EXSTYLE)));
    SetWindowPos(hwnd(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

void MainWindow::maximize() { ShowWindow(hwnd(), SW_MAXIMIZE); }

void MainWindow::show() {
    // ShowWindow is called only when the window is hidden; UpdateWindow then paints any pending
    // update at once.
    if (!IsWindowVisible(hwnd())) ShowWindow(hwnd(), SW_SHOW);
    UpdateWindow(hwnd());
}

void MainWindow::setTopMost(bool on) {
    SetWindowPos(hwnd(), on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
}

void MainWindow::setFrameless(bool remove) {
    constexpr LONG_PTR kFrameBits = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    const LONG_PTR style = GetWindowLongPtrW(hwnd(), GWL_STYLE);
    SetWindowLongPtrW(hwnd(), GWL_STYLE, remove ? (style & ~kFrameBits) : (style | kFrameBits));
    // The style change reaches the frame only through SWP_FRAMECHANGED.
    SetWindowPos(hwnd(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void MainWindow::addOnTopSystemMenu() {
    HMENU sys = GetSystemMenu(hwnd(), FALSE);
    AppendMenuW(sys, MF_SEPARATOR, 0, nullptr);
    // The item comes back as WM_SYSCOMMAND with kOnTopSystemCommand, which HandleMessage passes to
    // the app.
    AppendMenuW(sys, MF_STRING, kOnTopSystemCommand, Wide(text::kOnTopMenu).c_str());
}

void MainWindow::checkOnTopSystemMenu(bool on) {
    CheckMenuItem(GetSystemMenu(hwnd(), FALSE), kOnTopSystemCommand, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

void MainWindow::placeStrips(const MainLayoutPx& layout) {
    // Kept for PaintTopLines. The invalidated band runs from the top to twice line2Y, so both
    // lines are repainted.
    layout_ = layout;
    Place(toolbarStrip_.hwnd(), layout.toolbar);
    Place(viewArea_.hwnd(), layout.viewArea);
    Place(statusBar_.hwnd(), layout.statusBar);
    for (int i = 0; i < kPanelCount; ++i) Place(panels_[i].hwnd(), layout.panels[i]);
    for (int i = 0; i < kSplitCount; ++i) Place(splits_[i].hwnd(), layout.splits[i]);
    RECT top{0, 0, layout.lineWidth, 2 * layout.line2Y};
    InvalidateRect(hwnd(), &top, FALSE);
}

void MainWindow::PaintTopLines(HDC dc) {
    // Each line as thick as the gap between them: one designed pixel.
    const int thick = std::max(1, layout_.line2Y - layout_.line1Y);
    DrawBevelLine(dc, {0, layout_.line1Y, layout_.lineWidth - 1, layout_.line1Y + thick - 1, false});
    DrawBevelLine(dc, {0, layout_.line2Y, layout_.lineWidth - 1, layout_.line2Y + thick - 1, true});
}

void MainWindow::setViewBackground(uint32_t rgb) {
    viewArea_.SetBackground(ToColorRef(rgb));
    imageBox_.SetBackground(ToColorRef(rgb));  // transparent parts show the viewing area's colour
}

void MainWindow::setPanelText(int panel, const std::string& text) {
    // Panels out of range are ignored.
    if (panel >= 0 && panel < kPanelCount) panels_[panel].SetText(WideForDisplay(text));
}

std::string MainWindow::panelText(int panel) const {
    if (panel < 0 || panel >= kPanelCount) return {};
    const int n = GetWindowTextLengthW(panels_[panel].hwnd());
    // One extra character for the terminator; the result is then cut to the length actually
    // copied.
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(panels_[panel].hwnd(), text.data(), n + 1)));
    return Utf8(text);
}

void MainWindow::setMenuChecked(MenuId id, bool checked) {
    const UINT flags = MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED);
    // By command id in all three menus, so the same item stays in step on the bar, in the context
    // menu and in the selection menu.
    for (HMENU m : {GetMenu(hwnd()), contextMenu_.get(), selectMenu_.get()}) CheckMenuItem(m, static_cast<UINT>(id), flags);
}

void MainWindow::setMenuEnabled(MenuId id, bool enabled) {
    const UINT flags = MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED);
    for (HMENU m : {GetMenu(hwnd()), contextMenu_.get(), selectMenu_.get()}) EnableMenuItem(m, static_cast<UINT>(id), flags);
}

// Each list uses ids base to base + 5: base is its separator, and base + 1 to base + 5 are its
// items. The old ones are deleted and the new ones are inserted after SaveAs, with folders after
// the file entries. Two file captions give the separator RecentFile0, then RecentFile0 + 1 and +
// 2; captions past the fifth are dropped.
void MainWindow::setRecentMenu(bool folders, const std::vector<std::string>& captions) {
    HMENU file = nullptr;
    for (auto& [menu, id] : popupIds_)
        if (id == MenuId::FileMenu) file = menu;
    if (!file) return;
    const UINT base = static_cast<UINT>(folders ? MenuId::RecentDir0 : MenuId::RecentFile0);
    for (UINT id = base; id <= base + 5; ++id) DeleteMenu(file, id, MF_BYCOMMAND);
    if (captions.empty()) return;
    auto idAt = [&](int pos) {  // separators included, which GetMenuItemID does not promise
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID;
        return GetMenuItemInfoW(file, static_cast<UINT>(pos), TRUE, &info) ? info.wID : 0u;
    };
    // The files follow "另存为(&A)...", the folders follow the files.
    const int count = GetMenuItemCount(file);
    int pos = 0;
    while (pos < count && idAt(pos) != static_cast<UINT>(MenuId::SaveAs)) ++pos;
    // Without a SaveAs item, nothing is inserted.
    if (pos == count) return;
    ++pos;
    const UINT files = static_cast<UINT>(MenuId::RecentFile0);
    if (folders)
        while (pos < count && idAt(pos) >= files && idAt(pos) <= files + 5) ++pos;
    InsertMenuW(file, static_cast<UINT>(pos++), MF_BYPOSITION | MF_SEPARATOR, base, nullptr);
    for (size_t i = 0; i < captions.size() && i < 5; ++i)
        InsertMenuW(file, static_cast<UINT>(pos++), MF_BYPOSITION | MF_STRING, base + 1 + i, WideForDisplay(captions[i]).c_str());
}

void MainWindow::showMessage(const std::string& text, MessageIcon icon) {
    MessageBoxW(hwnd(), WideForDisplay(text).c_str(), Wide(text::kAppName).c_str(),
                MB_OK | (icon == MessageIcon::Warning ? MB_ICONWARNING : MB_ICONINFORMATION));
}

// SW_SHOWNA shows the box without activating it.
void MainWindow::setImageBoxVisible(bool visible) { ShowWindow(imageBox_.hwnd(), visible ? SW_SHOWNA : SW_HIDE); }

void MainWindow::placeImageBox(const PixelRect& rect) { Place(imageBox_.hwnd(), rect); }

void MainWindow::clearImageBox() { imageBox_.Clear(); }

void MainWindow::setImageBoxPicture(PicturePtr picture) { imageBox_.SetPicture(std::move(picture)); }

void MainWindow::drawImageStretched(const PicturePtr& picture, const PixelRect& target) {
    // PixelRect's width and height become the RECT's right and bottom edges.
    imageBox_.DrawStretched(picture, {target.left, target.top, target.left + target.width, target.top + target.height});
}

void MainWindow::showPreview(PicturePtr picture, const PixelRect& target) {
    imageBox_.ShowPreview(std::move(picture), {target.left, target.top, target.left + target.width, target.top + target.height});
}

void MainWindow::hidePreview() { imageBox_.HidePreview(); }

HCURSOR MainWindow::CursorFor(ImageCursor cursor) const {
    switch (cursor) {
        case ImageCursor::Move: return cursors_[0];
        case ImageCursor::Grab: return cursors_[1];
        case ImageCursor::Select: return cursors_[2];
        // Any other cursor value gives null.
        default: return nullptr;
    }
}

void MainWindow::setImageCursor(ImageCursor cursor) {
    // Remembered so that LoadCursors can give the box the matching cursor again after a DPI
    // change.
    imageCursor_ = cursor;
    imageBox_.SetCursorHandle(CursorFor(cursor));
}

void MainWindow::acceptDroppedFiles(bool on) { DragAcceptFiles(hwnd(), on ? TRUE : FALSE); }

bool MainWindow::installMessageHook(bool install) {
    // The hook covers this thread only. A second install keeps the first hook, and uninstalling
    // clears g_hookTarget only if it points at this window.
    if (install && !hook_) {
        g_hookTarget = this;
        hook_.reset(SetWindowsHookExW(WH_GETMESSAGE, &MainWindow::HookProc, nullptr, GetCurrentThreadId()));
    } else if (!install) {
        hook_.reset();
        if (g_hookTarget == this) g_hookTarget = nullptr;
    }
    // Reports whether a hook is in place after the call.
    return static_cast<bool>(hook_);
}

LRESULT CALLBACK MainWindow::HookProc(int code, WPARAM wp, LPARAM lp) {
    MainWindow* self = g_hookTarget;
    // wp is PM_REMOVE when the message is being taken off the queue, not just looked at.
    // Exceptions are swallowed so none crosses the system's callback.
    if (code == HC_ACTION && self && self->app_) {
        try {
            const MSG* m = reinterpret_cast<const MSG*>(lp);
            self->app_->OnHookMessage(TranslateHookMessage(*m, wp == PM_REMOVE, m->hwnd == self->imageBox_.hwnd()));
        } catch (...) {
        }
    }
    // Nothing is swallowed: the message goes on as it came.
    return CallNextHookEx(nullptr, code, wp, lp);
}

void MainWindow::setScreenZoomCursor(bool on) {
    zoomCursor_ = on;
    // The box's override covers the box; WM_SETCURSOR below covers the main window.
    imageBox_.SetOverrideCursor(on ? cursors_[3] : nullptr);
    SetCursor(on ? cursors_[3] : LoadCursorW(nullptr, IDC_ARROW));
    POINT p;
    if (GetCursorPos(&p)) SetCursorPos(p.x, p.y);  // lets the window under the cursor set its own again
}

void MainWindow::clipCursor(const std::optional<PixelRect>& screenRect) {
    if (!screenRect) {
        ClipCursor(nullptr);
        return;
    }
    // PixelRect's width and height become the clip RECT's right and bottom edges.
    RECT rc{screenRect->left, screenRect->top, screenRect->left + screenRect->width, screenRect->top + screenRect->height};
    ClipCursor(&rc);
}

void MainWindow::releaseMouseCapture() { ReleaseCapture(); }

PixelPoint MainWindow::cursorPos() const {
    POINT p{};
    GetCursorPos(&p);
    return {p.x, p.y};
}

PixelPoint MainWindow::viewAreaOrigin() const {
    POINT p{0, 0};
    // The screen position of the view area's client origin.
    ClientToScreen(viewArea_.hwnd(), &p);
    return {p.x, p.y};
}

void MainWindow::trackMouseLeave() {
    TRACKMOUSEEVENT t{};
    t.cbSize = sizeof t;
    // Both hover, after 1 ms, and leave are tracked on the image box. TrackMouseEvent is one-shot,
    // so it must be asked again after each report.
    t.dwFlags = TME_HOVER | TME_LEAVE;
    t.hwndTrack = imageBox_.hwnd();
    t.dwHoverTime = 1;
    TrackMouseEvent(&t);
}

bool MainWindow::isActiveWindow() const { return GetActiveWindow() == hwnd(); }

bool MainWindow::isEnabled() const { return IsWindowEnabled(hwnd()) != FALSE; }

// Returns ShowCursor's display counter after the change.
int MainWindow::showCursor(bool show) { return ShowCursor(show ? TRUE : FALSE); }

void MainWindow::popupContextMenu() {
    POINT p{};
    GetCursorPos(&p);
    // The full-screen item is drawn as the default. The chosen command arrives at this window as
    // WM_COMMAND.
    SetMenuDefaultItem(contextMenu_.get(), static_cast<UINT>(MenuId::ContextFullScreen), FALSE);
    TrackPopupMenu(contextMenu_.get(), TPM_LEFTALIGN | TPM_RIGHTBUTTON, p.x, p.y, 0, hwnd(), nullptr);
}

void MainWindow::popupSelectionMenu() {
    POINT p{};
    GetCursorPos(&p);
    TrackPopupMenu(selectMenu_.get(), TPM_LEFTALIGN | TPM_RIGHTBUTTON, p.x, p.y, 0, hwnd(), nullptr);
}

std::string MainWindow::showOpenDialog(const std::string& title, std::span<const FileFilter> filters) {
    return Utf8(ShowOpenDialog(hwnd(), Wide(title), filters));
}

std::string MainWindow::browseForFolder(const std::string& title) { return Utf8(BrowseForFolder(hwnd(), Wide(title))); }

void MainWindow::runGoToDialog(bool topMost, const std::string& refusal,
                               const std::function<bool(const std::string&)>& onOk) {
    RunGoToDialog(hwnd(), topMost, Wide(refusal), onOk);
}

bool MainWindow::waitForEvents(int ms) {
    // Waits up to `ms` for any message or input, then pumps whatever is queued. False once a quit
    // has been seen or the window is gone.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(ms), QS_ALLINPUT);
    processPendingEvents();
    return !quitting_ && IsWindow(hwnd());
}

void MainWindow::OnImageMouse(UINT msg, WPARAM wp, LPARAM lp) {
    if (!app_) return;
    // GET_X_LPARAM keeps the sign, so box coordinates stay right when a captured drag goes left of
    // or above the box.
    const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp), shift = ShiftBits(wp);
    switch (msg) {
        case WM_LBUTTONDOWN:
            SetCapture(imageBox_.hwnd());  // a drag keeps its messages outside the box too
            // Buttons are numbered 1 for left and 2 for right.
            app_->OnImageMouseDown(1, shift, x, y);
            break;
        case WM_RBUTTONDOWN: app_->OnImageMouseDown(2, shift, x, y); break;
        case WM_MOUSEMOVE: app_->OnImageMouseMove(ButtonBits(wp), shift, x, y); break;
        case WM_LBUTTONUP:
            if (GetCapture() == imageBox_.hwnd()) ReleaseCapture();
            app_->OnImageMouseUp(1, shift, x, y);
            break;
        case WM_RBUTTONUP: app_->OnImageMouseUp(2, shift, x, y); break;
        case WM_LBUTTONDBLCLK: app_->OnDoubleClick(); break;
        case WM_CAPTURECHANGED:
            // Capture taken away (another window grabbed the mouse): a drag ends.
            if (reinterpret_cast<HWND>(lp) != imageBox_.hwnd()) app_->OnImageCaptureLost();
            break;
    }
}

void MainWindow::OnViewAreaMouse(UINT msg, WPARAM, LPARAM) {
    if (!app_) return;
    if (msg == WM_RBUTTONUP) app_->OnViewAreaMouseUp(2);
    else if (msg == WM_LBUTTONDBLCLK) app_->OnDoubleClick();
}

void MainWindow::showFileIcon(const std::string& path) {
    // Remembered so that ApplyDpi can redraw the icon at a new DPI's size.
    iconPath_ = Wide(path);
    fileIcon_.ShowFor(iconPath_, SmallIconSize(dpi_));
}

void MainWindow::setToolbarButtonEnabled(int index, bool enabled) { toolbar_.SetEnabled(index, enabled); }

void MainWindow::setToolbarButtonChecked(int index, bool checked) { toolbar_.SetChecked(index, checked); }

void MainWindow::putCursorOnButton(int index, PixelPoint at) {
    const POINT p = toolbar_.ToScreen(index, at);
    SetCursorPos(p.x, p.y);
}

void MainWindow::showHotkeyDialog(bool topMost, const std::vector<std::string>& lines) {
    std::vector<std::wstring> wide;
    for (const std::string& l : lines) wide.push_back(Wide(l));
    ShowHotkeyDialog(hwnd(), topMost, wide);
}

void MainWindow::showAboutDialog(bool topMost, const std::string& versionText) {
    ShowAboutDialog(hwnd(), topMost, Wide(versionText));
}

void MainWindow::openWithShell(const std::string& path) {
    ShellExecuteW(hwnd(), L"open", Wide(path).c_str(), L"", L"", SW_SHOWNORMAL);
}

// Posted, so the close runs from the message loop through WM_CLOSE: Unload, then DestroyWindow.
void MainWindow::close() { PostMessageW(hwnd(), WM_CLOSE, 0, 0); }

// A nested pump that uses the same PreTranslate path as the main loop.
void MainWindow::processPendingEvents() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            quitting_ = true;
            // The quit is posted again, so the outer GetMessage loop ends as well; quitting_ makes
            // waitForEvents return false.
            PostQuitMessage(static_cast<int>(msg.wParam));  // leave it for the main loop
            break;
        }
        if (PreTranslate(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

LRESULT MainWindow::AnswerStats(WPARAM query) const {
    if (!app_) return -1;
    const OpenStatistics stats = app_->Statistics();
    const double start = stats.loadStartTick;
    auto since = [&](double at) -> LRESULT { return at >= start && at > 0 ? LRESULT((at - start) * 1000.0) : -1; };
    switch (static_cast<StatsQuery>(query)) {
        case StatsQuery::DecodesInFlight: return LRESULT(stats.decodesInFlight);
        case StatsQuery::DecodesCompleted: return LRESULT(stats.decodesCompleted);
        case StatsQuery::FirstPaintUs: {
            // Actual size has no preview: the picture itself is the first drawing.
            const double preview = imageBox_.previewPaintedAt();
            return since(preview >= start ? preview : imageBox_.picturePaintedAt());
        }
        case StatsQuery::FinalPaintUs: return since(imageBox_.picturePaintedAt());
        case StatsQuery::Opens: return LRESULT(stats.opens);
        case StatsQuery::OpenWaiting: return LRESULT(stats.openWaiting);
        default: break;
    }
    return moreStats_ ? moreStats_(static_cast<StatsQuery>(query)) : -1;
}

void MainWindow::Unload() {
    if (unloaded_ || !app_) return;
    // Set first, so that WM_CLOSE and WM_ENDSESSION together unload only once.
    unloaded_ = true;
    app_->QueryUnload();
}

LRESULT MainWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // Tested before the switch, because the stats message id comes from StatsMessage() and is not
    // a constant.
    if (msg == StatsMessage()) return AnswerStats(wp);
    switch (msg) {
        case WM_PAINT: {
            // Only the top lines are painted here; the children paint themselves, since
            // WS_CLIPCHILDREN keeps this paint out of their area.
            scoped_paint paint(hwnd());
            PaintTopLines(paint.get());
            return 0;
        }
        case WM_SIZE:
            if (app_) app_->OnResize();
            return 0;
        case WM_MOVE:
            if (app_) app_->OnMoved();
            break;
        case WM_DPICHANGED: {
            // The new DPI comes with the message (both halves are the same on Windows).
            OnDpiChanged(LOWORD(wp), *reinterpret_cast<const RECT*>(lp));
            return 0;
        }
        case WM_GETMINMAXINFO: {
            auto* mm = reinterpret_cast<MINMAXINFO*>(lp);
            // The least size comes from the DPI; the largest track size is opened to 32767 on both
            // axes.
            const PixelSize least = MinimumWindowSize(dpi_);
            mm->ptMinTrackSize = {least.width, least.height};
            mm->ptMaxTrackSize = {32767, 32767};
            return 0;
        }
        case WM_ACTIVATE:
            if (app_ && LOWORD(wp) == WA_INACTIVE) app_->OnDeactivate();
            break;
        case WM_INITMENUPOPUP:
            if (app_) {
                MenuId id = MenuId::None;
                // A popup that is not in popupIds_ is reported as MenuId::None.
                for (auto& [menu, menuId] : popupIds_)
                    if (menu == reinterpret_cast<HMENU>(wp)) id = menuId;
                app_->OnMenuPopup(id);
            }
            break;
        case WM_SETCURSOR:
            if (zoomCursor_) {
                SetCursor(cursors_[3]);
                // TRUE stops default handling from setting the class cursor over the zoom cursor.
                return TRUE;
            }
            break;
        case WM_DROPFILES: {
            HDROP drop = reinterpret_cast<HDROP>(wp);
            std::wstring first;
            // 0xFFFFFFFF asks for the number of files. Only the first file is used, and its length
            // n excludes the terminator. DragFinish frees the drop handle in every case.
            if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) > 0) {
                UINT n = DragQueryFileW(drop, 0, nullptr, 0);
                first.assign(n + 1, L'\0');
                DragQueryFileW(drop, 0, first.data(), n + 1);
                first.resize(wcslen(first.c_str()));
            }
            DragFinish(drop);
            if (app_ && !first.empty()) app_->OnDropFiles(Utf8(first));
            return 0;
        }
        case WM_TIMER:
            if (wp == kTrackTimer) {
                toolbar_.Track();
                return 0;
            }
            if (app_ && wp == kPlayTimer) {
                app_->OnPlayTick();
                return 0;
            }
            if (app_ && wp == kHideMouseTimer) {
                app_->OnHideMouseTick();
                return 0;
            }
            if (app_ && wp == kWaitTimer) {
                app_->OnWaitTick();
                return 0;
            }
            break;
        case WM_SYSCOMMAND:
            // Only the on-top command is passed to the app, and every system command still goes on
            // to default handling.
            if (app_ && wp == kOnTopSystemCommand) app_->OnSystemCommand(static_cast<unsigned>(wp));
            break;
        case WM_COMMAND:
            // A high word of 0 means a menu and 1 an accelerator; control notifications are left
            // to default handling, as are commands the app does not take.
            if (app_ && HIWORD(wp) <= 1 && app_->OnCommand(static_cast<MenuId>(LOWORD(wp)))) return 0;
            break;
        case WM_CLOSE:
            // The settings are saved while the window and its children still exist.
            Unload();
            DestroyWindow(hwnd());
            return 0;
        case WM_QUERYENDSESSION:
            // TRUE lets the session end.
            return TRUE;
        case WM_ENDSESSION:
            // The system ends the session: the settings must still be saved.
            if (wp) Unload();
            return 0;
        case WM_DESTROY:
            RemovePropW(hwnd(), kDpiProperty);
            // Ends the main loop with exit code 0.
            PostQuitMessage(0);
            return 0;
    }
    return Default(msg, wp, lp);
}

}  // namespace lumvex::win
