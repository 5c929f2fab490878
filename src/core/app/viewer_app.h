#pragma once
// The application object: owns the one Settings and the one ViewerState and runs the
// start-up and shutdown sequences, the open pipeline, painting and the window-level
// events against the ports.
#include <cstdint>
#include <string>

#include "core/app/layout.h"
#include "core/app/menu_tree.h"
#include "core/app/viewer_state.h"
#include "core/config/settings.h"
#include "core/view/input.h"
#include "core/view/zoom.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/gif_view.h"
#include "platform/main_view.h"
#include "platform/picture_loader.h"
#include "platform/profile_store.h"

namespace lumvex {

struct ProgramVersion {
    int major = 1, minor = 0, revision = 1;
};

struct AppPorts {
    MainView& view;
    FileSystem& fs;
    ProfileStore& ini;
    PictureLoader& loader;
    Clock& clock;
    GifView& gif;  // the animation control inside the image box
};

class ViewerApp {
public:
    explicit ViewerApp(AppPorts ports, ProgramVersion version = {});

    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    ViewerState& state() { return state_; }
    const ViewerState& state() const { return state_; }

    // Screen metrics and settings, before the window is built.
    void Initialize(TwipsPerPixel tpp);
    // The start-up sequence; `rawCommandLine` is the program's arguments as typed.
    void Load(const std::string& rawCommandLine);
    // The shutdown sequence; never cancels the close.
    void QueryUnload();

    void OnResize();
    void OnMoved();
    void OnSystemCommand(unsigned id);
    // A menu or accelerator command; false when it is not (yet) a command of the viewer.
    bool OnCommand(MenuId id);
    // A left click released on toolbar button `index` (the release inside the button).
    void OnToolbarClick(int index);

    // The one open pipeline: true when a picture was displayed.
    bool ShellOpenImage(std::string strFileName, bool RestartLoad, bool NoCache, bool bChangeOpen);
    std::string WindowTitle() const;
    void SetWinTitle();
    void SetWinOnTop(bool on);

    // Zoom and painting.
    double PaintImage(const PicturePtr& picture, int32_t zoomType, bool autoSize, bool measureTime);
    void ResizeImage(bool bigger);
    void SelectZoomType(int32_t index);
    void ImageCenter();
    void SetMousePointer();
    // Navigation and the Open dialogs.
    void ChangeImage(bool next);
    void GoToImage(int32_t index);
    void OpenFileCommand();
    void OpenFolderCommand();
    void GoToCommand();
    void OpenDroppedFile(const std::string& path);

    // Input. Mouse coordinates are image-box client pixels; buttons 1 left, 2 right, 4
    // middle; `shift` is the modifier bit set.
    void OnKeyDown(int key, int shift);
    void OnKeyUp();
    void OnHookMessage(const HookMessage& m, bool removing, bool onImageBox);
    void OnImageMouseDown(int button, int shift, int x, int y);
    void OnImageMouseMove(int buttons, int shift, int x, int y);
    void OnImageMouseUp(int button, int shift, int x, int y);
    void OnViewAreaMouseUp(int button);
    void OnDoubleClick();
    void OnDeactivate();
    // A menu is about to open: `id` names it when it is one of the bar's menus.
    void OnMenuPopup(MenuId id, uintptr_t menu);
    void EndDropImage();
    void ResetKeyModes();
    ImageCursor imageCursor() const { return imageCursor_; }

    // The image box as placed, in pixels relative to the viewing area.
    const PixelRect& imageBox() const { return imageBox_; }

private:
    void InitBase();
    void ResizeControl();
    void UpdateCenterPos();
    void CheckZoomMenuItem(int32_t index);
    void SetImageCursor(ImageCursor cursor);
    void MoveImageBox(int32_t left, int32_t top);
    void ScrollLoop(KeyAction direction);
    void RunKeyAction(KeyAction action);
    void SetMainMenuEnabled();
    void SetButtonState();
    void SetContextMenuEnabled();
    void ToggleAutoSize();
    void ToggleFreeMove();
    void ShowOpenFailure(bool NoCache);
    void PlaceImageBox(const TwipsRect& rect);
    // The GIF control stretched to the whole image box, its animation restarted.
    void StretchGifToBox();
    TwipsSize ViewAreaTwips() const;
    TwipsSize ImageBoxTwips() const;
    TwipsPerPixel Tpp() const { return {state_.TwipsPerPixelX, state_.TwipsPerPixelY}; }

    AppPorts ports_;
    ProgramVersion version_;
    Settings settings_;
    ViewerState state_;
    MainLayoutPx layout_;
    PixelRect imageBox_;
    ImageCursor imageCursor_ = ImageCursor::Default;
    double grabX_ = 0, grabY_ = 0;
    bool inPanMove_ = false;
    bool justDblClicked_ = false;
    bool autoSizeChecked_ = false;
    bool freeMoveChecked_ = false;
    // Counts opens, so that work resumed after pending events were processed can tell
    // that a nested open has replaced what it was about to show.
    uint64_t openGeneration_ = 0;
};

}  // namespace lumvex
