#pragma once
// Browsing: the one open pipeline that every way of showing an image ends in, and the
// moves through the browse list, the Open dialogs, the go-to box and dropped files.
#include <cstdint>
#include <string>

#include "core/app/context.h"
#include "core/browse/neighbour_cache.h"

namespace lumvex {

class Browsing {
public:
    explicit Browsing(ViewerContext& ctx)
        : ctx_(ctx),
          neighbours_(ctx.ports.loader, ctx.ports.fs, [&w = ctx.ports.wakeup] { w.wake(); }, ctx.ports.log) {}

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
    NeighbourCache neighbours_;
};

}  // namespace lumvex
