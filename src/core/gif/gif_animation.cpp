#include "core/gif/gif_animation.h"

#include <algorithm>

#include "core/util/text.h"

namespace lumvex {

namespace {
struct Flag {
    explicit Flag(bool& f) : f_(f) { f_ = true; }
    ~Flag() { f_ = false; }
    Flag(const Flag&) = delete;
    Flag& operator=(const Flag&) = delete;
    bool& f_;
};
}  // namespace

void GifAnimation::arm(int32_t ms) {
    armed_ = true;
    timer_.arm(std::max(ms, int32_t{1}));
}

void GifAnimation::disarm() {
    armed_ = false;
    timer_.disarm();
}

int32_t GifAnimation::frameTime(int32_t index) const {
    const GifFrame* f = reader_.Frame(index);
    const int32_t delay = f ? f->frameDelay() : 0;
    return std::max<int32_t>(delay, reader_.gifMinFrameDelay());
}

void GifAnimation::Start() {
    if (!reader_.isLoaded() || reader_.gifFrameCount() < 2) return;
    disarm();
    const int16_t limit = reader_.gifMaxLoops();
    loopsLeft_ = inDesigner_ ? kDesignerLoops : (limit > 0 ? limit : int16_t{0});
    curFrame_ = 0;
    running_ = true;
    paused_ = false;
    ++run_;
    interval_ = kFirstTickMs;
    due_ = clock_.nowMs() + kFirstTickMs;
    arm(kFirstTickMs);
}

void GifAnimation::Stop() {
    disarm();
    loopsLeft_ = 0;
    curFrame_ = 0;
    if (!running_) return;
    running_ = false;
    paused_ = false;
    ++run_;
    if (inDesigner_) composer_.ShowFrame(1);  // a live host keeps the frame on screen
}

void GifAnimation::PauseAnimation(bool bResume) {
    if (!running_) return;
    if (!bResume) {
        paused_ = true;
        disarm();
        interval_ = RoundHalfEven(interval_ / 2.0 + 1);
        return;
    }
    if (!paused_) return;  // running already
    paused_ = false;
    // What is left of the frame runs from now.
    due_ = clock_.nowMs() + interval_;
    if (!inTick_) arm(interval_);  // a tick in progress arms as it ends
}

void GifAnimation::setGifMaxLoops(int16_t n) {
    reader_.setGifMaxLoops(n);
    loopsLeft_ = reader_.gifMaxLoops();
}

void GifAnimation::Tick() {
    // A firing queued before a stop, pause or restart belongs to nothing.
    if (!armed_ || !running_ || paused_) return;
    disarm();
    const Flag ticking(inTick_);
    const double now = clock_.nowMs();
    const uint64_t run = run_;
    const int32_t count = reader_.gifFrameCount();
    if (count < 1) {
        Stop();
        return;
    }

    int32_t next = curFrame_ + 1;
    bool fromNow = curFrame_ == 0;  // a run's first frame sets the clock
    if (curFrame_ > 0 && next <= count) composer_.DisposeFrame(curFrame_);
    if (curFrame_ > 0 && curFrame_ >= count) {
        // A pass is complete.
        if (loopsLeft_ == 1) {
            Stop();
            if (events_) events_->AnimationLoopExpired();
            return;
        }
        if (loopsLeft_ > 1) {
            --loopsLeft_;
            if (events_) events_->AnimationLoopComplete(loopsLeft_);
            if (run != run_) return;  // the handler stopped or restarted the animation
        }
        composer_.RefreshArea(0, false, true);
        next = 1;
        fromNow = true;  // a new pass does not inherit the last one's lateness
    }
    if (curFrame_ == 0) composer_.RefreshArea(0, false, true);
    curFrame_ = next;

    // This frame's due time: when it was scheduled, unless the run starts here or we are so
    // late that the next frame would already be due; then the schedule starts again now.
    const int32_t shown = frameTime(curFrame_);
    double frameDue = due_;
    if (fromNow || now - frameDue > shown) frameDue = now;

    composer_.SaveUnderFrame(curFrame_);
    composer_.DrawFrame(curFrame_);
    composer_.PresentComposition();
    composer_.RefreshArea(curFrame_, true, false);

    due_ = frameDue + shown;
    interval_ = std::max(RoundHalfEven(due_ - clock_.nowMs()), kMinArmMs);
    if (events_) events_->AnimationProgress(curFrame_);
    if (run == run_ && running_ && !paused_) arm(interval_);
}

}  // namespace lumvex
