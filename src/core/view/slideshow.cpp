#include "core/view/slideshow.h"

#include <algorithm>

#include "core/app/viewer_app.h"
#include "core/util/step.h"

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
    ctx_.app.chrome().ApplyChecks();
    if (st.SlideShowOn) {
        p.playTimer.arm(kTickMs);
        if (ctx_.settings.AutoHideMouse) p.hideMouseTimer.arm(kHideMouseMs);
        // Last: full screen lets queued events run, and a stop among them must find the
        // show complete.
        if (ctx_.settings.AutoFullScr) ctx_.app.fullScreen().EnterForShow();
        return;
    }
    p.playTimer.disarm();
    p.hideMouseTimer.disarm();
    HideCursor(false);
    // Full screen that was on before, or that the user entered again after leaving the
    // show's, stays as it is.
    ctx_.app.fullScreen().LeaveShowsOwn();
}

void Slideshow::OnTick() { Tick(true); }

void Slideshow::Tick(bool mayRetry) {
    ViewerState& st = ctx_.state;
    const Ports& p = ctx_.ports;
    // A firing queued before the show stopped.
    if (!st.SlideShowOn) return;
    if (p.window.windowState() == WindowState::Minimized) return;
    if (++st.SlideTicks < std::max(ctx_.settings.PlayInterval, 1)) return;
    st.SlideTicks = 0;
    if (st.CurrentFile.empty() || st.ImageCount <= 1) return;
    if (!p.window.isEnabled()) return;  // a modal dialog is up
    if (ctx_.app.view().imageCursor() == ImageCursor::Grab) return;  // a drag is going on
    const bool random = ctx_.settings.RandomPlay;
    st.SlideNextIndex = NextSlideIndex(random, random ? p.random.next() : 0.0, st.CurrentIndex, st.ImageCount);
    if (st.SlideNextIndex >= static_cast<int32_t>(st.ImageList.size())) return;
    bool opened = false;
    Step([&] {
        opened = ctx_.app.browsing().ShellOpenImage(st.ImageList[static_cast<size_t>(st.SlideNextIndex)].Path, false,
                                                   random, false);
    });
    // The failed file is current now and counts one second: the next comes a second sooner.
    if (!opened && mayRetry && st.SlideNextIndex != st.ImageCount - 1) Tick(false);
    Step([&] { p.window.processPendingEvents(); });
}

void Slideshow::OnHideMouseTick() {
    ViewerState& st = ctx_.state;
    if (!st.SlideShowOn || st.CurrentFile.empty()) return;
    const PixelPoint c = ctx_.ports.imageBox.cursorPos();
    st.LastMouseX = c.x;
    st.LastMouseY = c.y;
    HideCursor(true);
}

void Slideshow::HideCursor(bool hide) {
    ViewerState& st = ctx_.state;
    if (hide == st.CursorHidden) return;
    ImageBoxPort& box = ctx_.ports.imageBox;
    for (int i = 0; i < kMaxCursorSteps; ++i) {
        const int counter = box.showCursor(!hide);
        if (hide ? counter < 0 : counter >= 0) break;
    }
    st.CursorHidden = hide;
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
    ctx_.state.SlideTicks = 0;
    if (!ctx_.settings.AutoHideMouse) return;
    HideCursor(false);
    ctx_.ports.hideMouseTimer.arm(kHideMouseMs);  // the three seconds begin anew
}

void Slideshow::OnUserActivity(const HookEvent& e) {
    ViewerState& st = ctx_.state;
    if (!e.isMouse()) {
        if (e.kind == HookEvent::Kind::KeyDown || e.kind == HookEvent::Kind::KeyUp) ResumeWait();
        return;
    }
    const PixelPoint p = ctx_.ports.imageBox.cursorPos();
    st.CursorPosX = p.x;
    st.CursorPosY = p.y;
    if (p.x != st.LastMouseX || p.y != st.LastMouseY) ResumeWait();
}

}  // namespace lumvex
