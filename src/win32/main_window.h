#pragma once
// frm_Main: the main window, its strips and panels, its menus; every window-side port
// of the core.
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/app/viewer_events.h"
#include "platform/gif_view.h"
#include "platform/command_surface.h"
#include "platform/dialogs.h"
#include "platform/image_box_port.h"
#include "platform/shell.h"
#include "platform/timer.h"
#include "platform/window_port.h"
#include "win32/controls.h"
#include "win32/handles.h"
#include "win32/gif_window.h"
#include "win32/image_box.h"
#include "win32/stats_channel.h"
#include "win32/toolbar.h"
#include "win32/window.h"

namespace lumvex::win {

// Control ids: e2e tests find the panels and strips by them.
enum ControlId : int {
    kIdToolbar = 900,
    kIdStatusBar = 901,
    kIdViewArea = 902,
    kIdImageBox = 903,
    kIdFileIcon = 904,
    kIdGif = 905,
    kIdPanelBase = 1000,  // Panels(i) = kIdPanelBase + i
    kIdSplitBase = 1100,
};

inline constexpr wchar_t kMainWindowClass[] = L"LumvexMain";

class MainWindow : public Window,
                   public WindowPort,
                   public CommandSurface,
                   public ImageBoxPort,
                   public Dialogs,
                   public Shell {
public:
    MainWindow();
    ~MainWindow() override;

    bool CreateMain();
    void Attach(ViewerEvents& app) { app_ = &app; }
    // Statistics the window does not keep itself (the decode helper's), asked for here.
    void AnswerMoreStats(std::function<LRESULT(StatsQuery)> answer) { moreStats_ = std::move(answer); }
    GifView& gifView() { return gif_; }
    // The two windows the selection frame is drawn on.
    ImageBox& imageBoxWindow() { return imageBox_; }
    GifWindow& gifWindow() { return gif_; }
    Timer& playTimer() { return playTimer_; }
    Timer& hideMouseTimer() { return hideMouseTimer_; }
    Timer& waitTimer() { return waitTimer_; }
    // The message loop's filter: the window previews every key of its own windows (the
    // key map), then the menu tree's accelerators. True when the message was consumed.
    bool PreTranslate(MSG& msg);

    // WindowPort, CommandSurface, ImageBoxPort, Dialogs, Shell
    void setTitle(const std::string& text) override;
    PixelRect windowRect() const override;
    WindowState windowState() const override;
    PixelSize clientSize() const override;
    PixelSize screenSize() const override;
    int32_t dpi() const override { return dpi_; }
    std::vector<PixelRect> workAreas() const override;
    void moveWindow(const PixelRect& outer) override;
    void setClientSize(const PixelSize& client) override;
    void maximize() override;
    void show() override;
    void setTopMost(bool on) override;
    void setFrameless(bool remove) override;
    void addOnTopSystemMenu() override;
    void checkOnTopSystemMenu(bool on) override;
    void placeStrips(const MainLayoutPx& layout) override;
    void setViewBackground(uint32_t rgb) override;
    void setPanelText(int panel, const std::string& text) override;
    std::string panelText(int panel) const override;
    void setMenuChecked(MenuId id, bool checked) override;
    void setMenuEnabled(MenuId id, bool enabled) override;
    void setRecentMenu(bool folders, const std::vector<std::string>& captions) override;
    void showMessage(const std::string& text, MessageIcon icon) override;
    void setImageBoxVisible(bool visible) override;
    void placeImageBox(const PixelRect& rect) override;
    void clearImageBox() override;
    void setImageBoxPicture(PicturePtr picture) override;
    void drawImageStretched(const PicturePtr& picture, const PixelRect& target) override;
    void showPreview(PicturePtr picture, const PixelRect& target) override;
    void hidePreview() override;
    void setImageCursor(ImageCursor cursor) override;
    void showFileIcon(const std::string& path) override;
    void acceptDroppedFiles(bool on) override;
    bool installMessageHook(bool install) override;
    void setScreenZoomCursor(bool on) override;
    void clipCursor(const std::optional<PixelRect>& screenRect) override;
    void releaseMouseCapture() override;
    PixelPoint cursorPos() const override;
    PixelPoint viewAreaOrigin() const override;
    void trackMouseLeave() override;
    bool isActiveWindow() const override;
    bool isEnabled() const override;
    int showCursor(bool show) override;
    void popupContextMenu() override;
    void popupSelectionMenu() override;
    std::string showOpenDialog(const std::string& title, std::span<const FileFilter> filters) override;
    std::string browseForFolder(const std::string& title) override;
    void runGoToDialog(bool topMost, const std::string& refusal,
                       const std::function<bool(const std::string&)>& onOk) override;
    bool waitForEvents(int ms) override;
    void setToolbarButtonEnabled(int index, bool enabled) override;
    void setToolbarButtonChecked(int index, bool checked) override;
    void putCursorOnButton(int index, PixelPoint at) override;
    void showHotkeyDialog(bool topMost, const std::vector<std::string>& lines) override;
    void showAboutDialog(bool topMost, const std::string& versionText) override;
    void openWithShell(const std::string& path) override;
    void close() override;
    void processPendingEvents() override;

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    // A timer of this window; its firings reach the core through WM_TIMER.
    class WindowTimer : public Timer {
    public:
        WindowTimer(const MainWindow& owner, UINT_PTR id) : owner_(owner), id_(id) {}
        void arm(int32_t ms) override { SetTimer(owner_.hwnd(), id_, static_cast<UINT>(ms), nullptr); }
        void disarm() override { KillTimer(owner_.hwnd(), id_); }

    private:
        const MainWindow& owner_;
        UINT_PTR id_;
    };

    void BuildMenus();
    void OnImageMouse(UINT msg, WPARAM wp, LPARAM lp);
    void OnViewAreaMouse(UINT msg, WPARAM wp, LPARAM lp);
    HCURSOR CursorFor(ImageCursor cursor) const;
    static LRESULT CALLBACK HookProc(int code, WPARAM wp, LPARAM lp);
    void Unload();
    void PaintTopLines(HDC dc);
    // The chrome drawn for dpi_: the toolbar, the cursors, the path panel's icon.
    void ApplyDpi();
    void LoadCursors();
    void OnDpiChanged(int dpi, const RECT& suggested);
    LRESULT AnswerStats(WPARAM query) const;

    ViewerEvents* app_ = nullptr;
    std::function<LRESULT(StatsQuery)> moreStats_;
    Strip toolbarStrip_, statusBar_, viewArea_;
    Toolbar toolbar_;
    ImageBox imageBox_;
    GifWindow gif_;  // `uGif`, inside the image box
    FileIconBox fileIcon_;
    std::array<Panel, kPanelCount> panels_;
    std::array<Split, kSplitCount> splits_;
    unique_menu contextMenu_, selectMenu_;  // pop-up only, never in the bar
    std::vector<std::pair<HMENU, MenuId>> popupIds_;
    unique_hook hook_;
    HCURSOR cursors_[4] = {};  // move, grab, select, zoom
    std::array<unique_icon, 4> ownCursors_;  // those loaded from the resources, at dpi_'s size
    ImageCursor imageCursor_ = ImageCursor::Default;
    bool zoomCursor_ = false;
    int dpi_ = kDesignDpi;  // the DPI the window is on, as the system last told it
    std::wstring iconPath_;  // the path panel's file, whose icon is asked again at another DPI
    bool quitting_ = false;
    unique_accel accel_;
    unique_icon icon_, iconSmall_;
    MainLayoutPx layout_;
    bool unloaded_ = false;
    WindowTimer playTimer_{*this, 2}, hideMouseTimer_{*this, 3};  // timPlay and timHideMouse: WM_TIMER ids 2, 3
    WindowTimer waitTimer_{*this, 4};
};

}  // namespace lumvex::win
