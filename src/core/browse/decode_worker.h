#pragma once
// One background thread that decodes the browse list's neighbours, so that the window
// keeps answering while a large photo decodes. It only ever runs the GDI+ step of a load;
// making the picture object is left to the user-interface thread, which collects the
// results when `wake` (called on the worker) has told it that some are ready. `wake` must
// not wait for anything: it runs while the worker holds its lock. A decode that throws
// (a buffer it cannot have, for one) has decoded nothing; the debug log notes it.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/browse/load_policy.h"
#include "platform/debug_log.h"
#include "platform/picture_loader.h"

namespace lumvex {

struct DecodeResult {
    uint64_t ticket = 0;
    LoadPlan plan;
    DecodedBitmapPtr decoded;  // none when the GDI+ step gave nothing
};

class DecodeWorker {
public:
    DecodeWorker(PictureLoader& loader, std::function<void()> wake, DebugLog& log);
    ~DecodeWorker();  // drops what is queued, waits for a running decode, ends the thread
    DecodeWorker(const DecodeWorker&) = delete;
    DecodeWorker& operator=(const DecodeWorker&) = delete;

    // Queues a decode, behind those already queued (before them with `first`); its ticket
    // (never 0).
    uint64_t Queue(LoadPlan plan, bool first = false);
    // A queued decode is dropped; a running one cannot be stopped midway, so its result is
    // thrown away when it ends. Finished results not yet taken are dropped too.
    void Cancel(uint64_t ticket);
    enum class Stage { Unknown, Queued, Running, Finished };
    Stage StageOf(uint64_t ticket) const;
    // The result of `ticket` when that decode has ended and it was not taken yet; never waits.
    std::optional<DecodeResult> TakeFinished(uint64_t ticket);
    // Every finished result not yet taken, in the order the decodes ended.
    std::vector<DecodeResult> TakeFinished();
    // Decodes queued or running, cancelled ones included until they end.
    size_t InFlight() const;
    // Decodes run to their end since the start, cancelled ones included.
    uint64_t Completed() const;
    // Until nothing is queued or running.
    void WaitIdle() const;

private:
    struct Job {
        uint64_t ticket;
        LoadPlan plan;
    };
    void Run();
    DecodedBitmapPtr Decode(const LoadPlan& plan) noexcept;

    PictureLoader& loader_;
    std::function<void()> wake_;
    DebugLog& log_;
    mutable std::mutex m_;
    mutable std::condition_variable cv_;
    std::deque<Job> queue_;
    uint64_t running_ = 0;  // the ticket being decoded, 0 for none
    bool runningCancelled_ = false;
    std::vector<DecodeResult> finished_;
    uint64_t nextTicket_ = 1;
    uint64_t completed_ = 0;
    bool stop_ = false;
    std::thread thread_;  // last: started once everything above exists
};

}  // namespace lumvex
