#pragma once
// Browsing: the one open pipeline that every way of showing an image ends in, and the
// moves through the browse list, the Open dialogs, the go-to box and dropped files.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/app/context.h"
#include "core/app/frame.h"
#include "core/browse/neighbour_cache.h"
#include "core/browse/open_request.h"
#include "core/chrome/chrome.h"
#include "core/config/recent_lists.h"
#include "core/view/image_view.h"
#include "core/view/selection.h"

namespace lumvex {

class Browsing {
public:
    Browsing(ViewerContext& ctx, ImageView& view, MainFrame& frame, Chrome& chrome, Selection& selection,
             RecentLists& recentLists)
        : ctx_(ctx),
          view_(view),
          frame_(frame),
          chrome_(chrome),
          selection_(selection),
          recentLists_(recentLists),
          neighbours_(ctx.ports.loader, ctx.ports.fs, [&w = ctx.ports.wakeup] { w.wake(); }, ctx.ports.log) {}

    // The one open pipeline, in four steps: the list (MakeImageList, TakeListEntry), the
    // decode, the show, the publishing. True when a picture was displayed, or will be: an
    // open that reaches its file's neighbour decode under way returns at once, with
    // nothing on display, and is shown (or fails) when that decode ends, unless a newer
    // open has superseded it by then. Meanwhile the window answers as usual.
    bool ShellOpenImage(OpenRequest request);
    // The current file decoded afresh; the cache stays.
    void Reload();
    void ChangeImage(bool next);
    void GoToImage(int32_t index);
    void OpenFileCommand();
    void OpenFolderCommand();
    void GoToCommand();
    void OpenDroppedFile(const std::string& path);
    // Shutdown: the list and every picture released.
    void ReleaseAll();
    // Neighbour decodes that have finished become the pictures of their entries; the one an
    // open waits for ends that open.
    void AdoptDecodedNeighbours();
    // The box on display outgrew the pixels of its picture: the whole image is decoded off
    // this thread and replaces it when it ends.
    void KeepSharp();
    // Commands that work on the image's own pixels (save, copy, wallpaper, the selection):
    // until the picture on display holds the whole image, with the hourglass, the window
    // answering meanwhile. False when a newer open took over meanwhile or the program is
    // ending: the command is dropped. A decode that fails leaves the command what is there.
    bool WaitForFullResolution();
    // An open waits for its file's decode.
    bool Waiting() const { return waiting_.has_value(); }
    // The wait has lasted: the window says which file comes, with nothing on display.
    void ShowWaiting();
    // How long an open waits before the window says so.
    static constexpr int32_t kWaitShownAfterMs = 150;
    const NeighbourCache& neighbours() const { return neighbours_; }

private:
    // What the list step made of the asked path: the file to show, and for the recent lists
    // the folder it was listed from.
    struct ListedPath {
        std::string path;
        std::string folder;
        bool isFolder = false;  // a folder was asked for: its first (or the current) file shows
        bool refused = false;   // add mode showed the current image again instead
    };
    // The browse list built from the path's folder when that is not the listed one; none
    // when there is nothing to show.
    std::optional<ListedPath> MakeImageList(std::string path);
    // The file becomes current: its entry found in the list, or added to it.
    void TakeListEntry(const std::string& path);
    // An open waiting for its file's decode under way, to be ended by that decode's wake-up.
    struct WaitingOpen {
        OpenRequest request;
        ListedPath listed;
        uint64_t generation;
    };
    // CurrentPicture from the cache, a neighbour decode that has ended, or the file. False
    // when the file's decode is still under way: the open waits for it.
    bool DecodeCurrent(const std::string& path, bool RestartLoad);
    // The show and the publishing, or the failure display; true when a picture was shown.
    bool ShowOpened(const OpenRequest& request, const ListedPath& listed, uint64_t generation);
    // The previous picture stays on display until the decode ends or the wait lasts.
    void WaitForDecode(WaitingOpen open);
    // A newer open (or shutdown) supersedes the one waiting: it will show nothing.
    void EndWait();
    // No picture: state and commands say so (DropPicture), and the box, title and panels
    // (ClearDisplay); ShowNoPicture does both. `why` names the steps in the debug log.
    void DropPicture(const std::string& why);
    void ClearDisplay();
    void ShowNoPicture(const std::string& why);
    // The file's panels, the GIF control and the paint; the paint's milliseconds, none when
    // there is no picture to paint.
    std::optional<double> ShowCurrent(const std::string& path);
    // Title, load time, recent lists and command states for a shown picture, then the cache step.
    void PublishOpen(const OpenRequest& request, const ListedPath& listed, double elapsed);
    void ShowOpenFailure(bool NoCache);
    void RunCacheStep();
    SamePathFn SamePath() const;

    ViewerContext& ctx_;
    ImageView& view_;
    MainFrame& frame_;  // the title
    Chrome& chrome_;
    Selection& selection_;  // hidden when an open fails
    RecentLists& recentLists_;  // an open that shows a picture adds to them
    NeighbourCache neighbours_;
    // The folder being listed, before it replaces the list (or not, in add mode).
    std::vector<ImageListEntry> FolderScratch_;
    std::optional<WaitingOpen> waiting_;
};

}  // namespace lumvex
