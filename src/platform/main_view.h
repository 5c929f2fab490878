#pragma once
// The main window as the core sees it. Geometry is in whole pixels: the core does the
// twips arithmetic itself with the one twips-per-pixel figure, so nothing is converted twice.
#include <string>

#include "core/app/layout.h"
#include "core/app/menu_tree.h"
#include "platform/geometry.h"
#include "platform/picture.h"

namespace lumvex {

enum class MessageIcon { Information, Warning };

// The cursor of the image box: the view's mode.
enum class ImageCursor { Default, Move };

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

    // Closes the window through the shutdown sequence.
    virtual void close() = 0;

    // Lets queued window events run once (the viewer's "process pending events").
    virtual void processPendingEvents() = 0;
};

}  // namespace lumvex
