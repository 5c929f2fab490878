#include "core/browse/neighbour_cache.h"

#include <algorithm>

#include "core/browse/load_policy.h"
#include "core/util/step.h"

namespace lumvex {

NeighbourCache::NeighbourCache(PictureLoader& loader, const FileSystem& fs, std::function<void()> wake, DebugLog& log)
    : loader_(loader), fs_(fs), wake_(std::move(wake)), log_(log) {}

NeighbourCache::~NeighbourCache() { Stop(); }

NeighbourCache::Decodes& NeighbourCache::Started() {
    if (!decodes_) decodes_ = std::make_unique<Decodes>(loader_, wake_, log_);
    return *decodes_;
}

void NeighbourCache::Step(ViewerState& st, const SamePathFn& same, DecodeSize target) {
    std::vector<std::string> wanted;
    LoadImageCatch(
        st,
        [&](const std::string& path, const std::optional<FileStamp>& stamp) -> PicturePtr {
            wanted.push_back(path);
            if (decodes_) {
                std::vector<Pending>& pending = decodes_->pending;
                auto underWay =
                    std::find_if(pending.begin(), pending.end(), [&](const Pending& p) { return same(p.path, path); });
                if (underWay != pending.end()) {
                    // Adopted when it ends; a claimed one belongs to the open that waits for it.
                    if (underWay->stamp == stamp || underWay->ticket == decodes_->claimed) return nullptr;
                    decodes_->worker.Cancel(underWay->ticket);         // it reads a version of the file now gone
                    pending.erase(underWay);
                }
            }
            LoadPlan plan = PlanLoad(st, fs_, loader_, path);
            plan.stamp = stamp;
            plan.target = target;
            // A refused picture needs nothing at all. Metafiles are read, not decoded to pixels:
            // quick enough to load in place, unless loading waits on another process.
            if (plan.refused) return nullptr;
            if (plan.route != LoaderRoute::GdiPlusThenPictureLoader && !loader_.decodesOffThread())
                return FinishLoad(loader_, plan, nullptr);
            Decodes& d = Started();
            d.pending.push_back({d.worker.Queue(std::move(plan)), path, stamp});
            return nullptr;
        },
        same, [this](const std::string& path) { return fs_.stamp(path); });
    if (!decodes_) return;
    // Decodes for entries that are no longer neighbours (or got a picture meanwhile) go.
    std::erase_if(decodes_->pending, [&](const Pending& p) {
        const bool keep = p.ticket == decodes_->claimed || (p.full && same(p.path, st.CurrentFile)) ||
                          std::any_of(wanted.begin(), wanted.end(), [&](const std::string& w) { return same(w, p.path); });
        if (!keep) decodes_->worker.Cancel(p.ticket);
        return !keep;
    });
}

std::optional<PicturePtr> NeighbourCache::AdoptFinished(ViewerState& st, const SamePathFn& same) {
    if (!decodes_) return std::nullopt;
    std::optional<PicturePtr> claimed;
    std::vector<Pending>& pending = decodes_->pending;
    for (DecodeResult& r : decodes_->worker.TakeFinished()) {
        auto it = std::find_if(pending.begin(), pending.end(), [&](const Pending& p) { return p.ticket == r.ticket; });
        if (it == pending.end()) continue;
        const bool full = it->full;
        pending.erase(it);
        // One result that cannot be made a picture (no memory for it) must not lose the
        // others, least of all the one an open waits for.
        try {
            if (r.ticket == decodes_->claimed) {
                decodes_->claimed = 0;
                claimed = PicturePtr{};
                // The file may have changed while the open waited (deleted from the window,
                // for one): its picture must then be the file as it is now, or none.
                const std::optional<FileStamp> now = fs_.stamp(r.plan.path);
                if (r.plan.stamp == now) {
                    claimed = FinishForOpen(st, r);
                } else if (!loader_.decodesOffThread()) {
                    claimed = LoadImageFile(st, fs_, loader_, r.plan.path, r.plan.target);
                } else {
                    // Decoded again off this thread; the open goes on waiting.
                    claimed.reset();
                    st.CurrentStamp = now;
                    if (ForOpen again = DecodeForOpen(st, r.plan.path, r.plan.target);
                        again.outcome != ForOpen::Outcome::Waits)
                        claimed = std::move(again.picture);
                }
                continue;
            }
            if (full) {
                AdoptFullResolution(st, same, r);
                continue;
            }
            const int64_t current = st.CurrentIndex;
            const int64_t count = static_cast<int64_t>(st.ImageList.size());
            for (int64_t i = std::max<int64_t>(current - 1, 0); i <= current + 1 && i < count; ++i) {
                ImageListEntry& e = st.ImageList[static_cast<size_t>(i)];
                if (e.CachedPicture || !same(e.Path, r.plan.path)) continue;
                e.CachedPicture = FinishLoad(loader_, r.plan, std::move(r.decoded));
                e.CachedStamp = r.plan.stamp;
                break;
            }
        } catch (...) {
            TraceCurrentException(log_, "neighbour picture");
        }
    }
    return claimed;
}

bool NeighbourCache::QueueFullResolution(ViewerState& st, const SamePathFn& same) {
    const PicturePtr& shown = st.CurrentPicture;
    if (!st.ImageShown || !shown || shown->fullResolution()) return false;
    if (FullResolutionUnderWay(st, same)) return true;
    // Planned as any load of the file, but on a copy of the state: the file on display and
    // the kind it showed stay as they are.
    ViewerState scratch;
    LoadPlan plan = PlanLoad(scratch, fs_, loader_, st.CurrentFile);
    plan.stamp = st.CurrentStamp;
    if (plan.refused || plan.route != LoaderRoute::GdiPlusThenPictureLoader) return false;
    Decodes& d = Started();
    d.pending.push_back({d.worker.Queue(std::move(plan), /*first=*/true), st.CurrentFile, st.CurrentStamp, true});
    return true;
}

bool NeighbourCache::FullResolutionUnderWay(const ViewerState& st, const SamePathFn& same) const {
    return decodes_ && std::any_of(decodes_->pending.begin(), decodes_->pending.end(),
                                   [&](const Pending& p) { return p.full && same(p.path, st.CurrentFile); });
}

void NeighbourCache::AdoptFullResolution(ViewerState& st, const SamePathFn& same, DecodeResult& r) {
    const PicturePtr old = st.CurrentPicture;
    // Only onto the very version of the file that is on display, and only to add pixels.
    if (!st.ImageShown || !old || old->fullResolution() || !same(r.plan.path, st.CurrentFile) ||
        r.plan.stamp != st.CurrentStamp)
        return;
    PicturePtr whole = FinishLoad(loader_, r.plan, std::move(r.decoded));
    if (!whole || !(whole->size() == old->size())) return;
    for (ImageListEntry& e : st.ImageList)
        if (e.CachedPicture == old) e.CachedPicture = whole;
    st.CurrentPicture = whole;
    sharper_ = std::move(whole);
}

PicturePtr NeighbourCache::FinishForOpen(ViewerState& st, DecodeResult& r) {
    st.LastLoadKind = static_cast<int32_t>(GetImageKind(fs_, r.plan.path));
    return FinishLoad(loader_, r.plan, std::move(r.decoded));
}

NeighbourCache::ForOpen NeighbourCache::TakeForOpen(ViewerState& st, const std::string& path, const SamePathFn& same) {
    if (!decodes_) return {};
    Decodes& d = *decodes_;
    auto it = std::find_if(d.pending.begin(), d.pending.end(), [&](const Pending& p) { return same(p.path, path); });
    if (it == d.pending.end()) return {};
    const uint64_t ticket = it->ticket;
    if (it->stamp != fs_.stamp(path)) {  // it reads a version of the file that is gone
        d.worker.Cancel(ticket);
        d.pending.erase(it);
        return {};
    }
    if (std::optional<DecodeResult> r = d.worker.TakeFinished(ticket)) {
        d.pending.erase(it);
        return {ForOpen::Outcome::Taken, FinishForOpen(st, *r)};
    }
    // Neither ended, queued nor running: nothing will come of it.
    if (d.worker.StageOf(ticket) == DecodeWorker::Stage::Unknown) {
        d.pending.erase(it);
        return {};
    }
    d.claimed = ticket;
    return {ForOpen::Outcome::Waits, nullptr};
}

NeighbourCache::ForOpen NeighbourCache::DecodeForOpen(ViewerState& st, const std::string& path, DecodeSize target) {
    LoadPlan plan = PlanLoad(st, fs_, loader_, path);
    if (plan.refused) return {ForOpen::Outcome::Taken, nullptr};
    plan.stamp = st.CurrentStamp;
    plan.target = target;
    Decodes& d = Started();
    d.claimed = d.worker.Queue(std::move(plan), /*first=*/true);
    d.pending.push_back({d.claimed, path, st.CurrentStamp});
    return {ForOpen::Outcome::Waits, nullptr};
}

void NeighbourCache::ReleaseClaim() {
    if (decodes_) decodes_->claimed = 0;
}

void NeighbourCache::CancelFor(const std::string& path, const SamePathFn& same) {
    if (!decodes_) return;
    std::erase_if(decodes_->pending, [&](const Pending& p) {
        if (!same(p.path, path)) return false;
        decodes_->worker.Cancel(p.ticket);
        if (p.ticket == decodes_->claimed) decodes_->claimed = 0;
        return true;
    });
}

void NeighbourCache::Stop() {
    if (decodes_) completed_ += decodes_->worker.Completed();
    decodes_.reset();
}

}  // namespace lumvex
