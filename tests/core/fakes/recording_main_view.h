#pragma once
// A main window that records what the core asks of it.
#include <map>
#include <string>
#include <vector>

#include "platform/main_view.h"

namespace lumvex::test {

class RecordingMainView : public MainView {
public:
    void setTitle(const std::string& t) override { title = t; log.push_back("title"); }
    PixelRect windowRect() const override { return rect; }
    WindowState windowState() const override { return state; }
    PixelSize clientSize() const override { return client; }
    PixelSize screenSize() const override { return screen; }
    void moveWindow(const PixelRect& r) override { rect = r; log.push_back("move"); }
    void setClientSize(const PixelSize& c) override {
        client = c;
        rect.width = c.width + frame.width;
        rect.height = c.height + frame.height;
        log.push_back("client");
    }
    void maximize() override { state = WindowState::Maximized; log.push_back("maximize"); }
    void show() override { shown = true; log.push_back("show"); }
    void setTopMost(bool on) override { topMost = on; }
    void addOnTopSystemMenu() override { onTopMenuAdded = true; }
    void checkOnTopSystemMenu(bool on) override { onTopChecked = on; }
    void placeStrips(const MainLayoutPx& l) override { layout = l; ++layouts; }
    void setViewBackground(uint32_t rgb) override { background = rgb; }
    void setPanelText(int panel, const std::string& text) override { panels[panel] = text; }
    void setMenuChecked(MenuId id, bool c) override { checked[id] = c; }
    void setMenuEnabled(MenuId id, bool e) override { enabled[id] = e; }
    void close() override { closed = true; }
    void processPendingEvents() override { ++pendingEventRuns; }

    std::string title;
    PixelRect rect{100, 100, 640, 480};
    PixelSize frame{16, 58};  // outer minus client
    PixelSize client{624, 422};
    PixelSize screen{1024, 768};
    WindowState state = WindowState::Normal;
    bool shown = false, topMost = false, onTopMenuAdded = false, onTopChecked = false, closed = false;
    MainLayoutPx layout;
    int layouts = 0, pendingEventRuns = 0;
    uint32_t background = 0xDEADBEEF;
    std::map<int, std::string> panels;
    std::map<MenuId, bool> checked, enabled;
    std::vector<std::string> log;
};

}  // namespace lumvex::test
