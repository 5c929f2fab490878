#pragma once
// The main window as the core sees it: its frame, strips and panels, and its event loop.
// Geometry is in whole physical pixels: the core does the twips arithmetic itself, so
// nothing is converted twice.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/ui_types.h"

namespace lumvex {

struct WindowPort {
    virtual ~WindowPort() = default;

    virtual void setTitle(const std::string& text) = 0;

    // Outer window rectangle in screen pixels and its state.
    virtual PixelRect windowRect() const = 0;
    virtual WindowState windowState() const = 0;
    virtual PixelSize clientSize() const = 0;
    virtual PixelSize screenSize() const = 0;
    // The DPI of the monitor the window is on (96 at 100 %); the chrome's designed sizes
    // are scaled by it.
    virtual int32_t dpi() const = 0;
    // The work area of every monitor, in virtual-screen pixels.
    virtual std::vector<PixelRect> workAreas() const = 0;
    virtual void moveWindow(const PixelRect& outer) = 0;
    virtual void setClientSize(const PixelSize& client) = 0;
    virtual void maximize() = 0;
    // Shows the window (when not yet visible) so that what follows paints on screen.
    virtual void show() = 0;
    virtual void setTopMost(bool on) = 0;
    // Removes (true) or gives back (false) the caption, system menu and sizing border.
    virtual void setFrameless(bool remove) = 0;
    virtual bool isActiveWindow() const = 0;
    // False while a modal dialog of the program holds the window.
    virtual bool isEnabled() const = 0;

    virtual void placeStrips(const MainLayoutPx& layout) = 0;
    virtual void setViewBackground(uint32_t rgb) = 0;
    virtual void setPanelText(int panel, const std::string& text) = 0;
    // What the panel shows now (the selection puts its texts over it for a while).
    virtual std::string panelText(int panel) const = 0;
    // The small shell icon of the file in the path panel (a generic one when it has none).
    virtual void showFileIcon(const std::string& path) = 0;

    // Dropped files and the thread's message hook feed the core's input events.
    virtual void acceptDroppedFiles(bool on) = 0;
    virtual bool installMessageHook(bool install) = 0;

    // Closes the window through the shutdown sequence.
    virtual void close() = 0;
    // Lets queued window events run once (the viewer's "process pending events").
    virtual void processPendingEvents() = 0;
    // Waits up to `ms` for events and lets them run; false once the program is ending.
    virtual bool waitForEvents(int ms) = 0;
};

}  // namespace lumvex
