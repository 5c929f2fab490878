/*
 * Runs one background thread that takes decode jobs from a queue guarded by m_, decodes outside
 * the lock, and stores results in finished_ until the user-interface thread takes them. Tickets
 * number jobs from 1 upward, and running_ holds 0 when nothing runs. Cancel drops queued or
 * finished jobs and flags a running one, so its result is discarded when it ends. cv_ serves both
 * the worker waiting for work and WaitIdle waiting for an empty queue, hence notify_all.
 */
#include "core/browse/decode_worker.h"

#include <algorithm>

#include "core/util/step.h"

namespace lumvex {

// thread_ is declared last, so Run starts only after every other member is built.
DecodeWorker::DecodeWorker(PictureLoader& loader, std::function<void()> wake, DebugLog& log)
    : loader_(loader), wake_(std::move(wake)), log_(log), thread_([this] { Run(); }) {}

DecodeWorker::~DecodeWorker() {
    {
        std::lock_guard lock(m_);
        stop_ = true;
        queue_.clear();
        // A decode in progress cannot be stopped; flagged here, its result is discarded, and join
        // waits for it to end.
        runningCancelled_ = true;
    }
    cv_.notify_all();
    thread_.join();
}

uint64_t DecodeWorker::Queue(LoadPlan plan, bool first) {
    uint64_t ticket;
    {
        std::lock_guard lock(m_);
        ticket = nextTicket_++;
        // A job queued with `first` is the next one Run takes.
        if (first)
            queue_.push_front({ticket, std::move(plan)});
        else
            queue_.push_back({ticket, std::move(plan)});
    }
    cv_.notify_all();
    return ticket;
}

void DecodeWorker::Cancel(uint64_t ticket) {
    std::lock_guard lock(m_);
    std::erase_if(queue_, [&](const Job& j) { return j.ticket == ticket; });
    std::erase_if(finished_, [&](const DecodeResult& r) { return r.ticket == ticket; });
    if (running_ == ticket) runningCancelled_ = true;
    // Also wakes WaitIdle, since erasing from the queue may leave the worker idle.
    cv_.notify_all();
}

DecodeWorker::Stage DecodeWorker::StageOf(uint64_t ticket) const {
    std::lock_guard lock(m_);
    // Ticket 0 is excluded because running_ is 0 when idle; a cancelled running job reports
    // Unknown.
    if (ticket != 0 && running_ == ticket) return runningCancelled_ ? Stage::Unknown : Stage::Running;
    for (const Job& j : queue_)
        if (j.ticket == ticket) return Stage::Queued;
    for (const DecodeResult& r : finished_)
        if (r.ticket == ticket) return Stage::Finished;
    return Stage::Unknown;
}

std::optional<DecodeResult> DecodeWorker::TakeFinished(uint64_t ticket) {
    std::lock_guard lock(m_);
    auto done = std::find_if(finished_.begin(), finished_.end(), [&](const DecodeResult& r) { return r.ticket == ticket; });
    if (done == finished_.end()) return std::nullopt;
    DecodeResult r = std::move(*done);
    finished_.erase(done);
    return r;
}

std::vector<DecodeResult> DecodeWorker::TakeFinished() {
    std::lock_guard lock(m_);
    std::vector<DecodeResult> out = std::move(finished_);
    // Cleared after the move, so finished_ is empty.
    finished_.clear();
    return out;
}

size_t DecodeWorker::InFlight() const {
    std::lock_guard lock(m_);
    return queue_.size() + (running_ != 0 ? 1 : 0);
}

uint64_t DecodeWorker::Completed() const {
    std::lock_guard lock(m_);
    return completed_;
}

void DecodeWorker::WaitIdle() const {
    std::unique_lock lock(m_);
    // Woken by Run after each job, and by Queue and Cancel.
    cv_.wait(lock, [&] { return queue_.empty() && running_ == 0; });
}

DecodedBitmapPtr DecodeWorker::Decode(const LoadPlan& plan) noexcept {
    // Nothing may leave the thread: an exception here would end the process.
    try {
        return DecodePlanned(loader_, plan);
    } catch (...) {
        // Building the message may itself throw, so it is caught again.
        try {
            TraceCurrentException(log_, "neighbour decode of " + plan.path);
        } catch (...) {  // no memory even for the line's name
            TraceCurrentException(log_, "neighbour decode");
        }
        return nullptr;
    }
}

void DecodeWorker::Run() {
    std::unique_lock lock(m_);
    for (;;) {
        cv_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        // Stop wins over queued work.
        if (stop_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        running_ = job.ticket;
        runningCancelled_ = false;
        // Unlocked during the decode, so Queue, Cancel and StageOf do not wait for it.
        lock.unlock();
        DecodedBitmapPtr decoded = Decode(job.plan);
        lock.lock();
        // Read after relocking, so a Cancel made during the decode is seen.
        const bool keep = !runningCancelled_;
        ++completed_;
        if (keep) {
            finished_.push_back({job.ticket, std::move(job.plan), std::move(decoded)});
            // Before the decode counts as ended, so that whoever waits for that also sees
            // the wake-up; it only posts, so the lock is no hazard.
            if (wake_) wake_();
        }
        // Cleared after the result is stored, so StageOf never finds the ticket neither running
        // nor finished.
        running_ = 0;
        cv_.notify_all();
        if (decoded) {  // a dropped result's bitmap is freed outside the lock
            lock.unlock();
            decoded.reset();
            lock.lock();
        }
    }
}

}  // namespace lumvex
