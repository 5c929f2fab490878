// Neighbour decodes off the user-interface thread: the worker's queue and cancellation,
// adoption of finished pictures, and an open that waits for a decode under way instead of
// decoding the file again, without holding up the user-interface thread. A gate in the fake loader holds chosen decodes, so each test
// decides which decode ends when; nothing here depends on how long anything takes.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "core/browse/decode_worker.h"
#include "fakes/viewer_world.h"
#include "../hostile/hostile_files.h"

namespace lumvex {
namespace {

using namespace std::string_literals;

// A PNG signature and header: enough for the picture loader to be handed the file.
const std::string kPng = "\x89PNG\r\n\x1a\n\0\0\0\x0DIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0\0\0\0\0"s;

// A gate whose missed deadline fails the case.
struct Gate : test::DecodeGate {
    Gate() : DecodeGate([](const std::string& what) { ADD_FAILURE() << what; }) {}
};

std::string Pic(int i) { return "C:\\p\\" + std::to_string(i) + ".png"; }

size_t CallsFor(test::FakePictureLoader& loader, const std::string& path) {
    std::lock_guard lock(loader.mutex);
    return static_cast<size_t>(std::count(loader.gdiPlusCalls.begin(), loader.gdiPlusCalls.end(), path));
}

// A viewer over a folder of `n` decodable pictures, fitted to an 800 x 550 window.
struct World : test::ViewerWorld {
    explicit World(int n) {
        view.client = {784, 491};
        app.Initialize({15, 15});
        app.Load("");
        imageView().SelectZoomType(1);
        loader.gate = &gate;
        for (int i = 0; i < n; ++i) {
            fs.addFile(Pic(i), kPng);
            loader.acceptGdiPlus(Pic(i));  // a fresh picture object per decode
        }
    }
    ~World() {
        gate.releaseAll();
        app.QueryUnload();
    }
    std::set<int> cached() const {
        std::set<int> out;
        for (size_t i = 0; i < st.ImageList.size(); ++i)
            if (st.ImageList[i].CachedPicture) out.insert(static_cast<int>(i));
        return out;
    }
    size_t inFlight() { return browsing().neighbours().InFlight(); }
    Gate gate;
};

TEST(NeighbourDecode, OpenReturnsWhileItsNeighbourDecodesAndAdoptsItWhenDone) {
    World w(3);
    w.gate.hold(Pic(1));
    ASSERT_TRUE(w.browsing().ShellOpenImage({.path = Pic(0)}));
    // The open is complete on screen while its neighbour is still being decoded.
    EXPECT_EQ(w.view.panels[0], "1/3");
    EXPECT_EQ(w.view.stretched, w.st.CurrentPicture);
    EXPECT_TRUE(w.st.ImageShown);
    w.gate.waitArrived(Pic(1));
    EXPECT_EQ(w.inFlight(), 1u);
    EXPECT_EQ(w.cached(), (std::set<int>{0}));
    w.app.OnBackgroundWork();  // a wake-up before the decode ends changes nothing
    EXPECT_EQ(w.cached(), (std::set<int>{0}));
    w.gate.release(Pic(1));
    w.settle();
    EXPECT_GE(w.wakeup.wakes, 1);
    EXPECT_EQ(w.cached(), (std::set<int>{0, 1}));
    EXPECT_EQ(w.inFlight(), 0u);
    EXPECT_EQ(CallsFor(w.loader, Pic(0)), 1u) << "the shown picture is kept, not decoded again";
    EXPECT_EQ(CallsFor(w.loader, Pic(1)), 1u);
}

TEST(NeighbourDecode, MovingOnCancelsDecodesOfEntriesThatAreNoLongerNeighbours) {
    World w(8);
    w.gate.hold(Pic(1));
    ASSERT_TRUE(w.browsing().ShellOpenImage({.path = Pic(0)}));
    w.gate.waitArrived(Pic(1));  // running, held
    w.browsing().GoToImage(5);
    EXPECT_EQ(w.view.panels[0], "6/8");
    w.gate.release(Pic(1));
    w.settle();
    // Entry 1's decode ran to its end but was thrown away: only 4..6 hold pictures.
    EXPECT_EQ(w.cached(), (std::set<int>{4, 5, 6}));
    EXPECT_EQ(CallsFor(w.loader, Pic(1)), 1u);
    EXPECT_EQ(w.inFlight(), 0u);
}

TEST(NeighbourDecode, NextToAnEntryStillDecodingReturnsAtOnceAndShowsItsPictureWhenTheDecodeEnds) {
    World w(4);
    w.gate.hold(Pic(1));
    ASSERT_TRUE(w.browsing().ShellOpenImage({.path = Pic(0)}));
    w.gate.waitArrived(Pic(1));
    const std::string firstTitle = w.view.title;
    // Returns with the decode still held: the window goes on answering meanwhile.
    w.browsing().ChangeImage(true);
    EXPECT_TRUE(w.browsing().Waiting());
    EXPECT_EQ(w.view.panels[0], "2/4");
    EXPECT_EQ(w.st.CurrentFile, Pic(1));
    // Nothing of the previous picture is left to be taken for this file's, though it stays
    // on display for a moment, as while a decode holds the window.
    EXPECT_FALSE(w.st.ImageShown);
    EXPECT_EQ(w.st.CurrentPicture, nullptr);
    EXPECT_NE(w.view.stretched, nullptr);
    EXPECT_EQ(w.view.title, firstTitle);
    // A wait that lasts says which file comes, with nothing on display.
    ASSERT_TRUE(w.waitTimer.armed);
    EXPECT_EQ(w.waitTimer.intervalMs, Browsing::kWaitShownAfterMs);
    w.app.OnWaitTick();
    EXPECT_FALSE(w.waitTimer.armed);
    EXPECT_EQ(w.view.stretched, nullptr);
    EXPECT_NE(w.view.title, firstTitle);
    EXPECT_EQ(w.view.panels[2], "");
    EXPECT_EQ(w.view.panels[5], "");
    w.app.OnBackgroundWork();  // a wake-up before the decode ends changes nothing
    EXPECT_TRUE(w.browsing().Waiting());

    w.gate.release(Pic(1));
    w.settle();
    EXPECT_FALSE(w.browsing().Waiting());
    EXPECT_TRUE(w.st.ImageShown);
    ASSERT_NE(w.st.CurrentPicture, nullptr);
    EXPECT_EQ(w.view.stretched, w.st.CurrentPicture);
    EXPECT_EQ(w.view.panels[0], "2/4");
    EXPECT_NE(w.view.panels[5], "");
    EXPECT_EQ(CallsFor(w.loader, Pic(1)), 1u) << "one decode of the file, waited for";
    w.settle();  // the shown picture's own cache step
    EXPECT_EQ(w.cached(), (std::set<int>{0, 1, 2}));
    EXPECT_EQ(w.st.ImageList[1].CachedPicture, w.st.CurrentPicture);
}

TEST(NeighbourDecode, ADecodeThatEndedBeforeTheOpenIsTakenAtOnce) {
    World w(4);
    w.gate.hold(Pic(1));
    ASSERT_TRUE(w.browsing().ShellOpenImage({.path = Pic(0)}));
    w.gate.release(Pic(1));
    w.browsing().neighbours().WaitIdle();  // ended, its wake-up not yet handled
    w.browsing().ChangeImage(true);
    EXPECT_FALSE(w.browsing().Waiting());
    EXPECT_TRUE(w.st.ImageShown);
    EXPECT_EQ(w.view.stretched, w.st.CurrentPicture);
    EXPECT_EQ(CallsFor(w.loader, Pic(1)), 1u);
    w.app.OnBackgroundWork();  // the late wake-up finds nothing more to do
    EXPECT_EQ(w.view.stretched, w.st.CurrentPicture);
}

// A newer open supersedes one that waits: the superseded one never shows, and the state
// ends as the last open left it; its decode still serves as a neighbour's.
TEST(NeighbourDecode, AFurtherOpenSupersedesTheWaitingOne) {
    World w(5);
    w.gate.hold(Pic(1));
    ASSERT_TRUE(w.browsing().ShellOpenImage({.path = Pic(0)}));
    w.gate.waitArrived(Pic(1));
    w.browsing().ChangeImage(true);  // waits for 1
    ASSERT_TRUE(w.browsing().Waiting());
    w.browsing().ChangeImage(true);  // 2 has no decode under way: decoded and shown now
    EXPECT_FALSE(w.browsing().Waiting());
    const PicturePtr two = w.st.CurrentPicture;
    ASSERT_NE(two, nullptr);
    const std::string title = w.view.title;
    const int draws = w.view.stretchedDraws;
    w.gate.release(Pic(1));
    w.settle();
    EXPECT_EQ(w.st.CurrentFile, Pic(2));
    EXPECT_EQ(w.st.CurrentIndex, 2);
    EXPECT_EQ(w.st.CurrentPicture, two);
    EXPECT_EQ(w.view.stretched, two);
    EXPECT_EQ(w.view.stretchedDraws, draws) << "the superseded open drew nothing";
    EXPECT_EQ(w.view.title, title);
    EXPECT_EQ(w.view.panels[0], "3/5");
    w.settle();
    EXPECT_EQ(w.cached(), (std::set<int>{1, 2, 3}));
    EXPECT_EQ(CallsFor(w.loader, Pic(1)), 1u) << "the superseded decode became the neighbour's";
}

TEST(NeighbourDecode, AnOpenThatWaitsSupersedesAnotherThatWaits) {
    World w(6);
    w.gate.hold(Pic(1));
    // Entry 2: neighbour 1 runs (held), neighbour 3 waits in the queue behind it.
    ASSERT_TRUE(w.browsing().ShellOpenImage({.path = Pic(2)}));
    w.gate.waitArrived(Pic(1));
    EXPECT_EQ(w.inFlight(), 2u);
    w.browsing().ChangeImage(true);  // to 3: waits for its queued decode
    EXPECT_TRUE(w.browsing().Waiting());
    w.browsing().GoToImage(1);  // to 1: waits for the running one instead
    EXPECT_TRUE(w.browsing().Waiting());
    EXPECT_EQ(w.view.panels[0], "2/6");
    w.gate.release(Pic(1));
    w.settle();  // 1 and 3 both ended: 1 is shown, 3 is no neighbour of it
    EXPECT_FALSE(w.browsing().Waiting());
    EXPECT_EQ(w.st.CurrentFile, Pic(1));
    EXPECT_EQ(w.view.stretched, w.st.CurrentPicture);
    EXPECT_EQ(w.view.panels[0], "2/6");
    w.settle();
    EXPECT_EQ(w.cached(), (std::set<int>{0, 1, 2}));
    for (int i : {0, 1, 2, 3}) EXPECT_EQ(CallsFor(w.loader, Pic(i)), 1u) << i;
}

TEST(NeighbourDecode, ShutdownDuringTheWaitEndsCleanly) {
    auto w = std::make_unique<World>(3);
    w->gate.hold(Pic(1));
    ASSERT_TRUE(w->browsing().ShellOpenImage({.path = Pic(0)}));
    w->gate.waitArrived(Pic(1));
    w->browsing().ChangeImage(true);
    ASSERT_TRUE(w->browsing().Waiting());
    std::thread releaser([&] { w->gate.release(Pic(1)); });
    w->app.QueryUnload();  // waits for the running decode, drops its result
    releaser.join();
    EXPECT_FALSE(w->browsing().Waiting());
    w->app.OnBackgroundWork();  // a wake-up still queued finds nothing
    EXPECT_EQ(w->st.CurrentPicture, nullptr);
    EXPECT_EQ(w->view.stretched, nullptr);
    EXPECT_TRUE(w->st.ImageList.empty());
}

// The open that waits ends in the failure display when its decode gave nothing, or when
// the file was deleted from the window meanwhile; browsing then goes on.
TEST(NeighbourDecode, AWaitThatEndsWithoutAPictureShowsTheFailureDisplay) {
    enum class Cause { DecodeFails, DeletedMeanwhile };
    for (Cause cause : {Cause::DecodeFails, Cause::DeletedMeanwhile}) {
        const int c = static_cast<int>(cause);
        World w(3);
        if (cause == Cause::DecodeFails) {
            std::lock_guard lock(w.loader.mutex);
            w.loader.gdiPlus.erase(FoldCase(Pic(1)));
        }
        w.gate.hold(Pic(1));
        ASSERT_TRUE(w.browsing().ShellOpenImage({.path = Pic(0)}));
        w.gate.waitArrived(Pic(1));
        w.browsing().ChangeImage(true);
        ASSERT_TRUE(w.browsing().Waiting()) << c;
        if (cause == Cause::DeletedMeanwhile) {
            w.questions.answer = Answer::Yes;
            w.app.Run(Command::Delete);
            ASSERT_FALSE(w.fs.isFile(Pic(1))) << c;
            std::lock_guard lock(w.loader.mutex);
            w.loader.gdiPlus.erase(FoldCase(Pic(1)));  // what decodes the name now: nothing
        }
        w.gate.release(Pic(1));
        w.settle();
        EXPECT_FALSE(w.browsing().Waiting()) << c;
        EXPECT_FALSE(w.st.ImageShown) << c;
        EXPECT_EQ(w.st.CurrentPicture, nullptr) << c;
        EXPECT_EQ(w.view.panels[5], "文件无效") << c;
        EXPECT_EQ(w.st.CurrentFile, Pic(1)) << c;
        EXPECT_EQ(w.view.panels[0], "2/3") << c;
        w.settle();
        w.browsing().ChangeImage(true);
        w.settle();
        EXPECT_TRUE(w.st.ImageShown) << c;
        EXPECT_EQ(w.view.panels[0], "3/3") << c;
    }
}

TEST(NeighbourDecode, StepsBackAndForthAdoptEachDecodeIntoItsOwnEntryOnly) {
    World w(6);
    ASSERT_TRUE(w.browsing().ShellOpenImage({.path = Pic(2)}));
    w.settle();
    EXPECT_EQ(w.cached(), (std::set<int>{1, 2, 3}));
    // Results collected late, after two more steps: each lands where it belongs or goes.
    w.gate.hold(Pic(4));
    w.browsing().ChangeImage(true);  // 3: queues 4 (held)
    w.gate.waitArrived(Pic(4));
    w.browsing().ChangeImage(false);  // back to 2: 4 is cancelled, 1 (released at 3) queued
    w.browsing().ChangeImage(false);  // 1: still queued, waited for
    EXPECT_TRUE(w.browsing().Waiting());
    w.gate.release(Pic(4));
    w.settle();  // 1 shown; 0 queued
    w.settle();
    EXPECT_EQ(w.view.panels[0], "2/6");
    EXPECT_EQ(w.cached(), (std::set<int>{0, 1, 2}));
    for (int i : {0, 2, 3, 4}) EXPECT_EQ(CallsFor(w.loader, Pic(i)), 1u) << i;
    EXPECT_EQ(CallsFor(w.loader, Pic(1)), 2u) << "once at the start, once after its release";
}

TEST(NeighbourDecode, FailedNeighbourHoldsNothingAndIsTriedAgainByTheNextStep) {
    World w(3);
    // A picture GDI+ cannot decode, with headers the picture loader may be given.
    w.fs.addFile(Pic(1), "\x89PNG\r\n\x1a\n\0\0\0\x0DIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0\0\0\0\0"s);
    {
        std::lock_guard lock(w.loader.mutex);
        w.loader.gdiPlus.erase(FoldCase(Pic(1)));
    }
    ASSERT_TRUE(w.browsing().ShellOpenImage({.path = Pic(0)}));
    w.settle();
    EXPECT_EQ(w.cached(), (std::set<int>{0}));
    EXPECT_EQ(w.loader.pictureLoaderCalls, (std::vector<std::string>{Pic(1)})) << "the fallback, once";
    ASSERT_TRUE(w.browsing().ShellOpenImage({.path = Pic(0)}));
    w.settle();
    EXPECT_EQ(CallsFor(w.loader, Pic(1)), 2u);
}

TEST(NeighbourDecode, ADecodeThatThrowsOnTheWorkerDecodedNothingAndLeavesALine) {
    World w(3);
    {
        std::lock_guard lock(w.loader.mutex);
        w.loader.throwing.insert(FoldCase(Pic(1)));
    }
    ASSERT_TRUE(w.browsing().ShellOpenImage({.path = Pic(0)}));
    w.settle();
    // As any decode that gave nothing: the fallback once, no picture, tried again later.
    EXPECT_EQ(w.cached(), (std::set<int>{0}));
    EXPECT_EQ(w.loader.pictureLoaderCalls, (std::vector<std::string>{Pic(1)}));
    const std::vector<std::string> lines = w.debugLog.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "neighbour decode of " + Pic(1) + " failed: std::bad_alloc");
    {
        std::lock_guard lock(w.loader.mutex);
        w.loader.throwing.clear();
    }
    w.browsing().ChangeImage(true);  // the same worker goes on decoding
    w.settle();
    EXPECT_EQ(w.cached(), (std::set<int>{0, 1, 2}));
}

TEST(NeighbourDecode, ReloadDecodesAfreshEvenWithADecodeOfTheFileUnderWay) {
    World w(3);
    w.gate.hold(Pic(1));
    ASSERT_TRUE(w.browsing().ShellOpenImage({.path = Pic(0)}));
    w.gate.waitArrived(Pic(1));
    std::thread releaser([&] { w.gate.release(Pic(1)); });
    // A reload of the neighbour's file (as the recent-file list does) gives up the decode.
    ASSERT_TRUE(w.browsing().ShellOpenImage({.path = Pic(1), .RestartLoad = true}));
    releaser.join();
    w.settle();
    EXPECT_EQ(CallsFor(w.loader, Pic(1)), 2u);
    EXPECT_EQ(w.st.ImageList[1].CachedPicture, w.st.CurrentPicture);
    EXPECT_EQ(w.cached(), (std::set<int>{0, 1, 2}));
}

TEST(NeighbourDecode, ShutdownWithADecodeRunningEndsCleanly) {
    auto w = std::make_unique<World>(3);
    w->gate.hold(Pic(1));
    ASSERT_TRUE(w->browsing().ShellOpenImage({.path = Pic(0)}));
    w->gate.waitArrived(Pic(1));
    std::thread releaser([&] { w->gate.release(Pic(1)); });
    w->app.QueryUnload();  // waits for the running decode, drops its result
    releaser.join();
    EXPECT_EQ(w->inFlight(), 0u);
    EXPECT_TRUE(w->st.ImageList.empty());
}

// Files changed behind the viewer's back while it browses: a picture decoded from a file
// that has since been rewritten, replaced by another or deleted is never shown under the
// file's name.
enum class Change { Rewritten, RenamedOver, Deleted };

struct ChangingWorld : World {
    ChangingWorld() : World(4) {
        for (int i = 0; i < 4; ++i) loader.acceptGdiPlus(Pic(i), original[i] = test::MakePicture(10 + i, 10));
    }
    // Changes the file of entry `i`; what its name decodes to afterwards (none when deleted).
    PicturePtr change(int i, Change how) {
        PicturePtr now;
        switch (how) {
            case Change::Rewritten:
                fs.addFile(Pic(i), kPng + "rewritten");
                now = test::MakePicture(99, 10);
                break;
            case Change::RenamedOver:  // the file of entry 3 takes entry i's name
                fs.renameFile(Pic(3), Pic(i));
                now = original[3];
                break;
            case Change::Deleted: fs.removeFile(Pic(i)); break;
        }
        std::lock_guard lock(loader.mutex);
        if (now) loader.gdiPlus[FoldCase(Pic(i))] = now;
        else loader.gdiPlus.erase(FoldCase(Pic(i)));
        return now;
    }
    PicturePtr original[4];
};

// What the open of a changed file shows: its new picture, decoded afresh, or the failure
// display; browsing then goes on.
void ExpectShownAsItIsNow(ChangingWorld& w, int i, const PicturePtr& now, Change how) {
    const int h = static_cast<int>(how);
    if (now) {
        EXPECT_EQ(w.st.CurrentPicture, now) << h;
        EXPECT_EQ(w.view.stretched, now) << h;
    } else {
        EXPECT_FALSE(w.st.ImageShown) << h;
        EXPECT_EQ(w.view.panels[5], "文件无效") << h;
    }
    EXPECT_EQ(w.st.CurrentFile, Pic(i)) << h;
    w.settle();
    EXPECT_NE(w.st.ImageList[static_cast<size_t>(i)].CachedPicture, w.original[i]) << h;
}

TEST(ChangedFiles, ACachedNeighbourWhoseFileChangedIsDecodedAgainOrFailsWhenOpened) {
    for (Change how : {Change::Rewritten, Change::RenamedOver, Change::Deleted}) {
        ChangingWorld w;
        ASSERT_TRUE(w.browsing().ShellOpenImage({.path = Pic(1)}));
        w.settle();
        ASSERT_EQ(w.st.ImageList[2].CachedPicture, w.original[2]);
        const PicturePtr now = w.change(2, how);
        w.browsing().ChangeImage(true);
        ExpectShownAsItIsNow(w, 2, now, how);
        w.browsing().ChangeImage(false);  // browsing goes on, from the cache where it holds
        EXPECT_EQ(w.st.CurrentPicture, w.original[1]) << static_cast<int>(how);
    }
}

TEST(ChangedFiles, ADecodeUnderWayOfAFileThatChangedIsNotTheOneShown) {
    for (Change how : {Change::Rewritten, Change::RenamedOver, Change::Deleted}) {
        ChangingWorld w;
        w.gate.hold(Pic(1));
        ASSERT_TRUE(w.browsing().ShellOpenImage({.path = Pic(0)}));
        w.gate.waitArrived(Pic(1));  // decoding the file as it was
        const PicturePtr now = w.change(1, how);
        std::thread releaser([&] { w.gate.release(Pic(1)); });
        w.browsing().ChangeImage(true);
        releaser.join();
        ExpectShownAsItIsNow(w, 1, now, how);
    }
}

TEST(ChangedFiles, TheCacheStepDecodesAChangedNeighbourAgainBeforeItIsOpened) {
    ChangingWorld w;
    ASSERT_TRUE(w.browsing().ShellOpenImage({.path = Pic(0)}));
    w.settle();
    const PicturePtr now = w.change(1, Change::Rewritten);
    w.browsing().Reload();  // an open of the current file runs the cache step again
    w.settle();
    EXPECT_EQ(w.st.ImageList[1].CachedPicture, now);
    EXPECT_EQ(CallsFor(w.loader, Pic(1)), 2u);
    EXPECT_EQ(CallsFor(w.loader, Pic(0)), 2u) << "the reload's own decode";
}

// The worker alone: queue order, cancellation and taking results.
TEST(DecodeWorker, QueueCancelAndTakeFollowTheirRules) {
    test::FakePictureLoader loader;
    Gate gate;
    loader.gate = &gate;
    for (int i = 0; i < 4; ++i) loader.acceptGdiPlus(Pic(i));
    std::atomic<int> wakes{0};
    test::MemoryDebugLog log;
    DecodeWorker worker(loader, [&] { ++wakes; }, log);
    gate.hold(Pic(0));
    const uint64_t a = worker.Queue({Pic(0)});
    const uint64_t b = worker.Queue({Pic(1)});
    const uint64_t c = worker.Queue({Pic(2)});
    const uint64_t d = worker.Queue({Pic(3)});
    gate.waitArrived(Pic(0));
    EXPECT_EQ(worker.StageOf(a), DecodeWorker::Stage::Running);
    EXPECT_EQ(worker.StageOf(b), DecodeWorker::Stage::Queued);
    EXPECT_EQ(worker.InFlight(), 4u);
    worker.Cancel(b);  // queued: never decoded
    worker.Cancel(a);  // running: ends, result thrown away
    EXPECT_FALSE(worker.TakeFinished(d)) << "queued: nothing to take, and no waiting";
    gate.release(Pic(0));
    worker.WaitIdle();
    EXPECT_EQ(worker.StageOf(d), DecodeWorker::Stage::Finished);
    std::optional<DecodeResult> taken = worker.TakeFinished(d);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->plan.path, Pic(3));
    EXPECT_FALSE(worker.TakeFinished(d)) << "taken once";
    std::vector<DecodeResult> finished = worker.TakeFinished();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].ticket, c);
    EXPECT_NE(finished[0].decoded, nullptr);
    EXPECT_TRUE(worker.TakeFinished().empty());
    EXPECT_FALSE(worker.TakeFinished(a));
    EXPECT_EQ(worker.Completed(), 3u);
    EXPECT_EQ(wakes, 2) << "only kept results wake the user-interface thread";
    std::lock_guard lock(loader.mutex);
    EXPECT_EQ(loader.gdiPlusCalls, (std::vector<std::string>{Pic(0), Pic(2), Pic(3)}));
}


// Where decoding waits on another process, an open of a file with no decode under way hands
// its decode to the worker as well, and waits for it as for a neighbour's: the window answers
// meanwhile, and no decode of any kind runs on the user-interface thread.
struct OffThreadWorld : World {
    explicit OffThreadWorld(int n) : World(n) { loader.offThread = true; }
    ~OffThreadWorld() { EXPECT_EQ(loader.decodesOnUiThread, 0); }
};

TEST(OffThreadOpen, AFileNotDecodedYetIsDecodedOnTheWorkerWhileTheWindowAnswers) {
    OffThreadWorld w(3);
    w.gate.hold(Pic(0));
    ASSERT_TRUE(w.browsing().ShellOpenImage({.path = Pic(0)}));
    EXPECT_TRUE(w.browsing().Waiting());
    EXPECT_EQ(w.view.panels[0], "1/3");
    EXPECT_FALSE(w.st.ImageShown);
    w.gate.waitArrived(Pic(0));
    w.app.OnBackgroundWork();  // a wake-up before the decode ends changes nothing
    EXPECT_TRUE(w.browsing().Waiting());
    w.gate.release(Pic(0));
    w.settle();
    EXPECT_FALSE(w.browsing().Waiting());
    EXPECT_TRUE(w.st.ImageShown);
    EXPECT_EQ(w.view.stretched, w.st.CurrentPicture);
    EXPECT_NE(w.view.panels[5], "");
    // Shown before the wait lasted: the window never said it waits, and a tick already
    // queued by then leaves the picture alone.
    EXPECT_FALSE(w.waitTimer.armed);
    w.app.OnWaitTick();
    EXPECT_EQ(w.view.stretched, w.st.CurrentPicture);
    EXPECT_NE(w.view.panels[5], "");
    w.settle();
    EXPECT_EQ(w.cached(), (std::set<int>{0, 1}));
    EXPECT_EQ(CallsFor(w.loader, Pic(0)), 1u);
}

TEST(OffThreadOpen, MetafilesAndThePictureLoadersFallbackAreDecodedOnTheWorkerToo) {
    OffThreadWorld w(0);
    const std::string emf = "C:\\p\\m.emf", png = "C:\\p\\only-loader.png";
    w.fs.addFile(emf, hostile::Emf(1000, 1000));
    w.fs.addFile(png, kPng);
    w.loader.acceptPictureLoader(emf);
    w.loader.acceptPictureLoader(png);  // GDI+ reads nothing of it: the fallback does
    for (const std::string& path : {emf, png, emf}) {
        ASSERT_TRUE(w.browsing().ShellOpenImage({.path = path}));
        w.settle();  // the open, then its neighbour's cache step
        w.settle();
        EXPECT_TRUE(w.st.ImageShown) << path;
        EXPECT_EQ(w.st.CurrentFile, path);
    }
    EXPECT_EQ(w.loader.pictureLoaderCalls, (std::vector<std::string>{emf, png}))
        << "each file read once: the third open comes from the cache";
}

TEST(OffThreadOpen, AFileRewrittenWhileItsOpenWaitsIsDecodedAgainOffTheUserInterfaceThread) {
    OffThreadWorld w(2);
    w.gate.hold(Pic(0));
    ASSERT_TRUE(w.browsing().ShellOpenImage({.path = Pic(0)}));
    w.gate.waitArrived(Pic(0));
    w.fs.addFile(Pic(0), kPng + "rewritten");
    const PicturePtr now = test::MakePicture(99, 10);
    w.loader.acceptGdiPlus(Pic(0), now);
    w.gate.release(Pic(0));
    w.settle();
    w.settle();
    EXPECT_EQ(w.st.CurrentPicture, now);
    EXPECT_EQ(w.view.stretched, now);
    EXPECT_EQ(CallsFor(w.loader, Pic(0)), 2u);
}

TEST(OffThreadOpen, AFileRefusedBeforeAnyDecodeFailsAtOnceAndANewerOpenSupersedesAWait) {
    OffThreadWorld w(3);
    const std::string huge = "C:\\p\\huge.bmp";
    w.fs.addFile(huge, hostile::Bmp(100000, 100000));
    w.loader.memory = 512ull << 20;
    EXPECT_FALSE(w.browsing().ShellOpenImage({.path = huge}));
    EXPECT_FALSE(w.browsing().Waiting());
    EXPECT_EQ(w.view.panels[5], "文件无效");

    w.gate.hold(Pic(0));
    ASSERT_TRUE(w.browsing().ShellOpenImage({.path = Pic(0)}));
    w.gate.waitArrived(Pic(0));
    std::thread releaser([&] { w.gate.release(Pic(0)); });
    ASSERT_TRUE(w.browsing().ShellOpenImage({.path = Pic(2)}));
    releaser.join();
    w.settle();
    w.settle();
    EXPECT_EQ(w.st.CurrentFile, Pic(2));
    EXPECT_TRUE(w.st.ImageShown);
    EXPECT_EQ(w.view.stretched, w.st.CurrentPicture);
}

}  // namespace
}  // namespace lumvex
