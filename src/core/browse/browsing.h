#pragma once
// Browsing: the one open pipeline that every way of showing an image ends in, and the
// moves through the browse list, the Open dialogs, the go-to box and dropped files.
#include <cstdint>
#include <string>
#include <vector>

#include "core/app/context.h"
#include "core/app/frame.h"
#include "core/browse/neighbour_cache.h"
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
          neighbours_(ctx.ports.loader, ctx.ports.fs, [&w = ctx.ports.wakeup] { w.wake(); }) {}

    // The one open pipeline: true when a picture was displayed.
    bool ShellOpenImage(std::string strFileName, bool RestartLoad, bool NoCache, bool bChangeOpen);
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
    // Neighbour decodes that have finished become the pictures of their entries.
    void AdoptDecodedNeighbours();
    const NeighbourCache& neighbours() const { return neighbours_; }

private:
    void ShowOpenFailure(bool NoCache);
    void RunCacheStep();

    ViewerContext& ctx_;
    ImageView& view_;
    MainFrame& frame_;  // the title
    Chrome& chrome_;
    Selection& selection_;  // hidden when an open fails
    RecentLists& recentLists_;  // an open that shows a picture adds to them
    NeighbourCache neighbours_;
    // The folder being listed, before it replaces the list (or not, in add mode).
    std::vector<ImageListEntry> FolderScratch_;
};

}  // namespace lumvex
