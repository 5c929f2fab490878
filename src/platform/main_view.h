#pragma once
// The main window as the core sees it. Geometry is in whole pixels: the core does the
// twips arithmetic itself with the one twips-per-pixel figure, so nothing is converted twice.
#include <string>

#include "core/app/layout.h"
#include "core/app/menu_tree.h"
#include "platform/geometry.h"

namespace lumvex {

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

    // Closes the window through the shutdown sequence.
    virtual void close() = 0;

    // Lets queued window events run once (the viewer's "process pending events").
    virtual void processPendingEvents() = 0;
};

}  // namespace lumvex
