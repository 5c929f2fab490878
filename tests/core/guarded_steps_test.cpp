// Sequences that must go on when one of their steps fails: the failed step leaves its line
// in the debug log, and the steps after it still run.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "core/app/viewer_app.h"
#include "core/texts.h"
#include "fakes/viewer_world.h"

namespace lumvex {
namespace {

// The same path is registered as a file and accepted by the loader in addPicture, and the
// auto-size and open cases open it by this name.
const std::string kPicture = "C:\\pics\\a.png";
// The leaving case expects the window back at exactly this rectangle, and the entering case
// expects a wider one.
const PixelRect kPlaced{100, 100, 640, 480};  // the window before full screen

struct World : test::ViewerWorld {
    void start(const std::string& commandLine = "") {
        // The client area is set before Initialize so that start-up and Load run against this
        // size.
        view.client = {784, 491};
        app.Initialize({15, 15});
        app.Load(commandLine);
    }
    void addPicture() {
        // The bytes only need to begin with the PNG signature; the picture itself comes from the
        // loader's acceptGdiPlus below.
        fs.addFile(kPicture, "\x89PNG\r\n\x1a\n0000000000000000");
        loader.acceptGdiPlus(kPicture, test::MakePicture(400, 300));
    }
    // The match is on whole lines, so each case's expected line must equal the logged one in full.
    bool logged(const std::string& line) const {
        for (const std::string& l : debugLog.lines())
            if (l == line) return true;
        return false;
    }
};

struct Case {
    const char* sequence;
    std::function<void(World&)> run;   // makes one window call fail and runs the sequence
    std::string line;                  // what the debug log must hold afterwards
    // Checking a later step's effect shows that the sequence went on after the failure, not just
    // that it logged.
    std::function<void(World&)> wentOn;  // the effect of a step after the failed one
};

TEST(GuardedSteps, AFailedStepLeavesItsLineAndTheSequenceGoesOn) {
    const Case cases[] = {
        {"start-up",
         [](World& w) {
             // The failure is set before start, so the very first dropped-files call during
             // start-up is refused.
             w.view.failing = {"acceptDroppedFiles"};
             w.start();
         },
         "start-up: accept dropped files failed: acceptDroppedFiles refused",
         [](World& w) {
             EXPECT_TRUE(w.view.hookInstalled);
             EXPECT_TRUE(w.view.shown);
         }},
        {"shutdown",
         [](World& w) {
             w.start();
             // Writes made during start-up are dropped, so the ZoomType check below sees only what
             // QueryUnload saved.
             w.ini.writes.clear();
             // As the expected line shows, removing the hook goes through the fake call named
             // installMessageHook.
             w.view.failing = {"installMessageHook"};
             w.app.QueryUnload();
         },
         "shutdown: remove message hook failed: installMessageHook refused",
         [](World& w) {
             const bool saved = std::any_of(w.ini.writes.begin(), w.ini.writes.end(),
                                            [](const auto& x) { return x.key == "ZoomType"; });
             EXPECT_TRUE(saved) << "the settings are still written";
         }},
        {"entering full screen",
         [](World& w) {
             w.start();
             // The placement is set before entering, so leaving has a known rectangle to restore.
             w.view.rect = kPlaced;
             w.view.failing = {"setFrameless"};
             w.app.Run(Command::FullScreen);
         },
         "enter full screen: remove frame failed: setFrameless refused",
         [](World& w) {
             EXPECT_GT(w.view.rect.width, kPlaced.width) << "the window still covers the screen";
             EXPECT_TRUE(w.view.topMost);
         }},
        {"leaving full screen",
         [](World& w) {
             w.start();
             w.view.rect = kPlaced;
             w.app.Run(Command::FullScreen);
             // The failure is armed only after the first FullScreen, so entering succeeds and only
             // the leaving step fails.
             w.view.failing = {"setFrameless"};
             w.app.Run(Command::FullScreen);
         },
         "leave full screen: restore frame failed: setFrameless refused",
         [](World& w) {
             EXPECT_EQ(w.view.rect, kPlaced);
             EXPECT_FALSE(w.view.topMost);
         }},
        {"auto-size",
         [](World& w) {
             w.start();
             w.addPicture();
             // A picture must be open for auto-size to have anything to fit the window to.
             ASSERT_TRUE(w.browsing().ShellOpenImage({.path = kPicture}));
             w.view.failing = {"moveWindow"};
             w.app.OnToolbarClick(10, {7, 9});
         },
         "auto-size: fit window failed: moveWindow refused",
         [](World& w) {
             ASSERT_EQ(w.view.cursorReturns.size(), 1u) << "the cursor still goes back to its button";
             EXPECT_EQ(w.view.cursorReturns[0].first, 10);
         }},
        {"clearing the recent lists",
         [](World& w) {
             w.start();
             w.ini.set(w.app.settings().IniPath, "Recent", "File1", "C:\\old.png");
             // OK is pressed with listRecent turned off, which makes the options command clear
             // both recent lists.
             w.optionsDialog.okTries = {[](OptionsValues& v) { v.listRecent = false; }};
             w.view.failing = {"setRecentMenu"};
             w.app.Run(Command::Options);
         },
         "clear recent files: menu failed: setRecentMenu refused",
         [](World& w) {
             // Files and folders are cleared as separate guarded steps, so the files menu failing
             // still leaves the folders line logged.
             EXPECT_TRUE(w.logged("clear recent folders: menu failed: setRecentMenu refused"));
             EXPECT_EQ(w.ini.read(w.app.settings().IniPath, "Recent", "File1"), "") << "the file keeps no path";
         }},
        {"the open's failure display",
         [](World& w) {
             w.start();
             w.view.failing = {"setMenuEnabled"};
             // Dropping a file that was never added makes the open fail and go to the failure
             // display, whose menu call is the one refused.
             w.app.OnDropFiles("C:\\pics\\missing.png");
         },
         "open failure: SetMainMenuEnabled failed: setMenuEnabled refused",
         [](World& w) { EXPECT_EQ(w.view.panels[5], text::kFileInvalid); }},
        {"the open",
         [](World& w) {
             w.start();
             w.addPicture();
             w.view.failing = {"showFileIcon"};
             w.app.OnDropFiles(kPicture);
         },
         "open failed: showFileIcon refused",
         [](World& w) {
             EXPECT_FALSE(w.st.ImageShown) << "ends in the failure display";
             EXPECT_EQ(w.view.panels[5], text::kFileInvalid);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sequence);
        World w;
        c.run(w);
        // On a mismatch, the message shows the first line that was logged, or says that nothing
        // was.
        EXPECT_TRUE(w.logged(c.line)) << (w.debugLog.lines().empty() ? "nothing logged" : w.debugLog.lines()[0]);
        c.wentOn(w);
    }
}

TEST(GuardedSteps, ASequenceWithoutFailuresLogsNothing) {
    World w;
    w.addPicture();
    // The picture is passed on the command line, so Load opens it during start-up.
    w.start(kPicture);
    w.app.Run(Command::FullScreen);
    w.app.Run(Command::FullScreen);
    w.app.QueryUnload();
    // After QueryUnload the image list must be empty.
    EXPECT_TRUE(w.st.ImageList.empty());
    EXPECT_TRUE(w.debugLog.lines().empty());
}

}  // namespace
}  // namespace lumvex
