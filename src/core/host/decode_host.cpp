/*
 * Encodes and checks the messages between the viewer and an out-of-process decode helper, and runs
 * that helper through `DecodeHost`. A request is a fixed header followed by the section ids being
 * given back and the path; an answer is a single fixed-size record. `decode` serialises callers on
 * `m_`, starts the helper on demand, and sends along sections returned since the last request. A
 * helper that fails to answer properly is ended and replaced on the next request. A generation
 * counter keeps ids lent by a replaced helper from reaching its successor.
 */
#include "core/host/decode_host.h"

#include <algorithm>
#include <cstring>

#include "core/browse/picture_budget.h"

namespace lumvex {

namespace {
constexpr uint32_t kRequestMagic = 0x51484C4C;  // "LLHQ"
constexpr uint32_t kAnswerMagic = 0x41484C4C;   // "LLHA"
// Files remembered as fatal to a helper; the oldest go first.
constexpr size_t kFatalRemembered = 64;
// The largest side GDI and the decoders make a bitmap of.
constexpr int32_t kMaxSide = 1 << 20;

// Followed on the wire by `returnedCount` 8-byte ids and then `pathBytes` of path, with no
// terminator.
struct RequestHeader {
    uint32_t magic;
    uint32_t length;  // the whole message, path included
    uint32_t op;
    int32_t quarterTurns;
    uint32_t mirror;
    int32_t targetWidth, targetHeight;
    uint32_t returnedCount;  // sections given back, 8 bytes each, before the path
    uint32_t pathBytes;
};

struct AnswerWire {
    uint32_t magic;
    uint32_t length;
    uint32_t status;
    int32_t width, height, fullWidth, fullHeight, reducedWidth, reducedHeight;
    uint32_t lent;
    uint64_t bytes;
    uint64_t section;
};

// The returned vector holds `value` followed by `extra` zeroed bytes, which the caller fills in.
template <class T>
std::vector<std::byte> BytesOf(const T& value, size_t extra = 0) {
    std::vector<std::byte> out(sizeof value + extra);
    std::memcpy(out.data(), &value, sizeof value);
    return out;
}

// Both sides must be in 1..kMaxSide; zero or negative sizes fail.
bool SizeOk(int32_t w, int32_t h) { return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide; }
}  // namespace

std::vector<std::byte> EncodeRequest(const HostRequest& r) {
    // Ids past `kMaxReturnedSections` are not sent by this call.
    const size_t returned = std::min(r.returned.size(), kMaxReturnedSections);
    const size_t ids = returned * sizeof(uint64_t);
    RequestHeader h{kRequestMagic,
                    static_cast<uint32_t>(sizeof(RequestHeader) + ids + r.path.size()),
                    static_cast<uint32_t>(r.op),
                    r.quarterTurns,
                    r.mirror ? 1u : 0u,
                    r.target.width,
                    r.target.height,
                    static_cast<uint32_t>(returned),
                    static_cast<uint32_t>(r.path.size())};
    std::vector<std::byte> out = BytesOf(h, ids + r.path.size());
    if (ids) std::memcpy(out.data() + sizeof h, r.returned.data(), ids);
    std::memcpy(out.data() + sizeof h + ids, r.path.data(), r.path.size());
    return out;
}

// Every size field must agree exactly with the byte count, so trailing or missing bytes reject the
// message. A 0-byte path is rejected.
std::optional<HostRequest> DecodeRequest(std::span<const std::byte> bytes) {
    RequestHeader h{};
    if (bytes.size() < sizeof h || bytes.size() > kMaxRequestBytes) return std::nullopt;
    std::memcpy(&h, bytes.data(), sizeof h);
    if (h.magic != kRequestMagic || h.length != bytes.size() || h.returnedCount > kMaxReturnedSections)
        return std::nullopt;
    const size_t ids = size_t{h.returnedCount} * sizeof(uint64_t);
    if (bytes.size() - sizeof h < ids || h.pathBytes != bytes.size() - sizeof h - ids || h.pathBytes == 0)
        return std::nullopt;
    if (h.op < static_cast<uint32_t>(HostOp::Engine) || h.op > static_cast<uint32_t>(HostOp::PictureLoader))
        return std::nullopt;
    if (h.mirror > 1 || h.targetWidth < 0 || h.targetHeight < 0 || h.targetWidth > kMaxSide ||
        h.targetHeight > kMaxSide)
        return std::nullopt;
    HostRequest r;
    r.op = static_cast<HostOp>(h.op);
    r.returned.resize(h.returnedCount);
    if (ids) std::memcpy(r.returned.data(), bytes.data() + sizeof h, ids);
    r.path.assign(reinterpret_cast<const char*>(bytes.data() + sizeof h + ids), h.pathBytes);
    // A path with an embedded NUL is refused.
    if (r.path.find('\0') != std::string::npos) return std::nullopt;
    // Masking keeps 0..3 for any value: 5 becomes 1 and -1 becomes 3.
    r.quarterTurns = h.quarterTurns & 3;
    r.mirror = h.mirror != 0;
    r.target = {h.targetWidth, h.targetHeight};
    return r;
}

std::vector<std::byte> EncodeAnswer(const HostAnswer& a) {
    AnswerWire w{kAnswerMagic, sizeof(AnswerWire), static_cast<uint32_t>(a.status), a.width, a.height, a.fullWidth,
                 a.fullHeight, a.reducedWidth, a.reducedHeight, a.lent ? 1u : 0u, a.bytes, a.section};
    return BytesOf(w);
}

std::optional<HostAnswer> DecodeAnswer(std::span<const std::byte> bytes, uint64_t maxMetafileBytes) {
    AnswerWire w{};
    if (bytes.size() != sizeof w) return std::nullopt;
    std::memcpy(&w, bytes.data(), sizeof w);
    if (w.magic != kAnswerMagic || w.length != sizeof w) return std::nullopt;
    if (w.lent > 1) return std::nullopt;
    // `lentId` is the section id when lent and 0 otherwise.
    HostAnswer a{static_cast<HostStatus>(w.status), w.width, w.height, w.fullWidth, w.fullHeight, w.bytes, w.section,
                 w.reducedWidth, w.reducedHeight, w.lent == 1, w.lent == 1 ? w.section : 0};
    switch (a.status) {
        // A `Nothing` answer is normalised to the default answer, whatever its other fields held.
        case HostStatus::Nothing: return HostAnswer{};
        case HostStatus::Bitmap:
            if (!SizeOk(a.width, a.height) || !SizeOk(a.fullWidth, a.fullHeight) || a.section == 0) return std::nullopt;
            // A smaller copy is smaller each way, or there is none.
            if ((a.reducedWidth != 0 || a.reducedHeight != 0) &&
                (a.reducedWidth <= 0 || a.reducedHeight <= 0 || a.reducedWidth > a.width || a.reducedHeight > a.height))
                return std::nullopt;
            // The byte count must match both pictures at 4 bytes per pixel. For example, 100x50
            // with a 20x10 copy gives (5000 + 200) * 4 = 20800.
            if (a.bytes != (static_cast<uint64_t>(a.width) * static_cast<uint64_t>(a.height) +
                            static_cast<uint64_t>(a.reducedWidth) * static_cast<uint64_t>(a.reducedHeight)) * 4)
                return std::nullopt;
            return a;
        case HostStatus::Metafile:
            // Checked bytes stay the viewer's alone: no helper writes them afterwards.
            if (a.bytes == 0 || a.bytes > maxMetafileBytes || a.section == 0 || a.lent) return std::nullopt;
            return a;
    }
    // Any status value outside the enumerators is rejected.
    return std::nullopt;
}

// Room for three full pictures plus 512 MiB of working space. When the process memory is known,
// the limit is capped at the larger of it and 512 MiB. With 256 MiB known, the cap is 512 MiB;
// with 0, the limit is not capped.
uint64_t HelperMemoryLimit(uint64_t processMemoryBytes) {
    const uint64_t picture = PictureLimitFor(processMemoryBytes).maxPixels * 4;
    const uint64_t working = 512ull << 20;
    const uint64_t limit = picture * 3 + working;
    return processMemoryBytes ? std::min(limit, std::max(processMemoryBytes, working)) : limit;
}

bool DecodeHost::ensureStarted() {
    if (state_ == State::NotStarted) {
        // Only `NotStarted` attempts a start, so `Unavailable` is never retried. The generation
        // advances on every attempt, including a failed one.
        state_ = link_.start() ? State::Running : State::Unavailable;
        // Sections lent by a helper before this one went with it.
        ++generation_;
    }
    return state_ == State::Running;
}

void DecodeHost::giveBack(uint64_t generation, uint64_t lentId) {
    // Uses its own lock rather than `m_`, so ids can be queued while a decode holds `m_`.
    std::lock_guard lock(returnedLock_);
    returned_.emplace_back(generation, lentId);
}

void DecodeHost::replace() {
    link_.end();
    ++restarts_;
    // `generation_` is left unchanged here; `ensureStarted` advances it when the replacement
    // starts.
    state_ = State::NotStarted;  // the next request starts its replacement
}

void DecodeHost::warmUp() {
    std::lock_guard lock(m_);
    ensureStarted();
}

DecodeHost::Result DecodeHost::decode(const HostRequest& request) {
    // A thread that already holds `m_` would deadlock on it, so a re-entrant call fails at once.
    if (owner_ == std::this_thread::get_id()) return {Outcome::Failed, {}};
    std::lock_guard lock(m_);
    owner_ = std::this_thread::get_id();
    struct Release {
        std::atomic<std::thread::id>& owner;
        ~Release() { owner = std::thread::id{}; }
    } release{owner_};
    // Paths remembered as fatal are refused without contacting a helper.
    if (std::find(fatal_.begin(), fatal_.end(), request.path) != fatal_.end()) return {Outcome::Failed, {}};
    // `InProcess` tells the caller that no helper is available for this request.
    if (!ensureStarted()) return {Outcome::InProcess, {}};
    HostRequest sent = request;
    {
        std::lock_guard give(returnedLock_);
        // Ids from earlier generations are dropped here. Up to the cap are sent, and the rest wait
        // for a later request.
        std::erase_if(returned_, [&](const auto& r) { return r.first != generation_; });
        const size_t n = std::min(returned_.size(), kMaxReturnedSections);
        for (size_t i = 0; i < n; ++i) sent.returned.push_back(returned_[i].second);
        returned_.erase(returned_.begin(), returned_.begin() + static_cast<ptrdiff_t>(n));
    }
    std::optional<std::vector<std::byte>> reply = link_.exchange(EncodeRequest(sent), deadlineMs_);
    std::optional<HostAnswer> answer = reply ? DecodeAnswer(*reply, kMaxMetafileBytes) : std::nullopt;
    if (!answer) {
        // Dead, hung or raving: it goes, and so does any trust in this file, unless the
        // helper was ended from outside.
        const bool blame = reply || link_.lastEndWasFault();
        replace();
        if (blame) {
            // The list works as a queue of 64 entries: when full, the oldest path leaves before
            // the new one is added.
            if (fatal_.size() == kFatalRemembered) fatal_.erase(fatal_.begin());
            fatal_.push_back(request.path);
        }
        return {Outcome::Failed, {}};
    }
    if (answer->status != HostStatus::Nothing) {
        answer->section = link_.takeSection(answer->section, answer->lent);
        if (!answer->section) {
            // A lent section that could not be taken is queued to go back to the helper, and the
            // answer becomes `Nothing`.
            if (answer->lent) giveBack(generation_, answer->lentId);
            *answer = HostAnswer{};
        }
    }
    // What it decoded is sound, but a helper that ran into its memory cap may be left with
    // half-made allocations: the next request gets a fresh one.
    const uint64_t generation = generation_;
    if (link_.reachedMemoryLimit()) replace();
    return {Outcome::Answered, *answer, generation};
}

}  // namespace lumvex
