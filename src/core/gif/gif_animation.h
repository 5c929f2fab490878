#pragma once
// The animation of the GIF control: a timer that disposes of the frame on screen, draws the
// next, counts passes against the loop limit and reports progress to the host.
//
// Frames are timed against due times, not against "delay after drawing": frame i is due at
// frame i−1's due time + frame i−1's delay, so the time spent decoding and drawing a frame
// does not lengthen the pass. Every frame is still drawn (later frames build on earlier
// ones); a clock that has fallen more than a frame behind restarts from now rather than
// racing to catch up.
#include <cstdint>

#include "core/gif/gif_composition.h"
#include "core/gif/gif_reader.h"
#include "platform/clock.h"
#include "platform/timer.h"

namespace lumvex {

// Raised synchronously from `Tick`; a handler may change the control (stop, restart,
// pause, unload) and the tick respects what it did.
struct GifAnimationEvents {
    virtual ~GifAnimationEvents() = default;
    virtual void AnimationLoopExpired() {}
    virtual void AnimationProgress(int32_t /*currentFrame*/) {}
    virtual void AnimationLoopComplete(int32_t /*loopsRemaining*/) {}
};

class GifAnimation {
public:
    // Timers fire no faster than this: an earlier due time is met as soon as the timer allows.
    static constexpr int32_t kMinArmMs = 10;
    // The first frame of a run follows the start almost at once.
    static constexpr int32_t kFirstTickMs = 1;
    // Passes a control placed in a form designer plays before it rests.
    static constexpr int16_t kDesignerLoops = 10;

    GifAnimation(GifReader& reader, GifComposer& composer, Timer& timer, const Clock& clock)
        : reader_(reader), composer_(composer), timer_(timer), clock_(clock) {}

    void setEvents(GifAnimationEvents* events) { events_ = events; }
    // In a designer a run is limited and a stop shows frame 1 again.
    void setInDesigner(bool on) { inDesigner_ = on; }

    // Runs (paused included).
    bool Animate() const { return running_; }
    void setAnimate(bool on) { on ? Start() : Stop(); }
    // From frame 1 with a fresh pass count; nothing unless a GIF of two or more frames is loaded.
    void Start();
    // The frame on screen stays (in a designer frame 1 is shown).
    void Stop();
    // false pauses, true resumes; nothing while not running. A pause leaves the timer
    // R(interval / 2 + 1) ms, so a resumed animation waits about half a frame.
    void PauseAnimation(bool bResume);
    bool paused() const { return running_ && paused_; }

    // The host's loop limit, effective for the run in progress too: 0 or -1 endless, n more
    // pass ends; below -1 counts as 1.
    int16_t gifMaxLoops() const { return reader_.gifMaxLoops(); }
    void setGifMaxLoops(int16_t n);
    int16_t gifMinFrameDelay() const { return reader_.gifMinFrameDelay(); }
    void setGifMinFrameDelay(int16_t ms) { reader_.setGifMinFrameDelay(ms); }

    // The timer fired.
    void Tick();

    // For the host and tests: the frame on screen (0 before the first tick of a run), the
    // passes still to play (0 = no limit), the interval last given to the timer and the
    // time the next frame is due.
    int32_t CurFrame() const { return curFrame_; }
    int16_t LoopsLeft() const { return loopsLeft_; }
    int32_t interval() const { return interval_; }
    double dueMs() const { return due_; }

private:
    int32_t frameTime(int32_t index) const;
    void arm(int32_t ms);
    void disarm();

    GifReader& reader_;
    GifComposer& composer_;
    Timer& timer_;
    const Clock& clock_;
    GifAnimationEvents* events_ = nullptr;
    bool inDesigner_ = false;

    bool running_ = false;  // the run's "Animating" mark
    bool paused_ = false;
    bool armed_ = false;  // a firing is expected; others are stale
    bool inTick_ = false;
    uint64_t run_ = 0;  // changes whenever a run starts or stops
    int32_t curFrame_ = 0;
    int16_t loopsLeft_ = 0;
    int32_t interval_ = 0;
    double due_ = 0;
};

}  // namespace lumvex
