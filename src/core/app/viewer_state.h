#pragma once
// The one record of what the viewer shows and which modes are on. One instance, owned by
// the application object, touched only on the user-interface thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/picture.h"
#include "platform/ui_types.h"

namespace lumvex {

struct ImageListEntry {
    std::string Path;
    PicturePtr CachedPicture;
    // The file as it was just before CachedPicture was decoded from it: a file changed
    // since (rewritten, replaced, renamed over) no longer matches, and its picture is not
    // shown under its name.
    std::optional<FileStamp> CachedStamp = std::nullopt;
};

// A message of the program's windows as the thread's hook saw it, translated by the
// window side into what the viewer tells apart.
struct HookEvent {
    enum class Kind : uint8_t {
        Other,
        KeyDown,     // system keys included
        KeyUp,
        MouseMove,
        MiddleDown,  // pressed or double-clicked
        Wheel,
        OtherMouse,  // any other mouse button or move message
        MouseLeave,
    };
    Kind kind = Kind::Other;
    int key = 0;            // KeyDown, KeyUp: the virtual key
    int wheelDelta = 0;     // Wheel: negative towards the user
    bool removing = false;  // taken off the queue, not only looked at
    bool onImageBox = false;
    bool isMouse() const {
        return kind == Kind::MouseMove || kind == Kind::MiddleDown || kind == Kind::Wheel || kind == Kind::OtherMouse;
    }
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
    std::optional<FileStamp> CurrentStamp;  // CurrentFile's, taken before CurrentPicture was decoded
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
    // The toolbar button and the point in it the cursor returns to after an auto-size that
    // its click caused.
    int32_t ReturnButton = kNoToolbarButton;
    int32_t ReturnPointX = 0, ReturnPointY = 0;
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
    HookEvent HookMsg;
    bool WheelBusy = false;
    int32_t CursorPosX = 0, CursorPosY = 0;
    bool MouseTracking = false;

    // Counts opens, so that work resumed after pending events were processed can tell
    // that a nested open has replaced what it was about to show.
    uint64_t OpenGeneration = 0;

    // Slideshow working fields.
    int32_t SlideTicks = 0;
    int32_t SlideNextIndex = 0;
};

}  // namespace lumvex
