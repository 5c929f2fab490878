#include "core/browse/browsing.h"

#include <algorithm>
#include <optional>

#include "core/app/paths.h"
#include "core/app/viewer_app.h"
#include "core/browse/image_kind.h"
#include "core/browse/image_list.h"
#include "core/browse/load_policy.h"
#include "core/browse/navigation.h"
#include "core/browse/status_text.h"
#include "core/texts.h"
#include "core/util/step.h"
#include "core/util/text.h"

namespace lumvex {

bool Browsing::ShellOpenImage(std::string path, bool RestartLoad, bool NoCache, bool bChangeOpen) {
    if (path.empty()) return false;
    RemoveQuotes(path);
    ViewerState& st = ctx_.state;
    const Settings& set = ctx_.settings;
    const Ports& p = ctx_.ports;
    ViewerApp& app = ctx_.app;
    const uint64_t generation = ++st.OpenGeneration;
    const SamePathFn same = [&p](std::string_view a, std::string_view b) { return p.fs.samePath(a, b); };
    bool bIsDir = false;
    bool folderRefused = false;  // add mode showed the current image again instead
    std::string folder;
    try {
        app.selection().Hide();
        st.LoadStartTick = p.clock.nowMs();
        if (!bChangeOpen) {
            bIsDir = p.fs.isDirectory(path);
            folder = FolderPath(bIsDir ? path : GetFolderOfPath(path));
            if (!same(folder, st.ListFolder)) {
                st.FolderScratch.clear();
                ListFolderImages(p.fs, folder, st.FolderScratch);
                if (st.FolderScratch.empty() && bIsDir) return false;
                if (st.ListFolder.empty() || set.Browse == 0) {
                    if (st.FolderScratch.empty()) st.ImageList.assign(1, ImageListEntry{path, nullptr});
                    else st.ImageList = st.FolderScratch;
                    st.ImageCount = static_cast<int32_t>(st.ImageList.size());
                }
            }
            if (bIsDir) {
                if (st.ImageList.empty()) return false;
                if (set.Browse == 1 && !st.CurrentFile.empty()) {
                    // Events run while the box is up: the list may change under it.
                    p.dialogs.showMessage(std::string(text::kFolderNotInAddMode), MessageIcon::Warning);
                    folderRefused = true;
                    if (st.ImageList.empty()) return false;
                    const int32_t current = std::clamp(st.CurrentIndex, 0, static_cast<int32_t>(st.ImageList.size()) - 1);
                    path = st.ImageList[static_cast<size_t>(current)].Path;
                    folder = st.ListFolder;
                } else {
                    path = st.ImageList[0].Path;
                }
            }
            st.ListFolder = folder;
        }

        p.imageBox.setImageBoxVisible(true);
        p.imageBox.clearImageBox();
        st.CurrentFile = path;
        const int32_t i = FindInImageList(st, path, same);
        if (i >= 0) {
            st.CurrentIndex = i;
        } else {
            st.ImageList.resize(static_cast<size_t>(std::max(st.ImageCount, 0)));
            if (set.Browse != 0 && !st.ImageList.empty()) {
                const int32_t at = std::clamp(st.CurrentIndex + 1, 0, static_cast<int32_t>(st.ImageList.size()));
                st.ImageList.insert(st.ImageList.begin() + at, ImageListEntry{path, nullptr});
                st.CurrentIndex = at;
            } else {
                st.ImageList.push_back(ImageListEntry{path, nullptr});
                st.CurrentIndex = static_cast<int32_t>(st.ImageList.size()) - 1;
            }
            st.ImageCount = static_cast<int32_t>(st.ImageList.size());
        }
        p.window.setPanelText(0, PositionText(st.CurrentIndex, st.ImageCount));

        // An entry whose neighbour decode is under way: that decode is waited for, not
        // repeated. A reload decodes afresh.
        if (RestartLoad) neighbours_.CancelFor(path, same);
        auto load = [&](const std::string& f) {
            if (std::optional<PicturePtr> taken = neighbours_.TakeForOpen(st, f, same)) return *taken;
            return LoadImageFile(st, p.fs, p.loader, f);
        };
        st.CurrentPicture =
            PictureForOpen(st, RestartLoad, load, same, [&p](const std::string& f) { return p.fs.stamp(f); });

        p.window.setPanelText(3, GetFileSizeText(p.fs, path));
        p.window.setPanelText(4, PathPanelText(path));
        p.window.showFileIcon(path);

        const PicturePtr picture = st.CurrentPicture;
        std::optional<PictureMetrics> m;
        if (picture) m = MeasurePicture(picture->widthHimetric(), picture->heightHimetric(), ctx_.tpp());
        auto takeMetrics = [&] {
            st.ImageWidthPx = m->widthPx;
            st.ImageHeightPx = m->heightPx;
            st.ImageWidthTw = m->widthTw;
            st.ImageHeightTw = m->heightTw;
            st.ImageAspect = m->aspect;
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
                    if (screen.width > 0 && screen.height > 0) {
                        if (auto g = MeasurePicture(PixelsToHimetric(screen.width), PixelsToHimetric(screen.height),
                                                    ctx_.tpp()))
                            m = g;
                        takeMetrics();
                    }
                    p.window.setPanelText(2, SizeAndKindText(m->widthPx, m->heightPx, kind, gif.gifFrameCount()));
                    if (set.PlayGIF) gif.setAnimate(true);
                } else {
                    gif.UnloadGIF();
                    gif.setVisible(false);
                    st.CurrentIsGif = false;
                }
            } else if (gif.visible()) {
                gif.setVisible(false);
                gif.UnloadGIF();
            }
            if (!st.CurrentIsGif) p.window.setPanelText(2, SizeAndKindText(m->widthPx, m->heightPx, kind));
        }
        if (picture && m && picture->hasHandle()) {
            const double elapsed = app.view().PaintImage(picture, set.ZoomType, set.AutoSize, true);
            if (generation != st.OpenGeneration) {
                // A nested open replaced this one while events ran; it has published its
                // own state, so only the cache step remains.
                if (!NoCache) RunCacheStep();
                return true;
            }
            if (!st.FullScreenOn) app.frame().SetWinTitle();
            st.LoadTime = LoadTimeSeconds(elapsed);
            st.LoadTimeText = FormatLoadTime(st.LoadTime);
            p.window.setPanelText(5, LoadTimePanelText(st.LoadTimeText));
            // A refused folder was not opened: it does not join the recent folders.
            if (!bChangeOpen && !folderRefused) app.recentLists().Add(bIsDir ? folder : path, bIsDir);
            st.ImageShown = true;
            app.chrome().SetButtonState();
            app.chrome().SetMainMenuEnabled();
            p.window.processPendingEvents();
            if (!NoCache) RunCacheStep();
            return true;
        }
    } catch (...) {
        // Any failure inside the pipeline ends in the failure display.
    }
    ShowOpenFailure(NoCache);
    return false;
}

void Browsing::RunCacheStep() {
    const FileSystem& fs = ctx_.ports.fs;
    neighbours_.Step(ctx_.state, [&fs](std::string_view a, std::string_view b) { return fs.samePath(a, b); });
}

void Browsing::AdoptDecodedNeighbours() {
    const FileSystem& fs = ctx_.ports.fs;
    neighbours_.AdoptFinished(ctx_.state, [&fs](std::string_view a, std::string_view b) { return fs.samePath(a, b); });
}

void Browsing::ShowOpenFailure(bool NoCache) {
    ViewerState& st = ctx_.state;
    const Ports& p = ctx_.ports;
    // The failure display must appear even when a step of it fails.
    st.ImageShown = false;
    Step([&] { ctx_.app.selection().Hide(); });
    Step([&] { ctx_.app.chrome().SetButtonState(); });
    Step([&] { ctx_.app.chrome().SetMainMenuEnabled(); });
    p.imageBox.clearImageBox();
    st.CurrentPicture.reset();
    p.imageBox.setImageBoxVisible(false);
    // A hidden control must not go on decoding frames: stop and release it.
    if (p.gif.visible() || p.gif.Animate()) {
        p.gif.setAnimate(false);
        p.gif.setVisible(false);
        p.gif.UnloadGIF();
    }
    if (!st.FullScreenOn) ctx_.app.frame().SetWinTitle();
    p.window.setPanelText(1, "");
    p.window.setPanelText(2, "");
    p.window.setPanelText(5, std::string(text::kFileInvalid));
    if (!NoCache) Step([&] { RunCacheStep(); });
}

void Browsing::Reload() { ShellOpenImage(ctx_.state.CurrentFile, true, false, false); }

void Browsing::ChangeImage(bool next) {
    const ViewerState& st = ctx_.state;
    const int32_t target = st.CurrentIndex + (next ? 1 : -1);
    if (target < 0 || target >= st.ImageCount || target >= int32_t(st.ImageList.size())) return;
    ShellOpenImage(st.ImageList[static_cast<size_t>(target)].Path, false, false, true);
}

void Browsing::GoToImage(int32_t index) {
    const ViewerState& st = ctx_.state;
    if (index < 0 || index >= st.ImageCount || index >= int32_t(st.ImageList.size())) return;
    ShellOpenImage(st.ImageList[static_cast<size_t>(index)].Path, false, false, false);
}

void Browsing::OpenFileCommand() {
    const std::string path = ctx_.ports.dialogs.showOpenDialog(std::string(text::kOpenTitle), OpenDialogFilters());
    if (path.empty()) return;
    ctx_.ports.window.processPendingEvents();  // the main window repaints where the dialog was
    ShellOpenImage(path, false, false, false);
}

void Browsing::OpenFolderCommand() {
    const std::string folder = ctx_.ports.dialogs.browseForFolder(std::string(text::kFolderTitle));
    if (folder.empty()) return;
    ctx_.ports.window.processPendingEvents();
    ShellOpenImage(folder, false, false, false);
}

void Browsing::GoToCommand() {
    std::optional<int32_t> target;
    ctx_.ports.dialogs.runGoToDialog(ctx_.settings.AlwaysOnTop, std::string(text::kNoSuchImage),
                                     [&](const std::string& typed) {
                                         target = GoToIndexFromText(typed, ctx_.state.ImageCount);
                                         return target.has_value();
                                     });
    if (!target) return;
    ctx_.ports.window.processPendingEvents();
    GoToImage(*target);
}

void Browsing::OpenDroppedFile(const std::string& path) {
    if (!path.empty()) ShellOpenImage(path, false, false, false);
}

void Browsing::ReleaseAll() {
    ViewerState& st = ctx_.state;
    neighbours_.Stop();
    st.CurrentPicture.reset();
    st.FolderScratch.clear();
    st.ImageList.clear();
    st.ImageCount = 0;
}

}  // namespace lumvex
