// The wake-up from the decode worker: posted from any thread, run on the thread that made
// it, and only while a handler is connected.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "win32/ui_wakeup_win32.h"

namespace lumvex::win {
namespace {

// Runs what is queued for this thread; a post made before returns has been queued already.
void RunQueued() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

TEST(UiWakeup, WakesFromOtherThreadsRunOnTheMakingThreadWhileConnected) {
    Win32UiWakeup wakeup;
    std::vector<DWORD> ranOn;
    {
        const auto connection = wakeup.Connect([&] { ranOn.push_back(GetCurrentThreadId()); });
        std::thread a([&] { wakeup.wake(); }), b([&] { wakeup.wake(); });
        a.join();
        b.join();
        RunQueued();
        EXPECT_EQ(ranOn, (std::vector<DWORD>(2, GetCurrentThreadId())));
    }
    ranOn.clear();
    std::thread late([&] { wakeup.wake(); });  // a worker outliving the handler's owner
    late.join();
    RunQueued();
    EXPECT_TRUE(ranOn.empty());
}

}  // namespace
}  // namespace lumvex::win
