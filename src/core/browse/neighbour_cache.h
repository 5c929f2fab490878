#pragma once
// The cache step with its decodes off the user-interface thread. The decisions stay those
// of LoadImageCatch (which entries hold pictures, which are released); only a neighbour's
// decode is queued on the worker instead of run in place, and its picture is adopted when
// the user-interface thread collects the result, if the entry is still a neighbour then.
// An open that reaches an entry whose decode is under way takes that decode rather than
// decoding the file a second time: at once when it has ended, otherwise when it ends,
// without holding up the user-interface thread meanwhile.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/app/viewer_state.h"
#include "core/browse/decode_worker.h"
#include "core/util/text.h"
#include "platform/debug_log.h"
#include "platform/file_system.h"
#include "platform/picture_loader.h"

namespace lumvex {

class NeighbourCache {
public:
    NeighbourCache(PictureLoader& loader, const FileSystem& fs, std::function<void()> wake, DebugLog& log);
    ~NeighbourCache();

    // The cache step: afterwards only entries CurrentIndex - 1 .. + 1 hold pictures or
    // have decodes under way; decodes for other entries are cancelled. Neighbours are
    // decoded to cover `target`, the size they will be shown at.
    void Step(ViewerState& st, const SamePathFn& same, DecodeSize target = {});
    // The whole image of the picture on display, decoded ahead of the neighbours when it
    // holds fewer pixels; false when no such decode can come (none is needed, or the file
    // is not decoded to pixels). It replaces the picture on display when it ends, if that
    // is still the same file as it was: TakeSharper then gives it.
    bool QueueFullResolution(ViewerState& st, const SamePathFn& same);
    bool FullResolutionUnderWay(const ViewerState& st, const SamePathFn& same) const;
    // The picture of a whole-image decode that AdoptFinished put on display, once.
    PicturePtr TakeSharper() { return std::exchange(sharper_, nullptr); }
    // User-interface thread, when woken: finished decodes become the pictures of their
    // entries, where those are still neighbours without one; other results are dropped.
    // The claimed decode, when it has ended, is not adopted but given back: the picture
    // of the open that waits for it, none when nothing could decode the file.
    std::optional<PicturePtr> AdoptFinished(ViewerState& st, const SamePathFn& same);

    // What an open of `path` makes of a decode of that file under way.
    struct ForOpen {
        enum class Outcome {
            None,   // no decode of the file as it is now: the open decodes it itself
            Taken,  // the decode had ended: `picture` is its outcome (none: it failed)
            Waits,  // queued or running: claimed, its outcome comes from AdoptFinished
        } outcome = Outcome::None;
        PicturePtr picture;
    };
    // A decode planned for a version of the file that is gone is given up (None).
    ForOpen TakeForOpen(ViewerState& st, const std::string& path, const SamePathFn& same);
    // An open of a file with no decode under way, for a loader that decodesOffThread: its
    // decode is queued ahead of the neighbours and claimed (Waits), planned for the file as
    // `CurrentStamp` says it is; a file refused before any decode gives Taken with none.
    ForOpen DecodeForOpen(ViewerState& st, const std::string& path, DecodeSize target);
    // The open that claimed a decode was superseded: it is a neighbour's decode again.
    void ReleaseClaim();
    // A decode of `path` under way is given up (a reload decodes afresh).
    void CancelFor(const std::string& path, const SamePathFn& same);
    // Everything given up and the worker ended (shutdown, release of the list).
    void Stop();

    size_t InFlight() const { return decodes_ ? decodes_->worker.InFlight() : 0; }
    uint64_t Completed() const { return completed_ + (decodes_ ? decodes_->worker.Completed() : 0); }
    // Until the worker has nothing queued or running (tests and measurements).
    void WaitIdle() const {
        if (decodes_) decodes_->worker.WaitIdle();
    }

private:
    struct Pending {
        uint64_t ticket;
        std::string path;
        std::optional<FileStamp> stamp;  // the file as its decode was planned
        bool full = false;  // the whole image of the picture on display
    };
    // The worker with the decodes given to it: no decode is pending without a worker to
    // cancel it or wait for it.
    struct Decodes {
        Decodes(PictureLoader& loader, std::function<void()> wake, DebugLog& log)
            : worker(loader, std::move(wake), log) {}
        DecodeWorker worker;
        std::vector<Pending> pending;
        uint64_t claimed = 0;  // the ticket an open waits for, 0 for none
    };
    Decodes& Started();
    PicturePtr FinishForOpen(ViewerState& st, DecodeResult& r);
    void AdoptFullResolution(ViewerState& st, const SamePathFn& same, DecodeResult& r);

    PictureLoader& loader_;
    const FileSystem& fs_;
    std::function<void()> wake_;
    DebugLog& log_;
    uint64_t completed_ = 0;  // of the workers already ended
    std::unique_ptr<Decodes> decodes_;  // started with the first decode
    PicturePtr sharper_;
};

}  // namespace lumvex
