// Browsing large photos: the window goes on answering while a neighbour is decoded. The
// viewer itself says when a neighbour decode is in flight (its statistics message), so the
// case knows that the answer it got arrived during that decode, not after it.
#include <gtest/gtest.h>

#include "driver/command_ids.h"
#include "driver/driver.h"

namespace lumvex::e2e {
namespace {

using win::StatsQuery;

LRESULT Ask(HWND main, StatsQuery q) { return AskStats(main, q); }

const wchar_t* const kNames[] = {L"a.jpg", L"b.jpg", L"c.jpg", L"d.jpg", L"e.jpg", L"f.jpg"};

// Six copies of a photo large enough that its decode is seen in flight.
bool FillWithLargePhotos(const TempFolder& dir) {
    std::wstring fixture = LUMVEX_LARGE_JPEG;
    if (fixture.starts_with(L"/")) fixture = L"Z:" + fixture;
    for (const wchar_t* n : kNames)
        if (!CopyFileW(fixture.c_str(), (dir / n).c_str(), FALSE)) return false;
    return true;
}

TEST(NeighbourDecode, WindowAnswersWhileANeighbourIsDecoded) {
    TempFolder dir;
    ASSERT_TRUE(FillWithLargePhotos(dir));
    Viewer v = StartViewer({.settings = {{"Set", "ZoomType", "1"}}, .open = dir / kNames[0]});
    ASSERT_TRUE(v.Started());
    const HWND main = v.Main();

    // Each step gives one chance to catch a neighbour decode in flight; a decode that ends
    // before the case has looked only costs another step.
    bool answeredDuringDecode = false;
    int step = 0;
    for (; step < 10 && !answeredDuringDecode; ++step) {
        const LRESULT completed = Ask(main, StatsQuery::DecodesCompleted);
        if (step > 0) v.PostCommand(step < 5 ? cmd::Next : cmd::Previous);
        LRESULT inFlight = 0;
        ASSERT_TRUE(WaitUntil(
            [&] {
                inFlight = Ask(main, StatsQuery::DecodesInFlight);
                return inFlight > 0 || Ask(main, StatsQuery::DecodesCompleted) > completed;
            },
            60000, 1));
        if (inFlight <= 0) continue;
        const LRESULT running = Ask(main, StatsQuery::DecodesCompleted);
        // A message that only the viewer's user-interface thread can answer.
        wchar_t title[128] = {};
        DWORD_PTR got = 0;
        ASSERT_TRUE(SendMessageTimeoutW(main, WM_GETTEXT, 128, LPARAM(title), SMTO_NORMAL, 30000, &got));
        EXPECT_EQ(std::wstring(title).rfind(L"Lumvex - ", 0), 0u);
        // Still the same decode in flight: the answer came while it ran.
        answeredDuringDecode = Ask(main, StatsQuery::DecodesCompleted) == running &&
                               Ask(main, StatsQuery::DecodesInFlight) > 0;
    }
    EXPECT_TRUE(answeredDuringDecode) << "no neighbour decode was seen in flight in " << step << " steps";
    // Every decode ends and is collected: the window shows its picture and the cache settles.
    ASSERT_TRUE(WaitUntil([&] { return Ask(main, StatsQuery::DecodesInFlight) == 0; }, 60000));
    EXPECT_GE(Ask(main, StatsQuery::FinalPaintUs), 0);
}

std::wstring TitleOf(HWND main) {
    wchar_t title[256] = {};
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutW(main, WM_GETTEXT, 256, LPARAM(title), SMTO_NORMAL, 30000, &got)) return L"(no answer)";
    return title;
}

// Stepping faster than the prefetch: a "next" that reaches the neighbour still being
// decoded leaves the window answering while that decode runs, titled with the file that comes
// once the wait lasts; the wake-up of the decode then shows the picture.
TEST(NeighbourDecode, ANextThatOutrunsThePrefetchLeavesTheWindowAnswering) {
    TempFolder dir;
    ASSERT_TRUE(FillWithLargePhotos(dir));
    Viewer v = StartViewer({.settings = {{"Set", "ZoomType", "1"}}, .open = dir / kNames[0]});
    ASSERT_TRUE(v.Started());
    const HWND main = v.Main();

    // A decode that ends before the "next" is taken only costs another step.
    bool answeredWhileWaiting = false;
    int shown = 0;  // the entry on display
    for (; shown < 5 && !answeredWhileWaiting; ++shown) {
        // The picture is on display and its open's cache step has started the next decode.
        ASSERT_TRUE(WaitUntil(
            [&] { return Ask(main, StatsQuery::FinalPaintUs) >= 0 && Ask(main, StatsQuery::DecodesInFlight) > 0; },
            60000, 1));
        const LRESULT opens = Ask(main, StatsQuery::Opens);
        v.PostCommand(cmd::Next);
        ASSERT_TRUE(WaitUntil([&] { return Ask(main, StatsQuery::Opens) > opens; }, 60000, 1));
        // Answered with the new open begun, its picture not drawn and its decode still running.
        if (Ask(main, StatsQuery::FinalPaintUs) < 0 && Ask(main, StatsQuery::DecodesInFlight) > 0) {
            answeredWhileWaiting = true;
            EXPECT_TRUE(WaitUntil([&] { return TitleOf(main).ends_with(kNames[shown + 1]); }, 60000, 1))
                << U8(TitleOf(main));
        }
    }
    EXPECT_TRUE(answeredWhileWaiting) << "no next reached a decode in flight in " << shown << " steps";
    ASSERT_TRUE(WaitUntil([&] { return Ask(main, StatsQuery::FinalPaintUs) >= 0; }, 60000));
    EXPECT_TRUE(TitleOf(main).ends_with(kNames[shown]));
}

}  // namespace
}  // namespace lumvex::e2e
