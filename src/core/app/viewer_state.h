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

struct ViewerState {
    // The browse list.
    std::string CurrentFile;
    std::string ListFolder;
    std::vector<ImageListEntry> ImageList;  // its size is the count of images
    int32_t CurrentIndex = 0;

    // The shown picture.
    bool ImageShown = false;
    PicturePtr CurrentPicture;
    std::optional<FileStamp> CurrentStamp;  // CurrentFile's, taken before CurrentPicture was decoded
    bool CurrentIsGif = false;
    float ImageWidthTw = 0, ImageHeightTw = 0;
    int32_t LastLoadKind = 0;
    double LoadStartTick = 0;

    // Window and screen.
    int32_t TwipsPerPixelX = 15, TwipsPerPixelY = 15;
    int32_t WindowCenterX = 0, WindowCenterY = 0;
    bool AutoSizing = false;
    // The toolbar button and the point in it the cursor returns to after an auto-size that
    // its click caused.
    int32_t ReturnButton = kNoToolbarButton;
    int32_t ReturnPointX = 0, ReturnPointY = 0;

    // Modes and input flags.
    bool FullScreenOn = false;
    bool SlideShowOn = false;
    bool SelectKeyDown = false;
    bool Selecting = false;
    bool KeyScrolling = false;

    // Counts opens, so that work resumed after pending events were processed can tell
    // that a nested open has replaced what it was about to show.
    uint64_t OpenGeneration = 0;
};

}  // namespace lumvex
