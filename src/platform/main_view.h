#pragma once
// The main window as the core sees it. Geometry is in whole pixels: the core does the
// twips arithmetic itself with the one twips-per-pixel figure, so nothing is converted twice.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/app/layout.h"
#include "core/app/menu_tree.h"
#include "core/browse/navigation.h"
#include "platform/geometry.h"
#include "platform/picture.h"

namespace lumvex {

enum class MessageIcon { Information, Warning };

// The cursor of the image box: the view's mode.
enum class ImageCursor { Default, Move, Grab, Select };

struct MainView {
    virtual ~MainView() = default;

    virtual void setTitle(const std::string& text) = 0;

    // Outer window rectangle in screen pixels and its state.
    virtual PixelRect windowRect() const = 0;
    virtual WindowState windowState() const = 0;
    virtual PixelSize clientSize() const = 0;
    virtual PixelSize screenSize() const = 0;
    virtual void moveWindow(const PixelRect& outer) = 0;
    virtual void setClientSize(const PixelSize& client) = 0;
    virtual void maximize() = 0;
    // Shows the window (when not yet visible) so that what follows paints on screen.
    virtual void show() = 0;
    virtual void setTopMost(bool on) = 0;

    // The "always on top" item of the system menu.
    virtual void addOnTopSystemMenu() = 0;
    virtual void checkOnTopSystemMenu(bool on) = 0;

    virtual void placeStrips(const MainLayoutPx& layout) = 0;
    virtual void setViewBackground(uint32_t rgb) = 0;
    virtual void setPanelText(int panel, const std::string& text) = 0;

    virtual void setMenuChecked(MenuId id, bool checked) = 0;
    virtual void setMenuEnabled(MenuId id, bool enabled) = 0;
    // The radio mark on `checked` within the run of items first..last of one menu.
    virtual void setMenuRadio(MenuId first, MenuId last, MenuId checked) = 0;

    // A message box with the application's title as caption.
    virtual void showMessage(const std::string& text, MessageIcon icon) = 0;

    // The image box `IM`, placed in pixels relative to the viewing area.
    virtual void setImageBoxVisible(bool visible) = 0;
    virtual void placeImageBox(const PixelRect& rect) = 0;
    // Empties the box: no background picture, no drawing.
    virtual void clearImageBox() = 0;
    // Actual size: the picture itself is the box's background, drawn at its natural size.
    virtual void setImageBoxPicture(PicturePtr picture) = 0;
    // Fitted or zoomed: the picture drawn stretched into the box's own bitmap, which has
    // the box's size, at `target` (box coordinates); the box keeps no reference to it.
    virtual void drawImageStretched(const PicturePtr& picture, const PixelRect& target) = 0;
    // A cheap stretched preview over the box until hidePreview.
    virtual void showPreview(PicturePtr picture, const PixelRect& target) = 0;
    virtual void hidePreview() = 0;
    virtual void setImageCursor(ImageCursor cursor) = 0;
    // The small shell icon of the file in the path panel (a generic one when it has none).
    virtual void showFileIcon(const std::string& path) = 0;

    // Input plumbing: dropped files, the thread's message hook, the cursor and capture.
    virtual void acceptDroppedFiles(bool on) = 0;
    virtual bool installMessageHook(bool install) = 0;
    // The zoom cursor for every window of the program while Ctrl is held.
    virtual void setScreenZoomCursor(bool on) = 0;
    // Confines the cursor to a screen rectangle (left, top, width, height); none frees it.
    virtual void clipCursor(const std::optional<PixelRect>& screenRect) = 0;
    virtual void releaseMouseCapture() = 0;
    virtual PixelPoint cursorPos() const = 0;
    // The screen position of the viewing area's top-left client pixel.
    virtual PixelPoint viewAreaOrigin() const = 0;
    // Leave notices for the image box (select mode follows the cursor off the image).
    virtual void trackMouseLeave() = 0;
    virtual bool isActiveWindow() const = 0;

    // The image's pop-up menu at the cursor, "全屏(&F)" its default item; returns when it closed.
    virtual void popupContextMenu() = 0;
    // The radio mark by position on the context menu's zoom items (positions 11 and 12).
    virtual void checkContextZoomItem(uintptr_t menu, int32_t zoomType) = 0;

    // Dialogs: a path, or empty text when cancelled or when the dialog could not be shown.
    virtual std::string showOpenDialog(const std::string& title, std::span<const FileFilter> filters) = 0;
    virtual std::string browseForFolder(const std::string& title) = 0;
    // The modal go-to box; `onOk` gets its text and answers whether the box may close.
    virtual void runGoToDialog(bool topMost, const std::function<bool(const std::string&)>& onOk) = 0;
    // Waits up to `ms` for events and lets them run; false once the program is ending.
    virtual bool waitForEvents(int ms) = 0;

    // The toolbar's buttons by index (0..14).
    virtual void setToolbarButtonEnabled(int index, bool enabled) = 0;
    virtual void setToolbarButtonChecked(int index, bool checked) = 0;

    // Help: the shortcut list, the about box, a file opened by the shell's "open" verb.
    virtual void showHotkeyDialog(bool topMost, const std::vector<std::string>& lines) = 0;
    virtual void showAboutDialog(bool topMost, const std::string& versionText) = 0;
    virtual void openWithShell(const std::string& path) = 0;

    // Closes the window through the shutdown sequence.
    virtual void close() = 0;

    // Lets queued window events run once (the viewer's "process pending events").
    virtual void processPendingEvents() = 0;
};

}  // namespace lumvex
