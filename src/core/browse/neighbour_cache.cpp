#include "core/browse/neighbour_cache.h"

#include <algorithm>

#include "core/browse/load_policy.h"

namespace lumvex {

NeighbourCache::NeighbourCache(PictureLoader& loader, const FileSystem& fs, std::function<void()> wake)
    : loader_(loader), fs_(fs), wake_(std::move(wake)) {}

NeighbourCache::~NeighbourCache() { Stop(); }

DecodeWorker& NeighbourCache::Worker() {
    if (!worker_) worker_ = std::make_unique<DecodeWorker>(loader_, wake_);
    return *worker_;
}

void NeighbourCache::Step(ViewerState& st, const SamePathFn& same) {
    std::vector<std::string> wanted;
    // LoadImageCatch looks at each file's stamp just before it asks for that file's load:
    // the load below reuses that look rather than reading the stamp again.
    std::optional<FileStamp> now;
    const StampFn stamp = [&](const std::string& path) { return now = fs_.stamp(path); };
    LoadImageCatch(
        st,
        [&](const std::string& path) -> PicturePtr {
            wanted.push_back(path);
            auto underWay = std::find_if(pending_.begin(), pending_.end(),
                                         [&](const Pending& p) { return same(p.path, path); });
            if (underWay != pending_.end()) {
                if (underWay->stamp == now) return nullptr;  // adopted when it ends
                worker_->Cancel(underWay->ticket);           // it reads a version of the file now gone
                pending_.erase(underWay);
            }
            LoadPlan plan = PlanLoad(st, fs_, loader_, path);
            plan.stamp = now;
            // Metafiles are read, not decoded to pixels: quick enough to load in place; a refused
            // picture needs nothing at all.
            if (plan.refused || plan.route != LoaderRoute::GdiPlusThenPictureLoader) return FinishLoad(loader_, plan, nullptr);
            pending_.push_back({Worker().Queue(std::move(plan)), path, now});
            return nullptr;
        },
        same, stamp);
    // Decodes for entries that are no longer neighbours (or got a picture meanwhile) go.
    std::erase_if(pending_, [&](const Pending& p) {
        const bool keep = std::any_of(wanted.begin(), wanted.end(), [&](const std::string& w) { return same(w, p.path); });
        if (!keep) worker_->Cancel(p.ticket);
        return !keep;
    });
}

void NeighbourCache::AdoptFinished(ViewerState& st, const SamePathFn& same) {
    if (!worker_) return;
    for (DecodeResult& r : worker_->TakeFinished()) {
        auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.ticket == r.ticket; });
        if (it == pending_.end()) continue;
        pending_.erase(it);
        const int64_t current = st.CurrentIndex;
        const int64_t count = static_cast<int64_t>(st.ImageList.size());
        for (int64_t i = std::max<int64_t>(current - 1, 0); i <= current + 1 && i < count; ++i) {
            ImageListEntry& e = st.ImageList[static_cast<size_t>(i)];
            if (e.CachedPicture || !same(e.Path, r.plan.path)) continue;
            e.CachedPicture = FinishLoad(loader_, r.plan, std::move(r.decoded));
            e.CachedStamp = r.plan.stamp;
            break;
        }
    }
}

std::optional<PicturePtr> NeighbourCache::TakeForOpen(ViewerState& st, const std::string& path, const SamePathFn& same) {
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return same(p.path, path); });
    if (it == pending_.end()) return std::nullopt;
    const uint64_t ticket = it->ticket;
    const bool current = it->stamp == fs_.stamp(path);
    pending_.erase(it);
    if (!current) {
        worker_->Cancel(ticket);
        return std::nullopt;
    }
    std::optional<DecodeResult> r = worker_->TakeWhenDone(ticket);
    if (!r) return std::nullopt;
    st.LastLoadKind = static_cast<int32_t>(GetImageKind(fs_, path));
    if (!r->ran) r->decoded = DecodePlanned(loader_, r->plan);  // still queued: decoded here, once
    return FinishLoad(loader_, r->plan, std::move(r->decoded));
}

void NeighbourCache::CancelFor(const std::string& path, const SamePathFn& same) {
    std::erase_if(pending_, [&](const Pending& p) {
        if (!same(p.path, path)) return false;
        worker_->Cancel(p.ticket);
        return true;
    });
}

void NeighbourCache::Stop() {
    pending_.clear();
    if (worker_) completed_ += worker_->Completed();
    worker_.reset();
}

}  // namespace lumvex
