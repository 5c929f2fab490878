#include "core/browse/load_policy.h"

#include <algorithm>

#include "core/browse/orientation.h"
#include "core/browse/picture_budget.h"
#include "core/image/image_header.h"
#include "core/util/text.h"

namespace lumvex {

namespace {
// How much of a file the orientation is looked for in: Exif blocks are at most 64 KB.
constexpr size_t kOrientationPrefix = 256 * 1024;

bool FitsPictureLoader(const FileSystem& fs, const std::string& path) {
    const std::optional<uint64_t> size = fs.fileSize(path);
    const ReadAtFn read = [&](uint64_t offset, size_t n) { return fs.readAt(path, offset, n); };
    return size && PictureLoaderMayRead(read, *size);
}

PicturePtr TryPictureLoader(PictureLoader& loader, const LoadPlan& plan) {
    return plan.pictureLoaderMayRead ? loader.loadWithPictureLoader(plan.path, plan.quarterTurns, plan.mirror) : nullptr;
}
}  // namespace

LoaderRoute ChooseLoaderRoute(ImageKind kind) {
    return kind == ImageKind::WMF || kind == ImageKind::EMF ? LoaderRoute::PictureLoaderOnly
                                                            : LoaderRoute::GdiPlusThenPictureLoader;
}

bool EngineDecodesFirst(ImageKind kind) {
    switch (kind) {
        case ImageKind::JPEG:
        case ImageKind::PNG:
        case ImageKind::TIFF:
        case ImageKind::WebP:
        case ImageKind::AVIF:
        case ImageKind::SVG: return true;
        default: return false;  // GIF, BMP, ICO, CUR (the engine reads none of them), metafiles, unknown
    }
}

LoadPlan PlanLoad(ViewerState& state, const FileSystem& fs, const PictureLoader& loader, const std::string& path) {
    const ImageKind kind = GetImageKind(fs, path);
    state.LastLoadKind = static_cast<int32_t>(kind);
    LoadPlan plan{path, ChooseLoaderRoute(kind), EngineDecodesFirst(kind)};
    // A picture whose headers claim more than memory holds reaches no decoder.
    plan.refused = !PictureMayBeDecoded(fs, path, loader.processMemoryBytes());
    if (plan.refused) return plan;
    plan.pictureLoaderMayRead = FitsPictureLoader(fs, path);
    if (plan.route == LoaderRoute::GdiPlusThenPictureLoader && (kind == ImageKind::JPEG || kind == ImageKind::TIFF)) {
        // Photos as cameras and phones meant them: turned the way their orientation tag says.
        const OrientationTurn turn = TurnFor(ReadOrientation(fs.readPrefix(path, kOrientationPrefix)));
        plan.quarterTurns = turn.quarterTurns;
        plan.mirror = turn.mirror;
    }
    return plan;
}

DecodedBitmapPtr DecodePlanned(PictureLoader& loader, const LoadPlan& plan) {
    if (plan.refused) return nullptr;
    if (plan.route == LoaderRoute::GdiPlusThenPictureLoader) {
        if (plan.engineFirst)
            if (DecodedBitmapPtr d = loader.decodeWithEngine(plan.path, plan.quarterTurns, plan.mirror, plan.target))
                return d;
        if (DecodedBitmapPtr d = loader.decodeWithGdiPlus(plan.path, plan.quarterTurns, plan.mirror)) return d;
    }
    // Where decoding waits on another process, the picture loader's turn comes here too.
    if (loader.decodesOffThread() && plan.pictureLoaderMayRead)
        return loader.decodeWithPictureLoader(plan.path, plan.quarterTurns, plan.mirror);
    return nullptr;
}

PicturePtr FinishLoad(PictureLoader& loader, const LoadPlan& plan, DecodedBitmapPtr decoded) {
    if (plan.refused) return nullptr;
    if (decoded)
        if (PicturePtr p = loader.pictureFromDecoded(std::move(decoded))) return p;
    // An off-thread loader had its picture loader's turn in DecodePlanned.
    return loader.decodesOffThread() ? nullptr : TryPictureLoader(loader, plan);
}

PicturePtr LoadImageFile(ViewerState& state, const FileSystem& fs, PictureLoader& loader,
                         const std::string& path, DecodeSize target) {
    LoadPlan plan = PlanLoad(state, fs, loader, path);
    plan.target = target;
    if (plan.refused) return nullptr;
    // The picture the user waits for: loadWithGdiPlus shows it as soon as it is decoded.
    if (plan.route == LoaderRoute::GdiPlusThenPictureLoader) {
        if (plan.engineFirst)
            if (PicturePtr p = loader.pictureFromDecoded(
                    loader.decodeWithEngine(plan.path, plan.quarterTurns, plan.mirror, plan.target)))
                return p;
        if (PicturePtr p = loader.loadWithGdiPlus(plan.path, plan.quarterTurns, plan.mirror)) return p;
    }
    return TryPictureLoader(loader, plan);
}

PicturePtr PictureForOpen(ViewerState& state, bool RestartLoad, const LoadFn& load, const SamePathFn& same,
                          const StampFn& stamp) {
    const int32_t i = state.CurrentIndex;
    auto entry = [&]() -> ImageListEntry* {
        const bool inList = i >= 0 && static_cast<size_t>(i) < state.ImageList.size();
        return inList ? &state.ImageList[static_cast<size_t>(i)] : nullptr;
    };
    const std::optional<FileStamp> now = stamp ? stamp(state.CurrentFile) : std::nullopt;
    if (ImageListEntry* e = entry(); stamp && e && e->CachedPicture && e->CachedStamp != now) {
        e->CachedPicture.reset();
        e->CachedStamp.reset();
    }
    state.CurrentStamp = now;
    if (!RestartLoad && entry() && entry()->CachedPicture) return entry()->CachedPicture;
    if (!load) return nullptr;
    PicturePtr picture = load(state.CurrentFile);
    // The decode may have let events run: find the entry again before storing.
    if (RestartLoad && entry() && same(entry()->Path, state.CurrentFile)) {
        entry()->CachedPicture = picture;
        entry()->CachedStamp = now;
    }
    state.CurrentStamp = now;  // a nested open may have set its own meanwhile
    return picture;
}

void LoadImageCatch(ViewerState& state, const CacheLoadFn& load, const SamePathFn& same, const StampFn& stamp) {
    const int64_t current = state.CurrentIndex;
    // Indexes, not references: `load` may run for a while and the list is re-read each time.
    for (size_t i = 0; i < state.ImageList.size(); ++i) {
        const int64_t at = static_cast<int64_t>(i);
        if (at < current - 1 || at > current + 1) {
            state.ImageList[i].CachedPicture.reset();
            state.ImageList[i].CachedStamp.reset();
            continue;
        }
        std::string path = state.ImageList[i].Path;
        const std::optional<FileStamp> now = stamp ? stamp(path) : std::nullopt;
        if (ImageListEntry& e = state.ImageList[i]; e.CachedPicture) {
            if (!stamp || e.CachedStamp == now) continue;
            e.CachedPicture.reset();  // the file changed since: decoded again below
            e.CachedStamp.reset();
        }
        if (at == current && state.ImageShown && state.CurrentPicture && same(state.CurrentFile, path) &&
            (!stamp || state.CurrentStamp == now)) {
            state.ImageList[i].CachedPicture = state.CurrentPicture;
            state.ImageList[i].CachedStamp = state.CurrentStamp;
            continue;
        }
        PicturePtr picture = load ? load(path, now) : nullptr;
        if (i < state.ImageList.size() && state.ImageList[i].Path == path) {
            state.ImageList[i].CachedPicture = std::move(picture);
            state.ImageList[i].CachedStamp = now;
        }
    }
}

}  // namespace lumvex
