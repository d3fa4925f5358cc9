// The update program as the client starts it: a process of its own in a
// program folder, answering a window of the test's process.
#include "cross_process_window.h"
#include "process.h"
#include "paths.h"
#include "profile.h"
#include "scoped_runtime_folder.h"
#include "scratch_program_folder.h"
#include "temp_folder.h"
#include "test_signer.h"
#include "update_site.h"
#include "window_handles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

namespace {

using AnswerList = std::vector<std::pair<UINT, LPARAM>>;

// Each test starts the built program from a scratch folder and then looks at three things: the
// answers that reached the caller's window, the files in the folder and the requests the site
// counted.
class UpdateProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy_file(UPDATE_PROGRAM, dir.file("update"));
        dir.write("Update.ini", "[UpdateSrv]\nFtpAddr=127.0.0.1\nPort=" + std::to_string(site.port()) + "\n");
    }
    // The program folder's settings as shipped (the publisher key among
    // them), pointed at the fake update server, with the client at 3.1.0.1.
    void ShippedSettings()
    {
        // Overwriting matters to the tests that call this once per round: it brings back a
        // Publisher.ini that was deleted and undoes settings an earlier update installed.
        for (const char* name : {"Update.ini", "Publisher.ini", "Server.ini"})
            std::filesystem::copy_file(std::string(OSTREL_PROGRAMDATA_DIR "/") + name, dir.file(name),
                                       std::filesystem::copy_options::overwrite_existing);
        const CString ini = dir.wideFile("Update.ini");
        WritePrivateProfileStringW(u"UpdateSrv", u"FtpAddr", u"127.0.0.1", ini);
        WritePrivateProfileStringW(u"UpdateSrv", u"Port", CString(Utf8ToWide(std::to_string(site.port()))), ini);
        WritePrivateProfileStringW(u"UpdateSrv", u"Version", u"50397185", ini);
    }

    // The program is a path below the scratch folder, so a test can start a copy in a subfolder. A
    // failed start is reported with EXPECT because ASSERT cannot be used where a value is
    // returned.
    DWORD Start(const std::string& parameters, const std::string& program = "update")
    {
        std::vector<CString> args;
        for (const CString& a : SplitCommandLine(CString(Utf8ToWide(parameters))))
            args.push_back(a);
        DWORD pid = 0;
        EXPECT_TRUE(StartProgram(dir.wideFile(program), args, &pid));
        return pid;
    }
    // Runs it to its end; false when it did not end in time.
    bool Run(const std::string& parameters)
    {
        // Starts as a failure, so the check below needs a real exit code of 0 to pass.
        DWORD code = 1;
        bool ended = WaitForProcessExit(Start(parameters), 60000, &code);
        EXPECT_EQ(code, 0u);
        return ended;
    }
    // A hidden client update answering the test's window; the answer.
    LPARAM UpdateClient()
    {
        {
            // Earlier answers are dropped so that the count below covers this run alone. The lock
            // is released before the program starts, because the window's handler needs it to
            // record the answer.
            std::lock_guard<std::mutex> g(lock);
            answers.clear();
        }
        // Without a type the parser gives 0, which is the client update.
        EXPECT_TRUE(Run("hide hwnd=" + std::to_string(WindowHandleNumber(caller)) + " message=1727"));
        AnswerList got = Answers();
        // -1 stands apart from the answers 0 and 1. It covers no answer, more than one answer and
        // an answer under another message.
        return got.size() == 1 && got[0].first == 1727 ? got[0].second : -1;
    }
    std::vector<std::pair<UINT, LPARAM>> Answers()
    {
        // Hands out a copy made under the lock, so tests can compare it while the handler stays
        // free to add more.
        std::lock_guard<std::mutex> g(lock);
        return answers;
    }
    std::string Hidden(int type, UINT message)
    {
        return "hide type=" + std::to_string(type) + " hwnd=" + std::to_string(WindowHandleNumber(caller)) +
               " message=" + std::to_string(message);
    }

    ScopedRuntimeFolder runtime; // first: what follows registers there
    ScratchProgramFolder dir{TempFolder::Place::InMemory};
    fake::UpdateSite site;
    HWND caller = AllocateWindowHandle();
    // The lock and the list come before callerWindow, whose handler uses both, so they are still
    // there when that window is destroyed.
    std::mutex lock;
    std::vector<std::pair<UINT, LPARAM>> answers;
    CCrossProcessWindow callerWindow{caller, u"CZWPeldraFrame", [this](UINT m, WPARAM, LPARAM l) -> LRESULT {
                                         std::lock_guard<std::mutex> g(lock);
                                         answers.emplace_back(m, l);
                                         return 0;
                                     }};
};

} // namespace

TEST_F(UpdateProgramTest, AHiddenStageUpdateInstallsOnceAndASecondRunOnlyConfirms)
{
    CreateDirectoryTree(dir.wideFile("Item"));
    // keep.png already has the bytes the manifest offers, while gift.png differs and sub/star.png
    // does not exist yet. One run so meets an unchanged, a changed and a new file.
    dir.write("Item/keep.png", "kept");
    dir.write("Item/gift.png", "old gift");
    site.Publish("/stage/update.xml",
                 {{5, "", "", {{"/gift.png", "new gift"}, {"/sub/star.png", "star"}, {"/keep.png", "kept"}}}},
                 "/stage");
    ASSERT_TRUE(Run(Hidden(1, 1725)));
    EXPECT_EQ(Answers(), (AnswerList{{1725, 1}}));
    EXPECT_EQ(dir.read("Item/gift.png"), "new gift");
    EXPECT_EQ(dir.read("Item/sub/star.png"), "star");
    EXPECT_EQ(dir.read("Item/keep.png"), "kept");
    EXPECT_FALSE(DirectoryExists(dir.wideFile("Item/$Temp$")));
    EXPECT_FALSE(FileExists(dir.wideFile("Item/update.xml")));

    // The file's time is compared as well as its bytes, since writing the same content again would
    // go unnoticed otherwise.
    auto before = std::filesystem::last_write_time(dir.file("Item/gift.png"));
    ASSERT_TRUE(Run(Hidden(1, 1725)));
    // Nothing clears the list between the two runs, so it holds one answer from each.
    EXPECT_EQ(Answers(), (AnswerList{{1725, 1}, {1725, 1}}));
    EXPECT_EQ(std::filesystem::last_write_time(dir.file("Item/gift.png")), before);
    // Still 1 after two runs: the second did not fetch the file again.
    EXPECT_EQ(site.Requests("/stage/gift.png"), 1);
    EXPECT_FALSE(DirectoryExists(dir.wideFile("Item/$Temp$")));
}

TEST_F(UpdateProgramTest, AFailedDownloadLeavesTheFolderUntouchedAndAnswersFailure)
{
    CreateDirectoryTree(dir.wideFile("Game"));
    dir.write("Game/a.swf", "old a");
    site.Publish("/game/update.xml", {{5, "", "", {{"/a.swf", "new a"}, {"/b.swf", "new b"}}}}, "/game");
    // Only the second file is refused. a.swf could be fetched, yet it must not be installed
    // without b.swf.
    site.Refuse("/game/b.swf", -1);
    ASSERT_TRUE(Run(Hidden(2, 1726)));
    EXPECT_EQ(Answers(), (AnswerList{{1726, 0}}));
    // The program tries a refused file five times before it gives up; a hidden run then answers 0
    // without asking anyone.
    EXPECT_EQ(site.Requests("/game/b.swf"), 5);
    EXPECT_EQ(dir.read("Game/a.swf"), "old a");
    EXPECT_FALSE(FileExists(dir.wideFile("Game/b.swf")));
    EXPECT_FALSE(DirectoryExists(dir.wideFile("Game/$Temp$")));
}

TEST_F(UpdateProgramTest, AHiddenClientUpdateRecordsItsBuilder)
{
    // Update.ini has a single section, so lines added at its end belong to [UpdateSrv].
    dir.write("Update.ini", dir.read("Update.ini") + "Version=50397185\nAppName=Lanmoor.exe\n");
    std::filesystem::copy_file(OSTREL_PROGRAMDATA_DIR "/Publisher.ini", dir.file("Publisher.ini"));
    // The literal is split because a hex escape takes every hex digit that follows: "\x7fELF"
    // would read the E as part of the number.
    fake::ManifestFile program{"/Lanmoor", "\x7f" "ELF new client"};
    site.Publish("/3.1.0.1/update.xml", {{7, "/3.1.0.2", "", {program}}});
    ASSERT_TRUE(Run("HIDE BuilderId=81 hwnd=" + std::to_string(WindowHandleNumber(caller)) + " message=1727"));
    EXPECT_EQ(Answers(), (AnswerList{{1727, 1}}));
    EXPECT_EQ(dir.read("Lanmoor"), "\x7f" "ELF new client");
    EXPECT_NE(dir.read("Update.ini").find("BuilderID=81"), std::string::npos);
    // The client learns that it was replaced and that the notes are due.
    EXPECT_NE(dir.read("Update.ini").find("ShowUpdateContents=1"), std::string::npos);
    // There was no Lanmoor in the folder before, so the update itself must have made the new file
    // executable. access() returns 0 when it is.
    EXPECT_EQ(::access(dir.file("Lanmoor").c_str(), X_OK), 0);

    // Nothing replaced: no notes.
    WritePrivateProfileStringW(u"UpdateSrv", u"ShowUpdateContents", nullptr, dir.wideFile("Update.ini"));
    // The same manifest again, with the client already in place. The entry was removed just
    // before, so finding it afterwards could only mean that this run wrote it.
    ASSERT_TRUE(Run("HIDE BuilderId=81 hwnd=" + std::to_string(WindowHandleNumber(caller)) + " message=1727"));
    EXPECT_EQ(Answers(), (AnswerList{{1727, 1}, {1727, 1}}));
    EXPECT_EQ(dir.read("Update.ini").find("ShowUpdateContents"), std::string::npos);
}

// With the settings as shipped, a client update installs a program only with
// the publisher's signature of its name and version, and never without a key.
TEST_F(UpdateProgramTest, WithTheShippedSettingsOnlyProgramsThePublisherSignedAreInstalled)
{
    const std::string oldClient = "\x7f" "ELF old client";
    fake::ManifestFile program{"/Lanmoor", "\x7f" "ELF new client"};
    // Takes the file by value, so each case gets a changed copy and program keeps its own
    // signature.
    auto with = [](fake::ManifestFile f, fake::Signature signature) {
        f.signature = signature;
        return f;
    };
    fake::ManifestFile script{"/Lanmoor", "echo owned\n"}; // no "#!": a shell runs it all the same
    script.signature = fake::Signature::None;
    fake::ManifestFile renamed = program;
    // The signature is made for another name than the one the file is delivered under, so good
    // bytes and the right signer are not enough.
    renamed.signedName = "/libWendle.so";
    struct Case {
        const char* what;
        fake::ManifestFile file;
        bool keyed;
        bool installed;
    };
    const Case cases[] = {
        {"unsigned, with the key", with(program, fake::Signature::None), true, false},
        {"unsigned, without a key", with(program, fake::Signature::None), false, false},
        {"signed, without a key", program, false, false},
        {"signed by someone else", with(program, fake::Signature::Stranger), true, false},
        {"a script named like a program, unsigned", script, true, false},
        {"signed under another name", renamed, true, false},
        {"signed by the publisher", program, true, true},
    };
    for (const Case& c : cases) {
        // Every round starts from the full settings, since a case without a key deletes
        // Publisher.ini.
        ShippedSettings();
        if (!c.keyed)
            ::unlink(dir.file("Publisher.ini").c_str());
        dir.write("Lanmoor", oldClient);
        ::chmod(dir.file("Lanmoor").c_str(), 0755);
        site.Publish("/3.1.0.1/update.xml", {{7, "/3.1.0.2", "", {c.file, {"/readme.txt", "new notes"}}}});
        EXPECT_EQ(UpdateClient(), c.installed ? 1 : 0) << c.what;
        EXPECT_EQ(dir.read("Lanmoor"), c.installed ? c.file.bytes : oldClient) << c.what;
        // Holds for both outcomes: a refused update leaves the old client runnable, and an
        // installed one must be runnable too.
        EXPECT_EQ(::access(dir.file("Lanmoor").c_str(), X_OK), 0) << c.what;
        // One refused file and nothing of the update is installed.
        EXPECT_EQ(FileExists(dir.wideFile("readme.txt")), c.installed) << c.what;
        ::unlink(dir.file("readme.txt").c_str());
        ::unlink(dir.file("$Installed$").c_str());
    }
}

TEST_F(UpdateProgramTest, ASignedProgramOfAnOlderVersionIsRefused)
{
    ShippedSettings();
    // Publishes one signed client under the given version and returns the program's answer. The
    // folder is not reset between calls, so each offer meets what the one before it left.
    auto offer = [&](DWORD version, const std::string& bytes) {
        site.Publish("/3.1.0.1/update.xml", {{version, "/files", "", {{"/Lanmoor", bytes}}}});
        return UpdateClient();
    };
    EXPECT_EQ(offer(9, "\x7f" "ELF nine"), 1);
    // Signed like the others, so its version alone counts against it: 5 is below the 9 just
    // installed. The later 10 shows that the refusal does not block newer versions.
    EXPECT_EQ(offer(5, "\x7f" "ELF five"), 0);
    EXPECT_EQ(dir.read("Lanmoor"), "\x7f" "ELF nine");
    EXPECT_EQ(offer(10, "\x7f" "ELF ten"), 1);
    EXPECT_EQ(dir.read("Lanmoor"), "\x7f" "ELF ten");
}

// The key is no file of an update: a settings file the update server ships
// cannot make a stranger's program welcome, and the key's own file is refused.
TEST_F(UpdateProgramTest, SettingsFilesAnUpdateShipsCannotChangeTheKey)
{
    fake::TestSigner stranger;
    // Settings that still reach this server, with a stranger's key.
    const std::string settings = "[UpdateSrv]\r\nFtpAddr=127.0.0.1\r\nPort=" + std::to_string(site.port()) +
                                 "\r\nVersion=50397185\r\nPublisherKey=" + stranger.PublicKeyHex() + "\r\n";
    // The flag tells whether the update may install the file. The key's file is refused in any
    // case of letters and in a subfolder too, while other settings files go through.
    const std::pair<const char*, bool> files[] = {
        {"/Update.ini", true},     {"/Config/Update.ini", true}, {"/Server.ini", true},
        {"/Publisher.ini", false}, {"/PUBLISHER.INI", false},    {"/Config/Publisher.ini", false},
    };
    for (const auto& [name, installs] : files) {
        ShippedSettings();
        dir.write("Lanmoor", "\x7f" "ELF old client");
        const bool reserved = !installs;
        site.Publish("/3.1.0.1/update.xml", {{7, "/seven", "", {{name, settings}}}});
        EXPECT_EQ(UpdateClient(), reserved ? 0 : 1) << name;
        fake::ManifestFile program{"/Lanmoor", "\x7f" "ELF a stranger's client"};
        program.signature = fake::Signature::Stranger;
        // Version 8 is above the 7 offered before, so a refusal here cannot come from the version
        // and must come from the stranger's signature.
        site.Publish("/3.1.0.1/update.xml", {{8, "/eight", "", {program}}});
        EXPECT_EQ(UpdateClient(), 0) << name;
        EXPECT_EQ(dir.read("Lanmoor"), "\x7f" "ELF old client") << name;
    }
}

TEST_F(UpdateProgramTest, ACallerThatIsGoneGetsNoAnswerAndTheRunStillEnds)
{
    site.Publish("/stage/update.xml", {{1, "", "", {}}}, "/stage");
    // The handle is freshly allocated and no window is created for it, so there is nobody to
    // receive the answer.
    ASSERT_TRUE(Run("hide type=1 hwnd=" + std::to_string(WindowHandleNumber(AllocateWindowHandle())) +
                    " message=1725"));
    EXPECT_TRUE(Answers().empty());
}

// A kill at any rename of an install, and the next start finds the folder
// all old or all new, file for file: it rolls back a cut install or finishes
// one that had committed.
TEST_F(UpdateProgramTest, AfterAKillAtAnyRenameTheNextStartLeavesTheFolderAllOldOrAllNew)
{
    using Snapshot = std::map<std::string, std::string>; // path: bytes and whether it runs
    auto snapshot = [](const std::string& root) {
        Snapshot files;
        for (auto it = std::filesystem::recursive_directory_iterator(root);
             it != std::filesystem::recursive_directory_iterator(); ++it) {
            // Paths are taken relative to the root, so snapshots of run1 and run2 can be compared
            // directly.
            const std::string path = "/" + std::filesystem::relative(it->path(), root).string();
            const std::string name = it->path().filename().string();
            // The updater's own files and what it writes after the install.
            if (name == "update" || name == "update_dies_at_rename" || name == "Update.ini" || name == "Publisher.ini" ||
                name[0] == '$') {
                // Without this the walk would still go down into a skipped folder and record its
                // files.
                if (it->is_directory())
                    it.disable_recursion_pending();
                continue;
            }
            if (it->is_directory()) {
                // Folders count as well: an Item folder left behind by a rolled back install would
                // make the snapshot differ from the old one.
                files[path] = "a folder";
                continue;
            }
            std::string bytes;
            ReadFileBytes(it->path().string(), bytes);
            files[path] = bytes + (::access(it->path().c_str(), X_OK) == 0 ? " (runs)" : "");
        }
        return files;
    };
    // Two programs and a settings file to replace, a file in a folder that does not exist yet, and
    // a new file in one that does.
    const std::vector<fake::ManifestFile> update = {
        {"/Lanmoor", "\x7f" "ELF new client"},        {"/libWendle.so", "\x7f" "ELF new library"},
        {"/Server.ini", "[UpdateSrv]\nVersion=50397186\n"}, {"/Item/star.png", "a new folder's picture"},
        {"/Web/update.html", "a new page"},
    };
    site.Publish("/3.1.0.1/update.xml", {{7, "/3.1.0.2", "", update}});
    Snapshot oldSet, newSet;
    std::vector<Snapshot> cut; // after the kill at rename 1, 2, ... and the next start
    int renames = 0;
    // Each round starts from a fresh folder and kills the install one rename later than the round
    // before. The loop ends with the first install that runs to its end.
    for (int dieAt = 1;; ++dieAt) {
        ASSERT_LT(dieAt, 40) << "the install never ended";
        const std::string folder = "run" + std::to_string(dieAt) + "/";
        std::filesystem::create_directories(dir.file(folder + "Web"));
        std::filesystem::copy_file(UPDATE_PROGRAM, dir.file(folder + "update"));
        std::filesystem::copy_file(UPDATE_DIES_AT_RENAME, dir.file(folder + "update_dies_at_rename"));
        dir.write(folder + "Update.ini", "[UpdateSrv]\nFtpAddr=127.0.0.1\nPort=" + std::to_string(site.port()) +
                                              "\nVersion=50397185\n");
        std::filesystem::copy_file(OSTREL_PROGRAMDATA_DIR "/Publisher.ini", dir.file(folder + "Publisher.ini"));
        dir.write(folder + "Lanmoor", "\x7f" "ELF old client");
        dir.write(folder + "libWendle.so", "\x7f" "ELF old library");
        ::chmod(dir.file(folder + "Lanmoor").c_str(), 0755);
        ::chmod(dir.file(folder + "libWendle.so").c_str(), 0755);
        dir.write(folder + "Server.ini", "[UpdateSrv]\nVersion=50397185\n");
        dir.write(folder + "Web/index.html", "an old page");
        dir.write(folder + "readme.txt", "untouched");
        const std::string root = dir.file(folder);
        // Taken once, before anything has run; later rounds fill their folders with the same
        // files.
        if (oldSet.empty())
            oldSet = snapshot(root);

        // The first argument is the number of the rename to die at; the update's own parameters
        // follow it.
        DWORD pid = Start(std::to_string(dieAt) + " hide", folder + "update_dies_at_rename");
        DWORD code = 0;
        ASSERT_TRUE(WaitForProcessExit(pid, 60000, &code));
        if (code == 0) {
            // It got through every rename before this one: the install is whole.
            newSet = snapshot(root);
            // A run told to die at rename 8 that still ends normally made only 7 renames.
            renames = dieAt - 1;
            break;
        }
        // A process killed by a signal is reported as 128 plus the signal's number, so any other
        // code means it ended in some other way than the intended kill.
        ASSERT_EQ(code, 128u + SIGKILL) << dieAt;
        // The next start, with the server away: only what the cut install left is seen to.
        site.Refuse("/3.1.0.1/update.xml", -1);
        DWORD next = 1;
        ASSERT_TRUE(WaitForProcessExit(Start("hide", folder + "update"), 60000, &next));
        // Lifts the refusal again, because the next round needs the manifest.
        site.Refuse("/3.1.0.1/update.xml", 0);
        EXPECT_EQ(next, 0u);
        cut.push_back(snapshot(root));
        EXPECT_FALSE(std::filesystem::exists(root + "$Temp$")) << dieAt;
    }
    // One for the journal, five for the files and one for the commit make seven at the least.
    EXPECT_GE(renames, 7) << "the journal, five files and the commit";
    ASSERT_FALSE(newSet.empty());
    EXPECT_EQ(newSet.at("/Lanmoor"), "\x7f" "ELF new client (runs)");
    EXPECT_EQ(newSet.at("/Item/star.png"), "a new folder's picture");
    EXPECT_EQ(newSet.at("/readme.txt"), "untouched");
    int old = 0;
    for (size_t i = 0; i < cut.size(); ++i) {
        // cut[0] comes from the kill at rename 1, hence the i + 1 in the message. A mix of old and
        // new files equals neither snapshot and fails here.
        EXPECT_TRUE(cut[i] == oldSet || cut[i] == newSet) << "killed at rename " << i + 1;
        old += cut[i] == oldSet;
    }
    // Both outcomes have to occur. With seven cuts, old must lie between 1 and 6: all old would
    // mean no cut install was ever finished, none old that none was rolled back.
    EXPECT_GT(old, 0);
    EXPECT_LT(old, static_cast<int>(cut.size())) << "a kill after the commit finishes the install";
}
