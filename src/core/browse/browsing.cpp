/*
 * Runs every way of showing an image through one pipeline. ShellOpenImage builds or keeps the
 * browse list (MakeImageList) and makes the file current (TakeListEntry). It then gets the picture
 * from the neighbour cache, this thread or the worker (DecodeCurrent), and shows and publishes it
 * (ShowOpened, ShowCurrent, PublishOpen). When the file's decode runs off this thread, the open is
 * parked in waiting_ with its generation, and AdoptDecodedNeighbours ends it once the wake-up
 * arrives. Each open bumps OpenGeneration, so a parked or interrupted open can tell that a newer
 * one replaced it.
 */
#include "core/browse/browsing.h"

#include <algorithm>
#include <optional>

#include "core/app/paths.h"
#include "core/browse/image_kind.h"
#include "core/browse/image_list.h"
#include "core/browse/load_policy.h"
#include "core/browse/navigation.h"
#include "core/image/decode_size.h"
#include "core/browse/status_text.h"
#include "core/texts.h"
#include "core/util/step.h"
#include "core/util/text.h"

namespace lumvex {

// The returned function holds a reference to the file-system port, so it is only usable while ctx_
// lives.
SamePathFn Browsing::SamePath() const {
    const FileSystem& fs = ctx_.ports.fs;
    return [&fs](std::string_view a, std::string_view b) { return fs.samePath(a, b); };
}

bool Browsing::ShellOpenImage(OpenRequest request) {
    if (request.path.empty()) return false;
    RemoveQuotes(request.path);
    ViewerState& st = ctx_.state;
    // Bumped first, so any open begun later while events run (message boxes, processPendingEvents,
    // waits) makes this generation stale; ShowOpened and WaitForFullResolution compare against it.
    const uint64_t generation = ++st.OpenGeneration;
    // An earlier open still parked is abandoned here, and its claim on the neighbour decode is
    // released.
    EndWait();
    ListedPath listed;
    try {
        selection_.Hide();
        st.LoadStartTick = ctx_.ports.clock.nowMs();
        listed.path = request.path;
        // Next/previous moves take their path from the list already, so they skip listing.
        if (!request.bChangeOpen) {
            std::optional<ListedPath> fromFolder = MakeImageList(request.path);
            if (!fromFolder) return false;  // nothing to show, and nothing shown as failed
            listed = std::move(*fromFolder);
        }
        // The file becomes current, with its list entry and position panel, before its picture is
        // looked for.
        TakeListEntry(listed.path);
        // False means the file's decode is still under way: the open is parked, and it reports
        // true with nothing new on display yet.
        if (!DecodeCurrent(listed.path, request.RestartLoad)) {
            WaitForDecode({std::move(request), std::move(listed), generation});
            return true;
        }
        ctx_.ports.imageBox.clearImageBox();
    } catch (...) {
        // Any failure inside the pipeline ends in the failure display.
        TraceCurrentException(ctx_.ports.log, "open");
        EndWait();
        ShowOpenFailure(request.NoCache);
        return false;
    }
    // Outside the try, because ShowOpened catches its own failures and shows the failure display
    // itself.
    return ShowOpened(request, listed, generation);
}

bool Browsing::ShowOpened(const OpenRequest& request, const ListedPath& listed, uint64_t generation) {
    ViewerState& st = ctx_.state;
    try {
        if (const std::optional<double> elapsed = ShowCurrent(listed.path)) {
            // For example, this open bumped the generation to 5, then while the paint ran events a
            // second open bumped it to 6; 5 != 6, so this open publishes nothing.
            if (generation != st.OpenGeneration) {
                // A nested open replaced this one while events ran; it has published its
                // own state, so only the cache step remains.
                if (!request.NoCache) RunCacheStep();
                return true;
            }
            PublishOpen(request, listed, *elapsed);
            return true;
        }
    } catch (...) {
        TraceCurrentException(ctx_.ports.log, "open");
    }
    ShowOpenFailure(request.NoCache);
    return false;
}

void Browsing::WaitForDecode(WaitingOpen open) {
    // ShellOpenImage has already ended any earlier wait, so at most one open is parked at a time.
    waiting_ = std::move(open);
    // Commands must not take the previous picture for this file's while the window answers.
    DropPicture("open waits");
    // It stays on display meanwhile, as while a decode holds the window; a wait that lasts
    // says which file comes (most decodes end first, and the window is spared the work).
    ctx_.ports.waitTimer.arm(kWaitShownAfterMs);
}

void Browsing::ShowWaiting() {
    const Ports& p = ctx_.ports;
    // The timer may fire after the wait ended (adopted, or ended by a newer open); then nothing
    // changes.
    p.waitTimer.disarm();
    if (!waiting_) return;
    const std::string path = waiting_->listed.path;
    ClearDisplay();  // the picture was dropped when the wait began
    p.window.setPanelText(3, GetFileSizeText(p.fs, path));
    p.window.setPanelText(4, PathPanelText(path));
    p.window.showFileIcon(path);
    p.window.setPanelText(5, "");
}

void Browsing::EndWait() {
    ctx_.ports.waitTimer.disarm();
    if (!waiting_) return;
    waiting_.reset();
    neighbours_.ReleaseClaim();
}

std::optional<Browsing::ListedPath> Browsing::MakeImageList(std::string path) {
    ViewerState& st = ctx_.state;
    const Settings& set = ctx_.settings;
    const Ports& p = ctx_.ports;
    const SamePathFn same = SamePath();
    ListedPath listed;
    listed.isFolder = p.fs.isDirectory(path);
    listed.folder = FolderPath(listed.isFolder ? path : GetFolderOfPath(path));
    // Only a folder other than the listed one is read; reopening within the same folder keeps the
    // list and its order.
    if (!same(listed.folder, st.ListFolder)) {
        FolderScratch_.clear();
        ListFolderImages(p.fs, listed.folder, FolderScratch_);
        // A folder asked for directly with no images in it gives nothing to show; a file in such a
        // folder still goes on.
        if (FolderScratch_.empty() && listed.isFolder) return std::nullopt;
        // The list is replaced only on the first listing or with Browse 0; otherwise the old list
        // stays and TakeListEntry inserts the file into it.
        if (st.ListFolder.empty() || set.Browse == 0) {
            // A file whose folder lists no images becomes a one-entry list.
            if (FolderScratch_.empty()) st.ImageList.assign(1, ImageListEntry{path, nullptr});
            else st.ImageList = FolderScratch_;
        }
    }
    if (listed.isFolder) {
        if (st.ImageList.empty()) return std::nullopt;
        // A folder asked for in Browse 1, with a file already current, is refused, and the current
        // image is shown again.
        if (set.Browse == 1 && !st.CurrentFile.empty()) {
            // Events run while the box is up: the list may change under it.
            p.dialogs.showMessage(std::string(text::kFolderNotInAddMode), MessageIcon::Warning);
            listed.refused = true;
            // Checked again because the list may have changed while the message box was up; the
            // index is clamped for the same reason.
            if (st.ImageList.empty()) return std::nullopt;
            const int32_t current = std::clamp(st.CurrentIndex, 0, static_cast<int32_t>(st.ImageList.size()) - 1);
            path = st.ImageList[static_cast<size_t>(current)].Path;
            listed.folder = st.ListFolder;
        } else {
            path = st.ImageList[0].Path;
        }
    }
    // Unchanged on a refusal, since listed.folder was reset to ListFolder above.
    st.ListFolder = listed.folder;
    listed.path = std::move(path);
    return listed;
}

void Browsing::TakeListEntry(const std::string& path) {
    ViewerState& st = ctx_.state;
    const Ports& p = ctx_.ports;
    p.imageBox.setImageBoxVisible(true);
    st.CurrentFile = path;
    const int32_t i = FindInImageList(st, path, SamePath());
    // A file already listed only moves the current index, so there are no duplicates.
    if (i >= 0) {
        st.CurrentIndex = i;
    } else {
        if (ctx_.settings.Browse != 0 && !st.ImageList.empty()) {
            // The new entry goes right after the current one; for example, CurrentIndex 2 in a
            // list of 5 inserts at 3. The clamp keeps it within 0..size, e.g. CurrentIndex -1
            // gives 0.
            const int32_t at = std::clamp(st.CurrentIndex + 1, 0, static_cast<int32_t>(st.ImageList.size()));
            st.ImageList.insert(st.ImageList.begin() + at, ImageListEntry{path, nullptr});
            st.CurrentIndex = at;
        } else {
            // With Browse 0 or an empty list the file is appended, and the position points at the
            // end.
            st.ImageList.push_back(ImageListEntry{path, nullptr});
            st.CurrentIndex = static_cast<int32_t>(st.ImageList.size()) - 1;
        }
    }
    p.window.setPanelText(0, PositionText(st.CurrentIndex, static_cast<int32_t>(st.ImageList.size())));
}

bool Browsing::DecodeCurrent(const std::string& path, bool RestartLoad) {
    ViewerState& st = ctx_.state;
    const Ports& p = ctx_.ports;
    const SamePathFn same = SamePath();
    // An entry whose neighbour decode is under way: that decode is waited for, not
    // repeated. A reload decodes afresh.
    if (RestartLoad) neighbours_.CancelFor(path, same);
    bool waits = false;
    // The decode PictureForOpen may call. It also records in `waits` whether the picture is still
    // being decoded on the worker.
    auto load = [&](const std::string& f) -> PicturePtr {
        using Outcome = NeighbourCache::ForOpen::Outcome;
        NeighbourCache::ForOpen under = neighbours_.TakeForOpen(st, f, same);
        if (under.outcome == Outcome::None) {
            // A loader that decodes on this thread loads the file at once, and the open never
            // waits.
            if (!p.loader.decodesOffThread()) return LoadImageFile(st, p.fs, p.loader, f, view_.DisplayDecodeTarget());
            // Decoding waits on another process: the window answers meanwhile.
            under = neighbours_.DecodeForOpen(st, f, view_.DisplayDecodeTarget());
        }
        waits = under.outcome == Outcome::Waits;
        return under.picture;
    };
    st.CurrentPicture =
        PictureForOpen(st, RestartLoad, load, same, [&p](const std::string& f) { return p.fs.stamp(f); });
    // The value of `waits` is set inside `load`, so it is only true when PictureForOpen called it.
    return !waits;
}

std::optional<double> Browsing::ShowCurrent(const std::string& path) {
    ViewerState& st = ctx_.state;
    const Settings& set = ctx_.settings;
    const Ports& p = ctx_.ports;
    // The file panels are filled even when there is no picture, so a failed open still names its
    // file.
    p.window.setPanelText(3, GetFileSizeText(p.fs, path));
    p.window.setPanelText(4, PathPanelText(path));
    p.window.showFileIcon(path);

    const PicturePtr picture = st.CurrentPicture;
    std::optional<PictureMetrics> m;
    if (picture) m = MeasurePicture(picture->size(), ctx_.tpp());
    auto takeMetrics = [&] {
        st.ImageWidthTw = m->widthTw;
        st.ImageHeightTw = m->heightTw;
    };
    if (picture && m) {
        takeMetrics();
        const ImageKind kind = GetImageKind(p.fs, path);
        st.CurrentIsGif = kind == ImageKind::GIF;
        GifView& gif = p.gif;
        if (st.CurrentIsGif) {
            gif.setVisible(true);
            // A GIF that does not parse (a loop count or delay out of range, a later frame
            // without its control block, a truncated file the decoder still read) shows
            // as the still picture it decoded to, never over the previous file's frames.
            if (gif.LoadGIF(path)) {
                // Decoders differ on a GIF's size (some give its first frame's); the
                // logical screen is what the control shows.
                const PixelSize screen = gif.logicalSize();
                // The logical screen replaces the measured size only when both sides are positive
                // and MeasurePicture accepts it; otherwise the decoded size stays.
                if (screen.width > 0 && screen.height > 0) {
                    if (auto g = MeasurePicture(screen, ctx_.tpp()))
                        m = g;
                    takeMetrics();
                }
                p.window.setPanelText(2, SizeAndKindText(m->widthPx, m->heightPx, kind, gif.gifFrameCount()));
                if (set.PlayGIF) gif.setAnimate(true);
            } else {
                // The control is cleared and hidden, so the still picture shows instead of the
                // previous GIF's frames.
                gif.UnloadGIF();
                gif.setVisible(false);
                st.CurrentIsGif = false;
            }
        } else if (gif.visible()) {
            gif.setVisible(false);
            gif.UnloadGIF();
        }
        // Also covers a GIF that failed to load, since CurrentIsGif was reset to false.
        if (!st.CurrentIsGif) p.window.setPanelText(2, SizeAndKindText(m->widthPx, m->heightPx, kind));
    }
    // None here makes ShowOpened show the failure display.
    if (!picture || !m || !picture->hasHandle()) return std::nullopt;
    return view_.PaintImage(picture, set.ZoomType, set.AutoSize, true);
}

void Browsing::PublishOpen(const OpenRequest& request, const ListedPath& listed, double elapsed) {
    ViewerState& st = ctx_.state;
    const Ports& p = ctx_.ports;
    // In full screen the title is not set.
    if (!st.FullScreenOn) frame_.SetWinTitle();
    const double LoadTime = LoadTimeSeconds(elapsed);
    const std::string LoadTimeText = FormatLoadTime(LoadTime);
    p.window.setPanelText(5, LoadTimePanelText(LoadTimeText));
    // A refused folder was not opened: it does not join the recent folders.
    if (!request.bChangeOpen && !listed.refused)
        recentLists_.Add(listed.isFolder ? listed.folder : listed.path, listed.isFolder);
    st.ImageShown = true;
    chrome_.SetButtonState();
    chrome_.SetMainMenuEnabled();
    // Events run here, and a newer open may begin before the cache step.
    p.window.processPendingEvents();
    if (!request.NoCache) RunCacheStep();
}

void Browsing::RunCacheStep() { neighbours_.Step(ctx_.state, SamePath(), view_.DisplayDecodeTarget()); }

void Browsing::KeepSharp() {
    const ViewerState& st = ctx_.state;
    const PicturePtr& shown = st.CurrentPicture;
    // Nothing to do without a shown picture, or for a GIF, which its own control displays.
    if (!st.ImageShown || !shown || st.CurrentIsGif) return;
    const PixelRect& box = view_.imageBox();
    // Judged from the pixels held, the image's full size and the box's size; only then is the
    // whole image queued off this thread.
    if (NeedsFullResolution(shown->heldSize(), shown->size(), {box.width, box.height}))
        neighbours_.QueueFullResolution(ctx_.state, SamePath());
}

bool Browsing::WaitForFullResolution() {
    ViewerState& st = ctx_.state;
    const Ports& p = ctx_.ports;
    // A picture already whole, or no picture at all, needs no wait.
    if (!st.CurrentPicture || st.CurrentPicture->fullResolution()) return true;
    // No full-resolution decode could be queued, so the command goes on with what is there.
    if (!neighbours_.QueueFullResolution(st, SamePath())) return true;
    const uint64_t generation = st.OpenGeneration;
    p.encoder.showBusy(true);
    bool ending = false;
    // The window answers meanwhile; the decode's wake-up puts the whole image on display.
    while (st.CurrentPicture && !st.CurrentPicture->fullResolution() && generation == st.OpenGeneration &&
           neighbours_.FullResolutionUnderWay(st, SamePath())) {
        // Waits up to 20 ms for events; a false return means the program is ending, and the
        // command is dropped.
        if ((ending = !p.window.waitForEvents(20))) break;
        // Collects the full-resolution result, which ShowSharper puts on display and which ends
        // the loop.
        AdoptDecodedNeighbours();
    }
    p.encoder.showBusy(false);
    return !ending && generation == st.OpenGeneration;
}

void Browsing::AdoptDecodedNeighbours() {
    std::optional<PicturePtr> decoded = neighbours_.AdoptFinished(ctx_.state, SamePath());
    // A sharper picture goes on display whether or not an open is waiting.
    if (const PicturePtr sharper = neighbours_.TakeSharper()) view_.ShowSharper(sharper);
    // Only a finished decode together with a parked open ends that open; otherwise results just
    // join the cache.
    if (!decoded || !waiting_) return;
    // Taken off before the show: events run during it, and a newer open may begin.
    const WaitingOpen open = std::move(*waiting_);
    waiting_.reset();
    ctx_.ports.waitTimer.disarm();
    ctx_.ports.imageBox.clearImageBox();
    ctx_.state.CurrentPicture = std::move(*decoded);
    // ShowOpened checks the parked generation, so an open replaced by a newer one only runs its
    // cache step.
    ShowOpened(open.request, open.listed, open.generation);
}

void Browsing::DropPicture(const std::string& why) {
    ViewerState& st = ctx_.state;
    const Ports& p = ctx_.ports;
    // Every part must happen even when a step of it fails.
    st.ImageShown = false;
    Step(p.log, why + ": hide selection", [&] { selection_.Hide(); });
    Step(p.log, why + ": SetButtonState", [&] { chrome_.SetButtonState(); });
    Step(p.log, why + ": SetMainMenuEnabled", [&] { chrome_.SetMainMenuEnabled(); });
    // Done outside Step and after the three Step calls, so the reset happens even when one of them
    // fails.
    st.CurrentPicture.reset();
    // The previous file's frames must not play on: stop and release them.
    if (p.gif.visible() || p.gif.Animate()) {
        p.gif.setAnimate(false);
        p.gif.setVisible(false);
        p.gif.UnloadGIF();
    }
}

void Browsing::ShowNoPicture(const std::string& why) {
    DropPicture(why);
    ClearDisplay();
}

void Browsing::ClearDisplay() {
    const ViewerState& st = ctx_.state;
    const Ports& p = ctx_.ports;
    p.imageBox.clearImageBox();
    if (!st.FullScreenOn) frame_.SetWinTitle();
    // Only panels 1 and 2 are cleared; panels 3 to 5 keep their file text.
    p.window.setPanelText(1, "");
    p.window.setPanelText(2, "");
}

void Browsing::ShowOpenFailure(bool NoCache) {
    const Ports& p = ctx_.ports;
    ShowNoPicture("open failure");
    // The box is hidden as well as cleared.
    p.imageBox.setImageBoxVisible(false);
    p.window.setPanelText(5, std::string(text::kFileInvalid));
    // Run inside Step, so a failure in the cache step is logged and cannot escape from the failure
    // display.
    if (!NoCache) Step(p.log, "open failure: cache step", [&] { RunCacheStep(); });
}

// Not a move, so the list step runs; the same folder keeps its list, and RestartLoad forces a
// fresh decode.
void Browsing::Reload() { ShellOpenImage({.path = ctx_.state.CurrentFile, .RestartLoad = true}); }

void Browsing::ChangeImage(bool next) {
    const ViewerState& st = ctx_.state;
    const int32_t target = st.CurrentIndex + (next ? 1 : -1);
    // At either end of the list a move does nothing.
    if (target < 0 || target >= int32_t(st.ImageList.size())) return;
    ShellOpenImage({.path = st.ImageList[static_cast<size_t>(target)].Path, .bChangeOpen = true});
}

void Browsing::GoToImage(int32_t index) {
    const ViewerState& st = ctx_.state;
    if (index < 0 || index >= int32_t(st.ImageList.size())) return;
    // A plain open rather than a move: the list step runs, and the recent lists get the file.
    ShellOpenImage({.path = st.ImageList[static_cast<size_t>(index)].Path});
}

void Browsing::OpenFileCommand() {
    const std::string path = ctx_.ports.dialogs.showOpenDialog(std::string(text::kOpenTitle), OpenDialogFilters());
    // An empty path means the dialog was cancelled.
    if (path.empty()) return;
    ctx_.ports.window.processPendingEvents();  // the main window repaints where the dialog was
    ShellOpenImage({.path = path});
}

void Browsing::OpenFolderCommand() {
    const std::string folder = ctx_.ports.dialogs.browseForFolder(std::string(text::kFolderTitle));
    if (folder.empty()) return;
    ctx_.ports.window.processPendingEvents();
    ShellOpenImage({.path = folder});
}

void Browsing::GoToCommand() {
    std::optional<int32_t> target;
    ctx_.ports.dialogs.runGoToDialog(ctx_.settings.AlwaysOnTop, std::string(text::kNoSuchImage),
                                     [&](const std::string& typed) {
                                         // The dialog accepts only text that GoToIndexFromText
                                         // turns into an index for a list of this size.
                                         target = GoToIndexFromText(typed, static_cast<int32_t>(ctx_.state.ImageList.size()));
                                         return target.has_value();
                                     });
    if (!target) return;
    ctx_.ports.window.processPendingEvents();
    GoToImage(*target);
}

void Browsing::OpenDroppedFile(const std::string& path) {
    if (!path.empty()) ShellOpenImage({.path = path});
}

void Browsing::ReleaseAll() {
    ViewerState& st = ctx_.state;
    // The wait is ended before the cache stops, so its claim on a neighbour decode is released
    // first.
    EndWait();
    neighbours_.Stop();
    st.CurrentPicture.reset();
    ctx_.ports.imageBox.clearImageBox();
    FolderScratch_.clear();
    st.ImageList.clear();
}

}  // namespace lumvex
