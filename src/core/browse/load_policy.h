#pragma once
// Turning a path into a picture, and which pictures of the browse list stay decoded.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/app/viewer_state.h"
#include "core/browse/image_kind.h"
#include "core/util/text.h"
#include "platform/file_system.h"
#include "platform/picture_loader.h"

namespace lumvex {

enum class LoaderRoute {
    PictureLoaderOnly,         // metafiles stay metafiles, scalable without a raster
    GdiPlusThenPictureLoader,  // everything else, Unknown included
};

LoaderRoute ChooseLoaderRoute(ImageKind kind);
// The kinds the decoding engine reads: it decodes them first, and GDI+ then the picture
// loader only when it gives nothing (missing engine, damaged file), as for every other kind.
bool EngineDecodesFirst(ImageKind kind);

// What a load of one file will do, decided from its first bytes before any decoding.
struct LoadPlan {
    std::string path;
    LoaderRoute route = LoaderRoute::GdiPlusThenPictureLoader;
    bool engineFirst = false;  // the decoding engine before GDI+
    int quarterTurns = 0;  // a photo turned upright as its orientation tag says
    bool mirror = false;
    bool refused = false;  // its headers claim more than memory holds: no decoder sees it
    // The picture loader may be tried: the file is one of its formats, with headers that fit
    // the file. Otherwise a failed or skipped GDI+ decode is the end of the load.
    bool pictureLoaderMayRead = false;
    std::optional<FileStamp> stamp = std::nullopt;  // the file before its decode, when the caller took it
    // What the engine's decode must cover (the picture as shown); 0 x 0 for the whole image.
    DecodeSize target = {};
};

// A load in three steps, so that the decode can run off the user-interface thread:
// PlanLoad detects the kind (kept in `LastLoadKind`), the route and whether the claimed
// size may be decoded at all (user-interface thread; it leaves `stamp` to the caller);
// DecodePlanned runs the raster decode of that route, the engine's then GDI+'s (any thread;
// none for the picture-loader route or a failure); FinishLoad makes the picture (user-interface thread),
// falling back to one try of the picture loader when the GDI+ route gave nothing and the
// file is fit for that loader. For a loader that decodesOffThread, that try (and the
// picture-loader route) is DecodePlanned's too, so that nothing of a load waits on the
// user-interface thread.
LoadPlan PlanLoad(ViewerState& state, const FileSystem& fs, const PictureLoader& loader, const std::string& path);
DecodedBitmapPtr DecodePlanned(PictureLoader& loader, const LoadPlan& plan);
PicturePtr FinishLoad(PictureLoader& loader, const LoadPlan& plan, DecodedBitmapPtr decoded);

// The three steps at once on the calling thread, the engine's decode shrunk to cover
// `target`. None when nothing could decode the file.
PicturePtr LoadImageFile(ViewerState& state, const FileSystem& fs, PictureLoader& loader,
                         const std::string& path, DecodeSize target = {});

using LoadFn = std::function<PicturePtr(const std::string& path)>;
using StampFn = std::function<std::optional<FileStamp>(const std::string& path)>;
// A cache step's decode, given the stamp taken of the file just before it (none without a
// StampFn), which the picture is kept with.
using CacheLoadFn = std::function<PicturePtr(const std::string& path, const std::optional<FileStamp>& stamp)>;

// The picture an open shows for the current entry: its cached picture (the same object),
// or a fresh decode. A fresh decode asked for with `RestartLoad` replaces the entry's
// picture, so that the list never shows the file as it was before the reload. With
// `stamp`, a cached picture of a version of the file that is gone (rewritten, replaced,
// renamed over or deleted since) is dropped and the file decoded afresh; the stamp taken
// before the decode is kept in `CurrentStamp`, and with a reload's picture in the entry.
PicturePtr PictureForOpen(ViewerState& state, bool RestartLoad, const LoadFn& load,
                          const SamePathFn& same = PathEquals, const StampFn& stamp = {});

// The cache step, run after an open unless it was asked for with `NoCache`: afterwards
// only entries `CurrentIndex` - 1 .. + 1 hold a CachedPicture (no wrap-around). A
// neighbour without one is decoded through `load`; a failed decode leaves none and is
// retried by the next step. The current entry without one adopts the picture on display
// (`CurrentPicture` while `ImageShown` and `CurrentFile` is that entry) rather than
// decoding the same file a second time; only when nothing is shown is it decoded. An entry
// that already holds a picture keeps it, unless `stamp` is given and tells that the file
// changed since the picture was decoded: then the picture goes and the file is decoded
// again. Each picture stored keeps the stamp taken just before its decode, which `load`
// is handed too (`CurrentStamp` for the picture on display).
void LoadImageCatch(ViewerState& state, const CacheLoadFn& load, const SamePathFn& same = PathEquals,
                    const StampFn& stamp = {});

}  // namespace lumvex
