#pragma once
// The one record of what the viewer shows and which modes are on. One instance, owned by
// the application object, touched only on the user-interface thread.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/picture.h"

namespace lumvex {

struct ImageListEntry {
    std::string Path;
    PicturePtr CachedPicture;
};

struct HookMessage {
    intptr_t window = 0;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    uint32_t time = 0;
};

struct ViewerState {
    // The browse list.
    std::string CurrentFile;
    std::string ListFolder;
    std::vector<ImageListEntry> ImageList;
    int32_t ImageCount = 0;
    int32_t CurrentIndex = 0;
    std::vector<ImageListEntry> FolderScratch;

    // The shown picture.
    bool ImageShown = false;
    PicturePtr CurrentPicture;
    bool CurrentIsGif = false;
    int32_t ImageWidthPx = 0, ImageHeightPx = 0;
    float ImageWidthTw = 0, ImageHeightTw = 0;
    float ImageAspect = 0;
    int32_t ZoomStep = 0;
    int32_t LastLoadKind = 0;
    double LoadStartTick = 0;
    double LoadTime = 0;
    std::string LoadTimeText;

    // Window and screen.
    int32_t TwipsPerPixelX = 15, TwipsPerPixelY = 15;
    int32_t WindowCenterX = 0, WindowCenterY = 0;
    bool AutoSizing = false;
    std::string CommandLine;

    // Modes and input flags.
    bool FullScreenOn = false;
    bool SlideShowOn = false;
    bool CursorHidden = false;
    int32_t LastMouseX = 0, LastMouseY = 0;
    bool DraggingImage = false;
    bool ContextMenuUp = false;
    bool SelectKeyDown = false;
    bool Selecting = false;
    bool ZoomKeyDown = false;
    bool KeyScrolling = false;
    std::string SavedStatusText;
    bool HookInstalled = false;
    HookMessage HookMsg;
    bool WheelBusy = false;
    int32_t CursorPosX = 0, CursorPosY = 0;
    bool MouseTracking = false;

    // Toolbar and slideshow working fields.
    std::vector<PicturePtr> ButtonPictures;
    int32_t SlideTicks = 0;
    int32_t SlideNextIndex = 0;
};

}  // namespace lumvex
