#include "core/browse/neighbour_cache.h"

#include <algorithm>

#include "core/browse/load_policy.h"

namespace lumvex {

NeighbourCache::NeighbourCache(PictureLoader& loader, const FileSystem& fs, std::function<void()> wake, DebugLog& log)
    : loader_(loader), fs_(fs), wake_(std::move(wake)), log_(log) {}

NeighbourCache::~NeighbourCache() { Stop(); }

NeighbourCache::Decodes& NeighbourCache::Started() {
    if (!decodes_) decodes_ = std::make_unique<Decodes>(loader_, wake_, log_);
    return *decodes_;
}

void NeighbourCache::Step(ViewerState& st, const SamePathFn& same) {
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
                    if (underWay->stamp == stamp) return nullptr;      // adopted when it ends
                    decodes_->worker.Cancel(underWay->ticket);         // it reads a version of the file now gone
                    pending.erase(underWay);
                }
            }
            LoadPlan plan = PlanLoad(st, fs_, loader_, path);
            plan.stamp = stamp;
            // Metafiles are read, not decoded to pixels: quick enough to load in place; a refused
            // picture needs nothing at all.
            if (plan.refused || plan.route != LoaderRoute::GdiPlusThenPictureLoader) return FinishLoad(loader_, plan, nullptr);
            Decodes& d = Started();
            d.pending.push_back({d.worker.Queue(std::move(plan)), path, stamp});
            return nullptr;
        },
        same, [this](const std::string& path) { return fs_.stamp(path); });
    if (!decodes_) return;
    // Decodes for entries that are no longer neighbours (or got a picture meanwhile) go.
    std::erase_if(decodes_->pending, [&](const Pending& p) {
        const bool keep = std::any_of(wanted.begin(), wanted.end(), [&](const std::string& w) { return same(w, p.path); });
        if (!keep) decodes_->worker.Cancel(p.ticket);
        return !keep;
    });
}

void NeighbourCache::AdoptFinished(ViewerState& st, const SamePathFn& same) {
    if (!decodes_) return;
    std::vector<Pending>& pending = decodes_->pending;
    for (DecodeResult& r : decodes_->worker.TakeFinished()) {
        auto it = std::find_if(pending.begin(), pending.end(), [&](const Pending& p) { return p.ticket == r.ticket; });
        if (it == pending.end()) continue;
        pending.erase(it);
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
    if (!decodes_) return std::nullopt;
    std::vector<Pending>& pending = decodes_->pending;
    auto it = std::find_if(pending.begin(), pending.end(), [&](const Pending& p) { return same(p.path, path); });
    if (it == pending.end()) return std::nullopt;
    const uint64_t ticket = it->ticket;
    const bool current = it->stamp == fs_.stamp(path);
    pending.erase(it);
    if (!current) {
        decodes_->worker.Cancel(ticket);
        return std::nullopt;
    }
    std::optional<DecodeResult> r = decodes_->worker.TakeWhenDone(ticket);
    if (!r) return std::nullopt;
    st.LastLoadKind = static_cast<int32_t>(GetImageKind(fs_, path));
    if (!r->ran) r->decoded = DecodePlanned(loader_, r->plan);  // still queued: decoded here, once
    return FinishLoad(loader_, r->plan, std::move(r->decoded));
}

void NeighbourCache::CancelFor(const std::string& path, const SamePathFn& same) {
    if (!decodes_) return;
    std::erase_if(decodes_->pending, [&](const Pending& p) {
        if (!same(p.path, path)) return false;
        decodes_->worker.Cancel(p.ticket);
        return true;
    });
}

void NeighbourCache::Stop() {
    if (decodes_) completed_ += decodes_->worker.Completed();
    decodes_.reset();
}

}  // namespace lumvex
