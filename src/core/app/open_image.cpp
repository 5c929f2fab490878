// The one open pipeline: every way of showing an image ends here.
#include <algorithm>

#include "core/app/paths.h"
#include "core/app/viewer_app.h"
#include "core/browse/image_kind.h"
#include "core/browse/image_list.h"
#include "core/browse/load_policy.h"
#include "core/browse/status_text.h"
#include "core/util/text.h"
#include "core/util/step.h"

namespace lumvex {

// Returns true once a picture with a handle has been painted and the cache step has run. A throw,
// missing metrics or a picture without a handle ends in ShowOpenFailure and false. The empty path
// and the empty folder or list cases return false before anything is shown and leave the display
// as it was.
bool ViewerApp::ShellOpenImage(std::string path, bool RestartLoad, bool NoCache, bool bChangeOpen) {
    if (path.empty()) return false;
    RemoveQuotes(path);
    // Each call takes a new generation. A nested open started while events are processed raises
    // it, and this call checks for that after PaintImage.
    const uint64_t generation = ++openGeneration_;
    MainView& v = ports_.view;
    bool bIsDir = false;
    std::string folder;
    try {
        state_.LoadStartTick = ports_.clock.nowMs();
        // With bChangeOpen the folder scan, the list and ListFolder are left untouched, and only
        // the current file changes.
        if (!bChangeOpen) {
            bIsDir = ports_.fs.isDirectory(path);
            folder = bIsDir ? path : GetFolderOfPath(path);
            // The folder is scanned only when it differs from the listed one. The list is replaced
            // only when no folder is listed yet or Browse is 0; any other Browse value leaves the
            // old list and only fills FolderScratch.
            if (!PathEquals(folder, state_.ListFolder)) {
                state_.FolderScratch.clear();
                ListFolderImages(ports_.fs, folder, state_.FolderScratch);
                if (state_.FolderScratch.empty() && bIsDir) return false;
                if (state_.ListFolder.empty() || settings_.Browse == 0) {
                    // A file whose folder lists no images becomes a one-entry list of itself.
                    if (state_.FolderScratch.empty()) state_.ImageList.assign(1, ImageListEntry{path, nullptr});
                    else state_.ImageList = state_.FolderScratch;
                    state_.ImageCount = static_cast<int32_t>(state_.ImageList.size());
                }
            }
            if (bIsDir) {
                if (state_.ImageList.empty()) return false;
                int32_t current = std::clamp(state_.CurrentIndex, 0, static_cast<int32_t>(state_.ImageList.size()) - 1);
                // In Browse mode 1 with a file current, the viewer does not switch to the folder.
                // After the warning it reopens the current entry, and ListFolder stays the old
                // folder.
                if (settings_.Browse == 1 && !state_.CurrentFile.empty()) {
                    // Events run while the box is up: the list may change under it.
                    v.showMessage(std::string(statustext::kFolderNotInAddMode), MessageIcon::Warning);
                    if (state_.ImageList.empty()) return false;
                    // The index is clamped again after the message box, because the list may have
                    // shrunk: with 4 entries, a CurrentIndex of 7 becomes 3.
                    current = std::clamp(state_.CurrentIndex, 0, static_cast<int32_t>(state_.ImageList.size()) - 1);
                    path = state_.ImageList[current].Path;
                    folder = state_.ListFolder;
                } else {
                    path = state_.ImageList[0].Path;
                }
            }
            state_.ListFolder = folder;
        }

        Step([&] { v.setImageBoxVisible(true); });
        Step([&] { v.clearImageBox(); });
        state_.CurrentFile = path;
        // A path already in the list only moves the index. Otherwise the path is added to the list
        // and ImageCount is recounted.
        int32_t i = FindInImageList(state_, path);
        if (i >= 0) {
            state_.CurrentIndex = i;
        } else {
            // The list is first sized to ImageCount, which counts as 0 if negative, before the new
            // path is added.
            state_.ImageList.resize(static_cast<size_t>(std::max(state_.ImageCount, 0)));
            if (settings_.Browse != 0 && !state_.ImageList.empty()) {
                // While browsing, the new file goes right after the current one: CurrentIndex 2
                // inserts at 3, clamped to the end of the list.
                int32_t at = std::clamp(state_.CurrentIndex + 1, 0, static_cast<int32_t>(state_.ImageList.size()));
                state_.ImageList.insert(state_.ImageList.begin() + at, ImageListEntry{path, nullptr});
                state_.CurrentIndex = at;
            } else {
                // With Browse 0, or an empty list, the path is appended and the index points at
                // the last entry.
                state_.ImageList.push_back(ImageListEntry{path, nullptr});
                state_.CurrentIndex = static_cast<int32_t>(state_.ImageList.size()) - 1;
            }
            state_.ImageCount = static_cast<int32_t>(state_.ImageList.size());
        }
        Step([&] { v.setPanelText(0, PositionText(state_.CurrentIndex, state_.ImageCount)); });

        auto load = [&](const std::string& p) { return LoadImageFile(state_, ports_.fs, ports_.loader, p); };
        state_.CurrentPicture = PictureForOpen(state_, RestartLoad, load);

        Step([&] { v.setPanelText(3, GetFileSizeText(ports_.fs, path)); });
        Step([&] { v.setPanelText(4, PathPanelText(path)); });
        Step([&] { v.showFileIcon(path); });

        PicturePtr picture = state_.CurrentPicture;
        std::optional<PictureMetrics> m;
        // The metrics come from the picture's HIMETRIC size and the twips per pixel. If they are
        // missing, the image fields and size panel are left as they were and the open ends in the
        // failure display.
        if (picture) m = MeasurePicture(picture->widthHimetric(), picture->heightHimetric(), Tpp());
        if (picture && m) {
            state_.ImageWidthPx = m->widthPx;
            state_.ImageHeightPx = m->heightPx;
            state_.ImageWidthTw = m->widthTw;
            state_.ImageHeightTw = m->heightTw;
            state_.ImageAspect = m->aspect;
            const ImageKind kind = GetImageKind(ports_.fs, path);
            state_.CurrentIsGif = kind == ImageKind::GIF;
            GifView& gif = ports_.gif;
            if (state_.CurrentIsGif) {
                Step([&] { gif.setVisible(true); });
                // A GIF that does not parse (a loop count or delay out of range, a later frame
                // without its control block, a truncated file the decoder still read) shows
                // as the still picture it decoded to, never over the previous file's frames.
                bool parsed = false;
                Step([&] { parsed = gif.LoadGIF(path); });
                if (parsed) {
                    // Decoders differ on a GIF's size (some give its first frame's); the
                    // logical screen is what the control shows.
                    const PixelSize screen = gif.logicalSize();
                    // A logical screen of zero size keeps the picture's own metrics. If measuring
                    // fails, m keeps its earlier value, so the fields are written again with the
                    // same numbers.
                    if (screen.width > 0 && screen.height > 0) {
                        if (auto g = MeasurePicture(PixelsToHimetric(screen.width), PixelsToHimetric(screen.height), Tpp())) m = g;
                        state_.ImageWidthPx = m->widthPx;
                        state_.ImageHeightPx = m->heightPx;
                        state_.ImageWidthTw = m->widthTw;
                        state_.ImageHeightTw = m->heightTw;
                        state_.ImageAspect = m->aspect;
                    }
                    // Only a parsed GIF shows its frame count in the size panel. Still pictures,
                    // including a GIF that fell back to its decoded picture, get the panel written
                    // further down without a count.
                    Step([&] { v.setPanelText(2, SizeAndKindText(m->widthPx, m->heightPx, kind, gif.gifFrameCount())); });
                    if (settings_.PlayGIF) Step([&] { gif.setAnimate(true); });
                } else {
                    Step([&] { gif.UnloadGIF(); });
                    Step([&] { gif.setVisible(false); });
                    state_.CurrentIsGif = false;
                }
            } else if (gif.visible()) {
                Step([&] { gif.setVisible(false); });
                Step([&] { gif.UnloadGIF(); });
            }
            if (!state_.CurrentIsGif) Step([&] { v.setPanelText(2, SizeAndKindText(m->widthPx, m->heightPx, kind)); });
        }
        if (picture && m && picture->hasHandle()) {
            const double elapsed = PaintImage(picture, settings_.ZoomType, settings_.AutoSize, true);
            // The generations differ only if another ShellOpenImage ran during the paint. In that
            // case this call leaves the title, the load time, the panels and the menus to that
            // open.
            if (generation != openGeneration_) {
                // A nested open replaced this one while events ran; it has published its
                // own state, so only the cache step remains.
                if (!NoCache) LoadImageCatch(state_, load);
                return true;
            }
            if (!state_.FullScreenOn) Step([&] { SetWinTitle(); });
            state_.LoadTime = LoadTimeSeconds(elapsed);
            state_.LoadTimeText = FormatLoadTime(state_.LoadTime);
            Step([&] { v.setPanelText(5, LoadTimePanelText(state_.LoadTimeText)); });
            // The recent lists join here (folder when bIsDir, else the file) unless bChangeOpen.
            state_.ImageShown = true;
            Step([&] { SetButtonState(); });
            Step([&] { SetMainMenuEnabled(); });
            Step([&] { v.processPendingEvents(); });
            if (!NoCache) LoadImageCatch(state_, load);
            return true;
        }
    } catch (...) {
        // Any failure inside the pipeline ends in the failure display.
    }
    // This is reached after a throw, or when the picture is missing, has no metrics or has no
    // handle.
    ShowOpenFailure(NoCache);
    return false;
}

void ViewerApp::ShowOpenFailure(bool NoCache) {
    MainView& v = ports_.view;
    // ImageShown is cleared first, so the recomputed buttons and menus disable every item that
    // needs a picture.
    state_.ImageShown = false;
    Step([&] { SetButtonState(); });
    Step([&] { SetMainMenuEnabled(); });
    Step([&] { v.clearImageBox(); });
    state_.CurrentPicture.reset();
    Step([&] { v.setImageBoxVisible(false); });
    // A hidden control must not go on decoding frames: stop and release it.
    Step([&] {
        // The GIF control is touched only when it is visible or animating, so a failure after a
        // still picture makes no GIF calls.
        if (ports_.gif.visible() || ports_.gif.Animate()) {
            ports_.gif.setAnimate(false);
            ports_.gif.setVisible(false);
            ports_.gif.UnloadGIF();
        }
    });
    if (!state_.FullScreenOn) Step([&] { SetWinTitle(); });
    Step([&] { v.setPanelText(1, ""); });
    Step([&] { v.setPanelText(2, ""); });
    Step([&] { v.setPanelText(5, std::string(statustext::kFileInvalid)); });
    // The cache step still runs after a failure unless NoCache is set, and it uses the same load
    // through the file system and loader ports as the pipeline does.
    if (!NoCache) Step([&] {
            LoadImageCatch(state_, [&](const std::string& p) { return LoadImageFile(state_, ports_.fs, ports_.loader, p); });
        });
}

}  // namespace lumvex
