#include "core/view/slideshow.h"

#include <algorithm>

namespace lumvex {
namespace {
constexpr int32_t kTickMs = 1000, kHideMouseMs = 3000;
// Enough for any counter another program left; a counter that never turns is left alone.
constexpr int kMaxCursorSteps = 64;
}  // namespace

int32_t NextSlideIndex(bool random, double r, int32_t current, int32_t count) {
    if (count <= 0) return 0;
    if (random) return std::clamp(static_cast<int32_t>(r * count), 0, count - 1);
    return current >= count - 1 || current < 0 ? 0 : current + 1;
}

void Slideshow::Toggle() {
    ViewerState& st = ctx_.state;
    const Ports& p = ctx_.ports;
    st.SlideShowOn = !st.SlideShowOn;
    chrome_.ApplyChecks();
    if (st.SlideShowOn) {
        p.playTimer.arm(kTickMs);
        if (ctx_.settings.AutoHideMouse) p.hideMouseTimer.arm(kHideMouseMs);
        // Last: full screen lets queued events run, and a stop among them must find the
        // show complete.
        if (ctx_.settings.AutoFullScr) fullScreen_.EnterForShow();
        return;
    }
    p.playTimer.disarm();
    p.hideMouseTimer.disarm();
    HideCursor(false);
    // Full screen that was on before, or that the user entered again after leaving the
    // show's, stays as it is.
    fullScreen_.LeaveShowsOwn();
}

void Slideshow::OnTick() { Tick(true); }

void Slideshow::Tick(bool mayRetry) {
    ViewerState& st = ctx_.state;
    const Ports& p = ctx_.ports;
    // A firing queued before the show stopped.
    if (!st.SlideShowOn) return;
    if (p.window.windowState() == WindowState::Minimized) return;
    if (++slideTicks_ < std::max(ctx_.settings.PlayInterval, 1)) return;
    slideTicks_ = 0;
    const int32_t count = static_cast<int32_t>(st.ImageList.size());
    if (st.CurrentFile.empty() || count <= 1) return;
    if (!p.window.isEnabled()) return;  // a modal dialog is up
    if (view_.imageCursor() == ImageCursor::Grab) return;  // a drag is going on
    const bool random = ctx_.settings.RandomPlay;
    slideNextIndex_ = NextSlideIndex(random, random ? p.random.next() : 0.0, st.CurrentIndex, count);
    if (slideNextIndex_ >= count) return;
    // The open shows its own failure display and answers false.
    const bool opened =
        browsing_.ShellOpenImage({.path = st.ImageList[static_cast<size_t>(slideNextIndex_)].Path, .NoCache = random});
    // The failed file is current now and counts one second: the next comes a second sooner.
    if (!opened && mayRetry && slideNextIndex_ != count - 1) Tick(false);
    p.window.processPendingEvents();
}

void Slideshow::OnHideMouseTick() {
    ViewerState& st = ctx_.state;
    if (!st.SlideShowOn || st.CurrentFile.empty()) return;
    const PixelPoint c = ctx_.ports.imageBox.cursorPos();
    lastMouseX_ = c.x;
    lastMouseY_ = c.y;
    HideCursor(true);
}

void Slideshow::HideCursor(bool hide) {
    if (hide == cursorHidden_) return;
    ImageBoxPort& box = ctx_.ports.imageBox;
    for (int i = 0; i < kMaxCursorSteps; ++i) {
        const int counter = box.showCursor(!hide);
        if (hide ? counter < 0 : counter >= 0) break;
    }
    cursorHidden_ = hide;
}

void Slideshow::OnAutoHideMouseChanged() {
    if (!ctx_.state.SlideShowOn) return;
    if (ctx_.settings.AutoHideMouse) {
        ctx_.ports.hideMouseTimer.arm(kHideMouseMs);
        return;
    }
    ctx_.ports.hideMouseTimer.disarm();
    HideCursor(false);
}

void Slideshow::ResumeWait() {
    slideTicks_ = 0;
    if (!ctx_.settings.AutoHideMouse) return;
    HideCursor(false);
    ctx_.ports.hideMouseTimer.arm(kHideMouseMs);  // the three seconds begin anew
}

void Slideshow::OnUserActivity(const HookEvent& e) {
    if (!e.isMouse()) {
        if (e.kind == HookEvent::Kind::KeyDown || e.kind == HookEvent::Kind::KeyUp) ResumeWait();
        return;
    }
    const PixelPoint p = ctx_.ports.imageBox.cursorPos();
    if (p.x != lastMouseX_ || p.y != lastMouseY_) ResumeWait();
}

}  // namespace lumvex
