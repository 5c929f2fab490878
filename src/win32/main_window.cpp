#include "win32/main_window.h"

#include <vector>

#include "core/app/texts.h"
#include "win32/res/resource.h"  // IDI_LUMVEX
#include "win32/text_conv.h"

namespace lumvex::win {
namespace {
constexpr COLORREF kGrey = RGB(128, 128, 128);

COLORREF ToColorRef(uint32_t rgb) { return static_cast<COLORREF>(rgb & 0xFFFFFF); }  // both are 0x00BBGGRR

void Place(HWND h, const PixelRect& r) {
    SetWindowPos(h, nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

std::wstring Caption(const MenuEntry& e) {
    std::wstring c = Wide(e.caption);
    if (e.shortcut.text && *e.shortcut.text) c += L"\t" + Wide(e.shortcut.text);
    return c;
}
}  // namespace

MainWindow::MainWindow() = default;
MainWindow::~MainWindow() = default;

bool MainWindow::CreateMain() {
    HINSTANCE inst = GetModuleHandleW(nullptr);
    icon_.reset(static_cast<HICON>(LoadImageW(inst, MAKEINTRESOURCEW(IDI_LUMVEX), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                              GetSystemMetrics(SM_CYICON), 0)));
    iconSmall_.reset(static_cast<HICON>(LoadImageW(inst, MAKEINTRESOURCEW(IDI_LUMVEX), IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0)));
    Register(kMainWindowClass, CS_DBLCLKS, GetSysColorBrush(COLOR_BTNFACE), icon_.get());
    if (!Create(kMainWindowClass, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, CW_USEDEFAULT, CW_USEDEFAULT,
                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr))
        return false;
    SendMessageW(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(iconSmall_.get()));
    BuildMenus();
    toolbar_.CreateIn(hwnd(), kIdToolbar, GetSysColor(COLOR_BTNFACE));
    viewArea_.CreateIn(hwnd(), kIdViewArea, kGrey);
    imageBox_.CreateIn(viewArea_.hwnd(), kIdImageBox);
    statusBar_.CreateIn(hwnd(), kIdStatusBar, GetSysColor(COLOR_BTNFACE));
    for (int i = 0; i < kPanelCount; ++i) panels_[i].CreateIn(statusBar_.hwnd(), kIdPanelBase + i);
    fileIcon_.CreateIn(panels_[kPathPanel].hwnd(), kIdFileIcon);
    panels_[kPathPanel].ReserveLeft(17);  // the 16-pixel icon at x = 1
    for (int i = 0; i < kSplitCount; ++i) splits_[i].CreateIn(toolbar_.hwnd(), kIdSplitBase + i);
    return true;
}

void MainWindow::BuildMenus() {
    HMENU bar = CreateMenu();
    std::vector<HMENU> stack;  // open pop-ups by depth
    std::vector<ACCEL> accels;
    for (const MenuEntry& e : MainMenuTree()) {
        stack.resize(e.depth);
        HMENU parent = e.depth == 0 ? nullptr : stack.back();
        if (e.kind == MenuKind::Popup) {
            HMENU popup = CreatePopupMenu();
            if (e.depth == 0 && e.hidden) {
                (e.id == MenuId::Context ? contextMenu_ : selectMenu_).reset(popup);
            } else {
                AppendMenuW(e.depth == 0 ? bar : parent, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup),
                            Caption(e).c_str());
            }
            stack.push_back(popup);
            continue;
        }
        if (e.hidden || !parent) continue;  // hidden separators come with the recent lists
        if (e.kind == MenuKind::Separator) AppendMenuW(parent, MF_SEPARATOR, static_cast<UINT_PTR>(e.id), nullptr);
        else AppendMenuW(parent, MF_STRING, static_cast<UINT_PTR>(e.id), Caption(e).c_str());
        if (e.shortcut.vk)
            accels.push_back({static_cast<BYTE>(FVIRTKEY | (e.shortcut.ctrl ? FCONTROL : 0)), e.shortcut.vk,
                              static_cast<WORD>(e.id)});
    }
    SetMenu(hwnd(), bar);
    if (!accels.empty()) accel_.reset(CreateAcceleratorTableW(accels.data(), static_cast<int>(accels.size())));
}

bool MainWindow::TranslateAccelerators(MSG& msg) {
    return accel_ && TranslateAcceleratorW(hwnd(), accel_.get(), &msg);
}

void MainWindow::setTitle(const std::string& text) { SetWindowTextW(hwnd(), Wide(text).c_str()); }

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

PixelSize MainWindow::clientSize() const {
    RECT r{};
    GetClientRect(hwnd(), &r);
    return {r.right, r.bottom};
}

PixelSize MainWindow::screenSize() const { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

void MainWindow::moveWindow(const PixelRect& r) {
    SetWindowPos(hwnd(), nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::setClientSize(const PixelSize& c) {
    RECT r{0, 0, c.width, c.height};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_STYLE)), GetMenu(hwnd()) != nullptr,
                       static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_EXSTYLE)));
    SetWindowPos(hwnd(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

void MainWindow::maximize() { ShowWindow(hwnd(), SW_MAXIMIZE); }

void MainWindow::show() {
    if (!IsWindowVisible(hwnd())) ShowWindow(hwnd(), SW_SHOW);
    UpdateWindow(hwnd());
}

void MainWindow::setTopMost(bool on) {
    SetWindowPos(hwnd(), on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
}

void MainWindow::addOnTopSystemMenu() {
    HMENU sys = GetSystemMenu(hwnd(), FALSE);
    AppendMenuW(sys, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(sys, MF_STRING, kOnTopSystemCommand, Wide(text::kOnTopMenu).c_str());
}

void MainWindow::checkOnTopSystemMenu(bool on) {
    CheckMenuItem(GetSystemMenu(hwnd(), FALSE), kOnTopSystemCommand, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

void MainWindow::placeStrips(const MainLayoutPx& l) {
    layout_ = l;
    Place(toolbar_.hwnd(), l.toolbar);
    Place(viewArea_.hwnd(), l.viewArea);
    Place(statusBar_.hwnd(), l.statusBar);
    for (int i = 0; i < kPanelCount; ++i) Place(panels_[i].hwnd(), l.panels[i]);
    for (int i = 0; i < kSplitCount; ++i) Place(splits_[i].hwnd(), l.splits[i]);
    RECT top{0, 0, l.lineWidth, l.line2Y + 1};
    InvalidateRect(hwnd(), &top, FALSE);
}

void MainWindow::PaintTopLines(HDC dc) {
    DrawBevelLine(dc, {0, layout_.line1Y, layout_.lineWidth - 1, layout_.line1Y, false});
    DrawBevelLine(dc, {0, layout_.line2Y, layout_.lineWidth - 1, layout_.line2Y, true});
}

void MainWindow::setViewBackground(uint32_t rgb) {
    viewArea_.SetBackground(ToColorRef(rgb));
    imageBox_.SetBackground(ToColorRef(rgb));  // transparent parts show the viewing area's colour
}

void MainWindow::setPanelText(int panel, const std::string& text) {
    if (panel >= 0 && panel < kPanelCount) panels_[panel].SetText(Wide(text));
}

void MainWindow::setMenuChecked(MenuId id, bool checked) {
    UINT flags = MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED);
    CheckMenuItem(GetMenu(hwnd()), static_cast<UINT>(id), flags);
}

void MainWindow::setMenuEnabled(MenuId id, bool enabled) {
    UINT flags = MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(GetMenu(hwnd()), static_cast<UINT>(id), flags);
    EnableMenuItem(contextMenu_.get(), static_cast<UINT>(id), flags);
    EnableMenuItem(selectMenu_.get(), static_cast<UINT>(id), flags);
}

void MainWindow::setMenuRadio(MenuId first, MenuId last, MenuId checked) {
    CheckMenuRadioItem(GetMenu(hwnd()), static_cast<UINT>(first), static_cast<UINT>(last), static_cast<UINT>(checked),
                       MF_BYCOMMAND);
}

void MainWindow::showMessage(const std::string& text, MessageIcon icon) {
    MessageBoxW(hwnd(), Wide(text).c_str(), L"Lumvex",
                MB_OK | (icon == MessageIcon::Warning ? MB_ICONWARNING : MB_ICONINFORMATION));
}

void MainWindow::setImageBoxVisible(bool visible) { ShowWindow(imageBox_.hwnd(), visible ? SW_SHOWNA : SW_HIDE); }

void MainWindow::placeImageBox(const PixelRect& r) { Place(imageBox_.hwnd(), r); }

void MainWindow::clearImageBox() { imageBox_.Clear(); }

void MainWindow::setImageBoxPicture(PicturePtr picture) { imageBox_.SetPicture(std::move(picture)); }

void MainWindow::drawImageStretched(const PicturePtr& picture, const PixelRect& t) {
    imageBox_.DrawStretched(picture, {t.left, t.top, t.left + t.width, t.top + t.height});
}

void MainWindow::showPreview(PicturePtr picture, const PixelRect& t) {
    imageBox_.ShowPreview(std::move(picture), {t.left, t.top, t.left + t.width, t.top + t.height});
}

void MainWindow::hidePreview() { imageBox_.HidePreview(); }

void MainWindow::setImageCursor(ImageCursor cursor) {
    // The viewer's own cursor artwork replaces the system one with the mouse handling.
    imageBox_.SetCursorHandle(cursor == ImageCursor::Move ? LoadCursorW(nullptr, IDC_SIZEALL) : nullptr);
}

void MainWindow::showFileIcon(const std::string& path) { fileIcon_.ShowFor(Wide(path)); }

void MainWindow::close() { PostMessageW(hwnd(), WM_CLOSE, 0, 0); }

void MainWindow::processPendingEvents() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // leave it for the main loop
            break;
        }
        if (TranslateAccelerators(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void MainWindow::Unload() {
    if (unloaded_ || !app_) return;
    unloaded_ = true;
    app_->QueryUnload();
}

LRESULT MainWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd(), &ps);
            PaintTopLines(dc);
            EndPaint(hwnd(), &ps);
            return 0;
        }
        case WM_SIZE:
            if (app_) app_->OnResize();
            return 0;
        case WM_MOVE:
            if (app_) app_->OnMoved();
            break;
        case WM_GETMINMAXINFO: {
            auto* mm = reinterpret_cast<MINMAXINFO*>(lp);
            mm->ptMinTrackSize = {360, 160};
            mm->ptMaxTrackSize = {32767, 32767};
            return 0;
        }
        case WM_SYSCOMMAND:
            if (app_ && wp == kOnTopSystemCommand) app_->OnSystemCommand(static_cast<unsigned>(wp));
            break;
        case WM_COMMAND:
            if (app_ && HIWORD(wp) <= 1 && app_->OnCommand(static_cast<MenuId>(LOWORD(wp)))) return 0;
            break;
        case WM_CLOSE:
            Unload();
            DestroyWindow(hwnd());
            return 0;
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION:
            // The system ends the session: the settings must still be saved.
            if (wp) Unload();
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return Default(msg, wp, lp);
}

}  // namespace lumvex::win
