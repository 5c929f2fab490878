/*
 * One object stands in for all five window-side ports, so every call the core makes lands in
 * public fields that a test presets or reads. rect, frame and client are tied so that the client
 * is the outer size minus the frame. setClientSize and setFrameless always keep this, and moves
 * keep it only when clientFollowsMoves is set. Hooks let a test act at the moment the core waits
 * (onWait), pops up a menu (onPopup) or drains events (onPendingEvents). Names listed in failing
 * make selected calls throw.
 */
#pragma once
// A main window that records what the core asks of it, through every port of the window
// side: frame, command surfaces, image box, dialogs and shell.
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/command_surface.h"
#include "platform/dialogs.h"
#include "platform/image_box_port.h"
#include "platform/shell.h"
#include "platform/window_port.h"

namespace lumvex::test {

class RecordingMainView : public WindowPort,
                          public CommandSurface,
                          public ImageBoxPort,
                          public Dialogs,
                          public Shell {
public:
    void setTitle(const std::string& t) override { title = t; log.push_back("title"); }
    PixelRect windowRect() const override { return rect; }
    WindowState windowState() const override { return state; }
    PixelSize clientSize() const override { return client; }
    PixelSize screenSize() const override { return screen; }
    int32_t dpi() const override { return windowDpi; }
    // A single work area covering the screen but its bottom 28 pixels: a 1024x768 screen gives 0,0
    // 1024x740.
    std::vector<PixelRect> workAreas() const override { return {{0, 0, screen.width, screen.height - 28}}; }
    void moveWindow(const PixelRect& r) override {
        failIfAsked("moveWindow");
        rect = r;
        // Without clientFollowsMoves a move alone leaves client as it was.
        if (clientFollowsMoves) client = {r.width - frame.width, r.height - frame.height};
        log.push_back("move");
    }
    void setClientSize(const PixelSize& c) override {
        client = c;
        rect.width = c.width + frame.width;
        rect.height = c.height + frame.height;
        log.push_back("client");
    }
    void maximize() override { state = WindowState::Maximized; log.push_back("maximize"); }
    void show() override { shown = true; log.push_back("show"); }
    void setTopMost(bool on) override { topMost = on; }
    // Without caption and border the client takes the whole outer rectangle but the menu.
    void setFrameless(bool remove) override {
        failIfAsked("setFrameless");
        frameless = remove;
        // Frameless keeps only the menu's height as frame, so a 640x480 window gets a 640x460
        // client. Going back uses framed, 16x58, which gives 624x422.
        frame = remove ? PixelSize{0, menuHeight} : framed;
        client = {rect.width - frame.width, rect.height - frame.height};
        log.push_back(remove ? "frameless" : "framed");
    }
    void addOnTopSystemMenu() override { onTopMenuAdded = true; }
    void checkOnTopSystemMenu(bool on) override { onTopChecked = on; }
    // layouts counts placements, so a test can tell a repeated layout from none.
    void placeStrips(const MainLayoutPx& l) override { layout = l; ++layouts; }
    void setViewBackground(uint32_t rgb) override { background = rgb; }
    void setPanelText(int panel, const std::string& text) override { panels[panel] = text; }
    std::string panelText(int panel) const override {
        auto it = panels.find(panel);
        return it == panels.end() ? std::string() : it->second;
    }
    void setMenuChecked(MenuId id, bool c) override { checked[id] = c; }
    void setMenuEnabled(MenuId id, bool e) override {
        failIfAsked("setMenuEnabled");
        enabled[id] = e;
    }
    // folders picks which of the two caption lists the captions replace.
    void setRecentMenu(bool folders, const std::vector<std::string>& captions) override {
        failIfAsked("setRecentMenu");
        (folders ? recentDirCaptions : recentFileCaptions) = captions;
    }
    void showMessage(const std::string& text, MessageIcon icon) override {
        messages.push_back(text);
        messageIcons.push_back(icon);
    }
    void setImageBoxVisible(bool v) override { imageBoxVisible = v; }
    void placeImageBox(const PixelRect& r) override { imageBox = r; }
    void clearImageBox() override { boxPicture.reset(); stretched.reset(); }
    // A new box picture drops what drawImageStretched last drew; clearImageBox drops both.
    void setImageBoxPicture(PicturePtr p) override { boxPicture = std::move(p); stretched.reset(); }
    void drawImageStretched(const PicturePtr& p, const PixelRect& r) override {
        stretched = p;
        stretchedRect = r;
        ++stretchedDraws;
    }
    void showPreview(PicturePtr p, const PixelRect&) override { preview = std::move(p); }
    void hidePreview() override { preview.reset(); }
    void setImageCursor(ImageCursor c) override { cursor = c; }
    void showFileIcon(const std::string& path) override {
        failIfAsked("showFileIcon");
        iconPath = path;
    }
    void acceptDroppedFiles(bool on) override {
        failIfAsked("acceptDroppedFiles");
        acceptingDrops = on;
    }
    bool installMessageHook(bool on) override {
        failIfAsked("installMessageHook");
        hookInstalled = on;
        // The result equals the request, so asking to remove the hook answers false.
        return on;
    }
    void setScreenZoomCursor(bool on) override { zoomCursor = on; }
    void clipCursor(const std::optional<PixelRect>& r) override { clip = r; }
    void releaseMouseCapture() override { ++captureReleases; }
    PixelPoint cursorPos() const override { return cursor_; }
    PixelPoint viewAreaOrigin() const override { return areaOrigin; }
    void trackMouseLeave() override { ++leaveTracking; }
    bool isActiveWindow() const override { return active; }
    bool isEnabled() const override { return windowEnabled; }
    int showCursor(bool show) override {
        ++cursorCalls;
        // Keeps a running display count: show adds one, hide takes one, and the new count is
        // returned. For example, two hides from 0 return -1 and then -2.
        return cursorCounter += show ? 1 : -1;
    }
    void popupSelectionMenu() override { ++selectionMenus; }
    void popupContextMenu() override {
        ++contextMenus;
        // onPopup runs while the menu is up, letting a test look at state at that moment. With no
        // hook, contextMenuUpSeen is false.
        contextMenuUpSeen = onPopup ? onPopup() : false;
    }
    std::string showOpenDialog(const std::string& dialogTitle, std::span<const FileFilter> f) override {
        dialogTitles.push_back(dialogTitle);
        filterCount = f.size();
        return openAnswer;
    }
    std::string browseForFolder(const std::string& dialogTitle) override {
        dialogTitles.push_back(dialogTitle);
        return folderAnswer;
    }
    void runGoToDialog(bool, const std::string& refusal, const std::function<bool(const std::string&)>& onOk) override {
        // Offers each entry of goToTexts to onOk in order, and every refused text adds the refusal
        // to messages. The first accepted text ends the dialog and is kept in goToClosedBy. If
        // every text is refused, the call returns like a cancelled dialog and leaves goToClosedBy
        // as it was.
        for (const std::string& text : goToTexts) {
            if (onOk(text)) {
                goToClosedBy = text;
                return;
            }
            messages.push_back(refusal);
        }
    }
    bool waitForEvents(int) override {
        ++waits;
        if (onWait) onWait();
        // onWait runs before the answer, so a test can set ending there and that same wait then
        // answers false.
        return !ending;
    }
    // buttonLog keeps every enable call's index in order, repeats included, while buttonEnabled
    // keeps only each button's last state.
    void setToolbarButtonEnabled(int i, bool on) override { buttonEnabled[i] = on; buttonLog.push_back(i); }
    void setToolbarButtonChecked(int i, bool on) override { buttonChecked[i] = on; }
    void putCursorOnButton(int i, PixelPoint at) override { cursorReturns.push_back({i, at}); }
    void showHotkeyDialog(bool top, const std::vector<std::string>& lines) override {
        hotkeyLines = lines;
        dialogTopMost = top;
    }
    void showAboutDialog(bool top, const std::string& version) override {
        aboutVersion = version;
        dialogTopMost = top;
    }
    void openWithShell(const std::string& path) override { shellOpened.push_back(path); }
    void close() override { closed = true; }
    void processPendingEvents() override {
        ++pendingEventRuns;
        if (onPendingEvents) {
            auto f = std::move(onPendingEvents);  // runs once, like a queued event
            onPendingEvents = nullptr;
            f();
        }
    }

    std::string title;
    PixelRect rect{100, 100, 640, 480};
    // The defaults agree: the 640x480 rect minus this 16x58 frame is the 624x422 client below.
    PixelSize frame{16, 58};  // outer minus client
    PixelSize framed{16, 58};
    int32_t menuHeight = 20;
    bool frameless = false, clientFollowsMoves = false;
    PixelSize client{624, 422};
    PixelSize screen{1024, 768};
    int32_t windowDpi = 96;
    WindowState state = WindowState::Normal;
    bool shown = false, topMost = false, onTopMenuAdded = false, onTopChecked = false, closed = false;
    MainLayoutPx layout;
    int layouts = 0, pendingEventRuns = 0;
    uint32_t background = 0xDEADBEEF;
    std::map<int, std::string> panels;
    std::map<MenuId, bool> checked, enabled;
    std::vector<std::string> messages;
    std::vector<MessageIcon> messageIcons;
    bool imageBoxVisible = false;
    PixelRect imageBox, stretchedRect;
    PicturePtr boxPicture, stretched, preview;
    int stretchedDraws = 0;
    ImageCursor cursor = ImageCursor::Default;
    std::string iconPath;
    std::function<void()> onPendingEvents;
    bool acceptingDrops = false, hookInstalled = false, zoomCursor = false, active = true, ending = false;
    std::optional<PixelRect> clip;
    int captureReleases = 0, leaveTracking = 0, contextMenus = 0, selectionMenus = 0, waits = 0;
    PixelPoint cursor_, areaOrigin{100, 150};
    bool windowEnabled = true;
    int cursorCounter = 0, cursorCalls = 0;
    std::function<bool()> onPopup;
    bool contextMenuUpSeen = false;
    std::vector<std::string> dialogTitles, goToTexts;
    size_t filterCount = 0;
    std::string openAnswer, folderAnswer, goToClosedBy;
    std::function<void()> onWait;
    std::map<int, bool> buttonEnabled, buttonChecked;
    std::vector<int> buttonLog;
    std::vector<std::pair<int, PixelPoint>> cursorReturns;
    std::vector<std::string> hotkeyLines, shellOpened;
    std::string aboutVersion;
    bool dialogTopMost = false;
    std::vector<std::string> recentFileCaptions, recentDirCaptions;
    std::vector<std::string> log;
    // Calls, by name, that throw as a window call failing in a way it cannot report would.
    std::set<std::string> failing;

private:
    void failIfAsked(const char* call) const {
        // The message carries the call's name, e.g. "moveWindow refused". Only moveWindow,
        // setFrameless, setMenuEnabled, setRecentMenu, showFileIcon, acceptDroppedFiles and
        // installMessageHook check the set.
        if (failing.count(call)) throw std::runtime_error(std::string(call) + " refused");
    }
};

}  // namespace lumvex::test
