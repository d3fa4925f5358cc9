// The update program as the client starts it: a process of its own in a
// program folder, answering a window of the test's process.
#include "cross_process_window.h"
#include "process.h"
#include "profile.h"
#include "scoped_runtime_folder.h"
#include "scratch_program_folder.h"
#include "temp_folder.h"
#include "update_site.h"
#include "window_handles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <mutex>
#include <thread>

namespace {

class UpdateProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy_file(UPDATE_PROGRAM, dir.file("update"));
        dir.write("Update.ini", "[UpdateSrv]\nFtpAddr=127.0.0.1\nPort=" + std::to_string(site.port()) +
                                    "\nPublisherKey=" + site.signer().PublicKeyHex() + "\n");
    }

    DWORD Start(const std::string& parameters)
    {
        std::vector<CString> args;
        for (const CString& a : SplitCommandLine(CString(Utf8ToWide(parameters))))
            args.push_back(a);
        DWORD pid = 0;
        EXPECT_TRUE(StartProgram(dir.wideFile("update"), args, &pid));
        return pid;
    }
    // Runs it to its end; false when it did not end in time.
    bool Run(const std::string& parameters)
    {
        DWORD code = 1;
        bool ended = WaitForProcessExit(Start(parameters), 60000, &code);
        EXPECT_EQ(code, 0u);
        return ended;
    }
    std::vector<std::pair<UINT, LPARAM>> Answers()
    {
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
    std::mutex lock;
    std::vector<std::pair<UINT, LPARAM>> answers;
    CCrossProcessWindow callerWindow{caller, u"CZWPeldraFrame", [this](UINT m, WPARAM, LPARAM l) -> LRESULT {
                                         std::lock_guard<std::mutex> g(lock);
                                         answers.emplace_back(m, l);
                                         return 0;
                                     }};
};

using AnswerList = std::vector<std::pair<UINT, LPARAM>>;

} // namespace

TEST_F(UpdateProgramTest, AHiddenStageUpdateInstallsOnceAndASecondRunOnlyConfirms)
{
    CreateDirectoryTree(dir.wideFile("Item"));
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

    auto before = std::filesystem::last_write_time(dir.file("Item/gift.png"));
    ASSERT_TRUE(Run(Hidden(1, 1725)));
    EXPECT_EQ(Answers(), (AnswerList{{1725, 1}, {1725, 1}}));
    EXPECT_EQ(std::filesystem::last_write_time(dir.file("Item/gift.png")), before);
    EXPECT_EQ(site.Requests("/stage/gift.png"), 1);
    EXPECT_FALSE(DirectoryExists(dir.wideFile("Item/$Temp$")));
}

TEST_F(UpdateProgramTest, AFailedDownloadLeavesTheFolderUntouchedAndAnswersFailure)
{
    CreateDirectoryTree(dir.wideFile("Game"));
    dir.write("Game/a.swf", "old a");
    site.Publish("/game/update.xml", {{5, "", "", {{"/a.swf", "new a"}, {"/b.swf", "new b"}}}}, "/game");
    site.Refuse("/game/b.swf", -1);
    ASSERT_TRUE(Run(Hidden(2, 1726)));
    EXPECT_EQ(Answers(), (AnswerList{{1726, 0}}));
    EXPECT_EQ(site.Requests("/game/b.swf"), 5);
    EXPECT_EQ(dir.read("Game/a.swf"), "old a");
    EXPECT_FALSE(FileExists(dir.wideFile("Game/b.swf")));
    EXPECT_FALSE(DirectoryExists(dir.wideFile("Game/$Temp$")));
}

TEST_F(UpdateProgramTest, AHiddenClientUpdateRecordsItsBuilder)
{
    dir.write("Update.ini", dir.read("Update.ini") + "Version=50397185\nAppName=Lanmoor.exe\n");
    fake::ManifestFile program{"/Lanmoor", "\x7f" "ELF new client"};
    site.Publish("/3.1.0.1/update.xml", {{7, "/3.1.0.2", "", {program}}});
    ASSERT_TRUE(Run("HIDE BuilderId=81 hwnd=" + std::to_string(WindowHandleNumber(caller)) + " message=1727"));
    EXPECT_EQ(Answers(), (AnswerList{{1727, 1}}));
    EXPECT_EQ(dir.read("Lanmoor"), "\x7f" "ELF new client");
    EXPECT_NE(dir.read("Update.ini").find("BuilderID=81"), std::string::npos);
    EXPECT_EQ(::access(dir.file("update").c_str(), X_OK), 0);
}

// The program folder as shipped names the publisher's key, so a program file
// from the server is installed only with the publisher's signature.
TEST_F(UpdateProgramTest, WithTheShippedSettingsOnlyProgramsSignedByThePublisherAreInstalled)
{
    struct Case {
        const char* name;
        fake::Signature signature;
        bool installed;
    };
    const Case cases[] = {
        {"unsigned", fake::Signature::None, false},
        {"signed with another key", fake::Signature::Stranger, false},
        {"signed by the publisher", fake::Signature::Publisher, true},
    };
    const std::string message = std::to_string(WindowHandleNumber(caller)) + " message=1727";
    for (const Case& c : cases) {
        std::filesystem::copy_file(OSTREL_PROGRAMDATA_DIR "/Update.ini", dir.file("Update.ini"),
                                   std::filesystem::copy_options::overwrite_existing);
        const CString ini = dir.wideFile("Update.ini");
        WritePrivateProfileStringW(u"UpdateSrv", u"FtpAddr", u"127.0.0.1", ini);
        WritePrivateProfileStringW(u"UpdateSrv", u"Port", CString(Utf8ToWide(std::to_string(site.port()))), ini);
        WritePrivateProfileStringW(u"UpdateSrv", u"Version", u"50397185", ini);
        dir.write("Lanmoor", "\x7f" "ELF old client");
        fake::ManifestFile program{"/Lanmoor", std::string("\x7f" "ELF client, ") + c.name};
        program.signature = c.signature;
        site.Publish("/3.1.0.1/update.xml", {{7, "/3.1.0.2", "", {program}}});
        {
            std::lock_guard<std::mutex> g(lock);
            answers.clear();
        }
        ASSERT_TRUE(Run("hide hwnd=" + message)) << c.name;
        EXPECT_EQ(Answers(), (AnswerList{{1727, c.installed ? 1 : 0}})) << c.name;
        EXPECT_EQ(dir.read("Lanmoor"), c.installed ? program.bytes : "\x7f" "ELF old client") << c.name;
    }
    EXPECT_EQ(site.Requests("/3.1.0.2/Lanmoor"), 5 + 5 + 1) << "refused files are fetched five times";
}

TEST_F(UpdateProgramTest, ACallerThatIsGoneGetsNoAnswerAndTheRunStillEnds)
{
    site.Publish("/stage/update.xml", {{1, "", "", {}}}, "/stage");
    ASSERT_TRUE(Run("hide type=1 hwnd=" + std::to_string(WindowHandleNumber(AllocateWindowHandle())) +
                    " message=1725"));
    EXPECT_TRUE(Answers().empty());
}

TEST_F(UpdateProgramTest, KillingItDuringTheInstallLeavesEveryFileOldOrNew)
{
    constexpr int kFiles = 400;
    auto name = [](int i) { return "/d" + std::to_string(i % 8) + "/f" + std::to_string(i) + ".dat"; };
    auto content = [](int i, bool fresh) { return std::string(2000, fresh ? 'N' : 'o') + std::to_string(i); };
    fake::ManifestVersion v{3, "", "", {}};
    for (int i = 0; i < kFiles; ++i) {
        CreateDirectoryTree(dir.wideFile("Item" + name(i).substr(0, 3)));
        dir.write("Item" + name(i), content(i, false));
        v.files.push_back({name(i), content(i, true)});
    }
    site.Publish("/stage/update.xml", {v}, "/stage");
    DWORD pid = Start(Hidden(1, 1725));
    // Once the first file is new, the install runs: stop it there.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (dir.read("Item" + name(0)) != content(0, true) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    DWORD code = 0;
    ASSERT_TRUE(WaitForProcessExit(pid, 10000, &code));
    for (int i = 0; i < kFiles; ++i) {
        std::string now = dir.read("Item" + name(i));
        EXPECT_TRUE(now == content(i, true) || now == content(i, false)) << name(i);
    }
    // The next run finds what is still old and brings it up to date.
    ASSERT_TRUE(Run(Hidden(1, 1725)));
    for (int i = 0; i < kFiles; ++i)
        EXPECT_EQ(dir.read("Item" + name(i)), content(i, true)) << name(i);
}
