/*
 * Tests the viewer's file commands against a whole in-memory viewer. They cover putting the shown
 * file on the clipboard as a drop list, copying or moving it into a chosen folder, deleting it,
 * and handing it to the shell. Each test builds a World showing C:\pics\a.jpg, runs one Command
 * through the app, then reads the fakes: files in fs, calls in fileOps, questions asked and
 * messages shown. Whether a file command succeeds, is declined or fails, the view must stay as it
 * was, and expectViewUnchanged checks that.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/app/command.h"
#include "core/commands/file_drop.h"
#include "core/commands/file_transfer.h"
#include "fakes/viewer_world.h"

namespace lumvex {
namespace {

using test::FakeQuestions;

const std::string kFile = "C:\\pics\\a.jpg";

// A viewer showing C:\pics\a.jpg, second of a two-entry list.
struct World : test::ViewerWorld {
    // a.jpg is entry 1 and holds the shown picture, while b.jpg at entry 0 has none cached. D:\out
    // exists empty as the target folder for copy and move.
    World() {
        fs.addFile(kFile, "JPEG-BYTES");
        fs.addFile("C:\\pics\\b.jpg", "B");
        fs.addDir("D:\\out");
        st.CurrentFile = kFile;
        st.ListFolder = "C:\\pics";
        st.ImageList = {{"C:\\pics\\b.jpg", nullptr}, {kFile, picture}};
        st.CurrentIndex = 1;
        st.CurrentPicture = picture;
        st.ImageShown = true;
    }
    // What the view shows is what it showed before the command.
    void expectViewUnchanged() const {
        EXPECT_EQ(st.CurrentFile, kFile);
        EXPECT_EQ(st.CurrentIndex, 1);
        ASSERT_EQ(st.ImageList.size(), 2u);
        EXPECT_EQ(st.ImageList[1].Path, kFile);
        // The cached picture object itself must survive, not merely some picture for the same
        // path.
        EXPECT_EQ(st.ImageList[1].CachedPicture, picture);
        EXPECT_EQ(st.CurrentPicture, picture);
        EXPECT_TRUE(st.ImageShown);
    }
    PicturePtr picture = test::MakePicture();
};

// Builds bytes from int literals, so an expected block can mix numbers and characters.
std::vector<uint8_t> Bytes(std::initializer_list<int> v) { return std::vector<uint8_t>(v.begin(), v.end()); }

TEST(FileDropBlock, HeaderWideNamesAndDoubleTerminator) {
    // After the 20 header bytes, "C:\a" follows as two-byte little-endian units, then its own
    // two-byte NUL, then two more NUL bytes that end the list.
    const std::vector<uint8_t> expected = Bytes({20, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,  1, 0, 0, 0,
                                                 'C', 0, ':', 0, '\\', 0, 'a', 0, 0, 0, 0, 0});
    EXPECT_EQ(BuildFileDropBlock({"C:\\a"}), expected);
    // Two names one after the other, the list ended by one more NUL.
    const std::vector<uint8_t> two = BuildFileDropBlock({"x", "y"});
    // Past the header, "x" and "y" each take two bytes plus a two-byte terminator, and a final NUL
    // pair closes the list: ten bytes in all.
    EXPECT_EQ(std::vector<uint8_t>(two.begin() + 20, two.end()), Bytes({'x', 0, 0, 0, 'y', 0, 0, 0, 0, 0}));
}

TEST(FileDropBlock, NamesInAnyScriptAreUtf16) {
    // 图 is one UTF-16 unit; 😀 (U+1F600) is a surrogate pair.
    const std::vector<uint8_t> b = BuildFileDropBlock({"图😀"});
    // Each unit is stored low byte first: U+56FE becomes FE 56, and the pair D83D DE00 becomes 3D
    // D8 00 DE, followed by the two terminating NUL pairs.
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 20, b.end()),
              Bytes({0xFE, 0x56, 0x3D, 0xD8, 0x00, 0xDE, 0, 0, 0, 0}));
}

TEST(FileCommands, CopyFilePutsTheShownFileOnTheClipboardAsADropList) {
    World w;
    w.app.Run(Command::CopyFile);
    EXPECT_EQ(w.clipboard.format, test::FakeClipboard::Format::FileDrop);
    EXPECT_EQ(w.clipboard.bytes, BuildFileDropBlock({kFile}));
    w.expectViewUnchanged();

    World none;
    // With no current file, the command stops before the clipboard is touched.
    none.st.CurrentFile.clear();
    none.app.Run(Command::CopyFile);
    EXPECT_EQ(none.clipboard.puts, 0) << "no file, nothing to copy";

    World gone;
    // The shown file is gone from disk, so the copy fails with its message and puts stays 0.
    gone.fs.removeFile(kFile);
    gone.app.Run(Command::CopyFile);
    EXPECT_EQ(gone.view.messages, std::vector<std::string>{"复制失败"});
    EXPECT_EQ(gone.clipboard.puts, 0) << "what the clipboard held stays";
    gone.expectViewUnchanged();
}

TEST(FileCommands, TargetIsTheFolderAndTheFileNameWithOneSeparator) {
    EXPECT_EQ(TargetPathIn("D:\\out", kFile), "D:\\out\\a.jpg");
    // A folder already ending in a backslash gets no second one, and a UNC share is joined like
    // any folder.
    EXPECT_EQ(TargetPathIn("D:\\", kFile), "D:\\a.jpg");
    EXPECT_EQ(TargetPathIn("\\\\server\\share", kFile), "\\\\server\\share\\a.jpg");
}

TEST(FileCommands, CancelledFolderBrowserDoesNothing) {
    for (Command c : {Command::CopyTo, Command::MoveTo}) {
        World w;
        // An empty answer is what a cancelled browser returns. The dialog is still shown once,
        // with its title, and nothing follows it.
        w.view.folderAnswer = "";
        w.app.Run(c);
        EXPECT_EQ(w.view.dialogTitles, std::vector<std::string>{"选择目标文件夹"});
        EXPECT_TRUE(w.fileOps.calls.empty());
        EXPECT_TRUE(w.questions.asked.empty());
        EXPECT_TRUE(w.view.messages.empty());
    }
}

TEST(FileCommands, CopyAndMoveIntoAnotherFolder) {
    World copy;
    copy.view.folderAnswer = "D:\\out";
    copy.app.Run(Command::CopyTo);
    EXPECT_EQ(copy.fs.bytesOf("D:\\out\\a.jpg"), "JPEG-BYTES");
    EXPECT_EQ(copy.fs.bytesOf(kFile), "JPEG-BYTES");
    EXPECT_TRUE(copy.questions.asked.empty()) << "no target there: no question";
    EXPECT_TRUE(copy.view.messages.empty());
    copy.expectViewUnchanged();

    World move;
    move.view.folderAnswer = "D:\\out";
    move.app.Run(Command::MoveTo);
    EXPECT_EQ(move.fs.bytesOf("D:\\out\\a.jpg"), "JPEG-BYTES");
    // The source is gone after the move, yet the view still lists and shows the old path.
    EXPECT_FALSE(move.fs.isFile(kFile));
    EXPECT_TRUE(move.view.messages.empty());
    move.expectViewUnchanged();  // the old path stays shown and listed
}

TEST(FileCommands, AnExistingTargetIsReplacedOnlyAfterYes) {
    struct Case {
        Command command;
        Answer answer;
        std::string targetAfter;
        bool sourceAfter;
    };
    const Case cases[] = {
        {Command::CopyTo, Answer::No, "OLD", true},
        {Command::CopyTo, Answer::Yes, "JPEG-BYTES", true},
        {Command::MoveTo, Answer::No, "OLD", true},
        {Command::MoveTo, Answer::Yes, "JPEG-BYTES", false},
    };
    for (const Case& c : cases) {
        World w;
        // The existing target differs from a.jpg only in case, and the file system folds names, so
        // it is the same target and the question must come.
        w.fs.addFile("D:\\out\\A.JPG", "OLD");
        w.view.folderAnswer = "D:\\out";
        w.questions.answer = c.answer;
        w.app.Run(c.command);
        ASSERT_EQ(w.questions.asked.size(), 1u);
        EXPECT_EQ(w.questions.asked[0].text, "目标文件已存在，是否替换？");
        EXPECT_EQ(w.questions.asked[0].icon, MessageIcon::Warning);
        EXPECT_EQ(w.questions.asked[0].defaultAnswer, Answer::No) << "Enter must not replace";
        EXPECT_EQ(w.fs.bytesOf("D:\\out\\a.jpg"), c.targetAfter);
        EXPECT_EQ(w.fs.isFile(kFile), c.sourceAfter);
        // A No answer must stop before any file operation, so the fake records no calls.
        if (c.answer == Answer::No) {
            EXPECT_TRUE(w.fileOps.calls.empty());
        }
        EXPECT_TRUE(w.view.messages.empty());
        w.expectViewUnchanged();
    }
}

TEST(FileCommands, CopyOrMoveOntoTheFileItselfDoesNothing) {
    // The file's own folder in another spelling, and a folder holding a hard link to it.
    for (Command c : {Command::CopyTo, Command::MoveTo}) {
        World same;
        // The file's own folder spelled in another case and with a trailing backslash must still
        // count as the source's folder, even with Yes preset.
        same.view.folderAnswer = "c:\\PICS\\";
        same.questions.answer = Answer::Yes;
        same.app.Run(c);
        EXPECT_TRUE(same.questions.asked.empty());
        EXPECT_TRUE(same.fileOps.calls.empty());
        EXPECT_TRUE(same.view.messages.empty());
        EXPECT_EQ(same.fs.bytesOf(kFile), "JPEG-BYTES");

        World link;
        // After hardLink, the target is the same file under another name, so neither command may
        // touch it, even with Yes preset.
        link.fileOps.hardLink(kFile, "D:\\out\\a.jpg");
        link.view.folderAnswer = "D:\\out";
        link.questions.answer = Answer::Yes;
        link.app.Run(c);
        EXPECT_TRUE(link.fileOps.calls.empty());
        EXPECT_TRUE(link.fs.isFile(kFile));
        EXPECT_TRUE(link.fs.isFile("D:\\out\\a.jpg"));
    }
}

TEST(FileCommands, FilesThatCannotBeToldApartAreCopiedButNeverMovedAway) {
    // A file system whose ids are all 0 must not make two files look like one; where
    // nothing tells them apart, a copy (which replaces only with a complete copy) goes
    // ahead and a move stops without touching either file.
    enum class Outcome { Replaced, Untouched, MoveRefused };
    struct Case {
        const char* why;
        Command command;
        std::string folder;  // where the target is looked for
        std::function<void(World&)> arrange;
        Outcome outcome;
    };
    // zeroIds still leaves final paths to compare; nothingTells takes those away as well.
    const auto zeroIds = [](World& w) { w.fileOps.zeroIds = true; };
    const auto nothingTells = [](World& w) { w.fileOps.zeroIds = w.fileOps.noFinalPaths = true; };
    const auto targetUnopenable = [](World& w) { w.fileOps.unidentifiable.insert("d:\\out\\a.jpg"); };
    const Case cases[] = {
        {"ids 0, final paths differ", Command::CopyTo, "D:\\out", zeroIds, Outcome::Replaced},
        {"ids 0, final paths differ", Command::MoveTo, "D:\\out", zeroIds, Outcome::Replaced},
        {"ids 0, the same final path", Command::CopyTo, "c:\\PICS", zeroIds, Outcome::Untouched},
        {"ids 0, the same final path", Command::MoveTo, "c:\\PICS", zeroIds, Outcome::Untouched},
        {"nothing tells", Command::CopyTo, "D:\\out", nothingTells, Outcome::Replaced},
        {"nothing tells", Command::MoveTo, "D:\\out", nothingTells, Outcome::MoveRefused},
        {"the target cannot be opened", Command::CopyTo, "D:\\out", targetUnopenable, Outcome::Replaced},
        {"the target cannot be opened", Command::MoveTo, "D:\\out", targetUnopenable, Outcome::MoveRefused},
    };
    // Each case starts from a fresh World with an existing OLD target and Yes preset, so only what
    // the arranged fakes can tell about the two files differs.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.why) + (c.command == Command::MoveTo ? ", move" : ", copy"));
        World w;
        w.fs.addFile("D:\\out\\a.jpg", "OLD");
        w.view.folderAnswer = c.folder;
        w.questions.answer = Answer::Yes;
        c.arrange(w);
        w.app.Run(c.command);
        switch (c.outcome) {
            case Outcome::Replaced:
                EXPECT_EQ(w.questions.asked.size(), 1u);
                EXPECT_EQ(w.fs.bytesOf("D:\\out\\a.jpg"), "JPEG-BYTES");
                // A replaced copy keeps the source, and a replaced move removes it.
                EXPECT_EQ(w.fs.isFile(kFile), c.command == Command::CopyTo);
                EXPECT_TRUE(w.view.messages.empty());
                break;
            case Outcome::Untouched:
                EXPECT_TRUE(w.questions.asked.empty());
                EXPECT_TRUE(w.fileOps.calls.empty());
                EXPECT_EQ(w.fs.bytesOf(kFile), "JPEG-BYTES");
                EXPECT_TRUE(w.view.messages.empty()) << "silently, as for a file known to be the same";
                break;
            case Outcome::MoveRefused:
                EXPECT_TRUE(w.questions.asked.empty()) << "no question before a move that cannot be done";
                EXPECT_TRUE(w.fileOps.calls.empty());
                EXPECT_EQ(w.fs.bytesOf(kFile), "JPEG-BYTES");
                // A refused move leaves both files with their first bytes.
                EXPECT_EQ(w.fs.bytesOf("D:\\out\\a.jpg"), "OLD");
                EXPECT_EQ(w.view.messages, std::vector<std::string>{"移动失败"});
                break;
        }
        w.expectViewUnchanged();
    }
}

TEST(FileCommands, FailedCopyOrMoveIsReported) {
    struct Case {
        Command command;
        const char* message;
    };
    for (const Case& c : {Case{Command::CopyTo, "复制失败"}, Case{Command::MoveTo, "移动失败"}}) {
        World w;
        w.view.folderAnswer = "D:\\out";
        // Both failure flags are set, so one arrangement serves copy and move alike.
        w.fileOps.failCopy = w.fileOps.failMove = true;
        w.app.Run(c.command);
        EXPECT_EQ(w.view.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(w.view.messageIcons, std::vector<MessageIcon>{MessageIcon::Information});
        EXPECT_EQ(w.fs.bytesOf(kFile), "JPEG-BYTES");
        w.expectViewUnchanged();
    }
    // A read-only target the user agreed to replace: the system refuses, the user is told.
    World ro;
    ro.fs.addFile("D:\\out\\a.jpg", "OLD");
    // Yes is answered, yet the read-only target makes the copy fail, and OLD stays in place.
    ro.fileOps.markReadOnly("D:\\out\\a.jpg");
    ro.view.folderAnswer = "D:\\out";
    ro.questions.answer = Answer::Yes;
    ro.app.Run(Command::CopyTo);
    EXPECT_EQ(ro.view.messages, std::vector<std::string>{"复制失败"});
    EXPECT_EQ(ro.fs.bytesOf("D:\\out\\a.jpg"), "OLD");
}

TEST(FileCommands, DeleteAsksWithNoAsTheDefault) {
    World no;
    // No answer is preset here, and the checks expect the file to survive.
    no.app.Run(Command::Delete);
    ASSERT_EQ(no.questions.asked.size(), 1u);
    EXPECT_EQ(no.questions.asked[0].text, "确认文件删除?");
    EXPECT_EQ(no.questions.asked[0].icon, MessageIcon::Warning);
    EXPECT_EQ(no.questions.asked[0].defaultAnswer, Answer::No) << "Del then Enter never deletes";
    EXPECT_TRUE(no.fs.isFile(kFile));
    EXPECT_TRUE(no.fileOps.calls.empty());

    World yes;
    yes.questions.answer = Answer::Yes;
    yes.app.Run(Command::Delete);
    // Only the shown file goes; its neighbour in the folder stays.
    EXPECT_FALSE(yes.fs.isFile(kFile));
    EXPECT_TRUE(yes.fs.isFile("C:\\pics\\b.jpg"));
    EXPECT_TRUE(yes.view.messages.empty());
    yes.expectViewUnchanged();  // the deleted picture stays on screen and in the list
}

TEST(FileCommands, DeleteOfAReadOnlyFile) {
    World w;
    w.fileOps.markReadOnly(kFile);
    w.questions.answer = Answer::Yes;
    w.app.Run(Command::Delete);
    EXPECT_FALSE(w.fs.isFile(kFile));
    // The read-only attribute is cleared first, then the delete runs, and nothing else is called.
    EXPECT_EQ(w.fileOps.calls, (std::vector<std::string>{"clear read-only " + kFile, "delete " + kFile}));
    EXPECT_TRUE(w.view.messages.empty());
}

TEST(FileCommands, FailedDeleteIsReportedAndPutsReadOnlyBack) {
    World ro;
    ro.fileOps.markReadOnly(kFile);
    ro.fileOps.failDelete = true;  // held open by another program, say
    ro.questions.answer = Answer::Yes;
    ro.app.Run(Command::Delete);
    EXPECT_TRUE(ro.fs.isFile(kFile));
    EXPECT_EQ(ro.fileOps.isReadOnly(kFile), std::optional<bool>(true));
    // After the failed delete, the attribute is set again as the last call, so the file ends as it
    // began.
    EXPECT_EQ(ro.fileOps.calls.back(), "set read-only " + kFile);
    EXPECT_EQ(ro.view.messages, std::vector<std::string>{"删除失败"});
    EXPECT_EQ(ro.view.messageIcons, std::vector<MessageIcon>{MessageIcon::Information});

    World plain;
    plain.fileOps.failDelete = true;
    plain.questions.answer = Answer::Yes;
    plain.app.Run(Command::Delete);
    // A file that was not read-only gets only the delete attempt.
    EXPECT_EQ(plain.fileOps.calls, std::vector<std::string>{"delete " + kFile}) << "no attribute touched";
    EXPECT_EQ(plain.fileOps.isReadOnly(kFile), std::optional<bool>(false));
    EXPECT_EQ(plain.view.messages, std::vector<std::string>{"删除失败"});

    World gone;  // deleted behind the viewer's back
    // The file under the shown path is removed first, so the delete fails even after Yes.
    gone.fs.removeFile(kFile);
    gone.questions.answer = Answer::Yes;
    gone.app.Run(Command::Delete);
    EXPECT_EQ(gone.view.messages, std::vector<std::string>{"删除失败"});
}

TEST(FileCommands, EditOpensTheRegisteredEditorOrSaysItCannot) {
    World w;
    w.app.Run(Command::EditExternal);
    EXPECT_EQ(w.shellVerbs.edited, std::vector<std::string>{kFile});
    EXPECT_TRUE(w.view.messages.empty());

    World none;
    // With no editor registered for the file, the command reports it with an information icon and
    // the view stays as it was.
    none.shellVerbs.editorRegistered = false;
    none.app.Run(Command::EditExternal);
    EXPECT_EQ(none.view.messages, std::vector<std::string>{"无法启动编辑程序"});
    EXPECT_EQ(none.view.messageIcons, std::vector<MessageIcon>{MessageIcon::Information});
    none.expectViewUnchanged();
}

TEST(FileCommands, ShowInFolderHandsOverThePathWhole) {
    World w;
    // The folder and file names both hold commas, and the path must reach the shell as one whole
    // string.
    w.st.CurrentFile = "C:\\a,b\\c, d.jpg";
    w.app.Run(Command::ShowInFolder);
    EXPECT_EQ(w.shellVerbs.shown, std::vector<std::string>{"C:\\a,b\\c, d.jpg"});

    World none;
    // With no current file, all four commands return before any shell call, question or folder
    // dialog.
    none.st.CurrentFile.clear();
    none.app.Run(Command::ShowInFolder);
    none.app.Run(Command::EditExternal);
    none.app.Run(Command::Delete);
    none.app.Run(Command::CopyTo);
    EXPECT_TRUE(none.shellVerbs.shown.empty());
    EXPECT_TRUE(none.shellVerbs.edited.empty());
    EXPECT_TRUE(none.questions.asked.empty());
    EXPECT_TRUE(none.view.dialogTitles.empty());
}

}  // namespace
}  // namespace lumvex
