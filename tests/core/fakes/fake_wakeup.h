#pragma once
// Counts the background thread's calls; tests collect the work themselves.
#include <atomic>

#include "platform/ui_wakeup.h"

namespace lumvex::test {

struct FakeWakeup : UiWakeup {
    void wake() override { ++wakes; }
    std::atomic<int> wakes{0};
};

}  // namespace lumvex::test
