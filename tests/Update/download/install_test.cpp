#include "download.h"
#include "install_transaction.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

class InstallTest : public testing::Test {
protected:
    bool Install()
    {
        CString source = dir.wide() + u"target/$Temp$";
        CString destination = dir.wide() + u"target";
        return CDownload::MoveDirectory(source, destination);
    }
    void Stage(const std::string& name, const std::string& bytes)
    {
        std::string path = "target/$Temp$/" + name;
        CreateDirectoryTree(dir.wideFile(path.substr(0, path.rfind('/'))));
        dir.write(path, bytes);
    }
    void Old(const std::string& name, const std::string& bytes)
    {
        std::string path = "target/" + name;
        CreateDirectoryTree(dir.wideFile(path.substr(0, path.rfind('/'))));
        dir.write(path, bytes);
    }
    bool Exists(const std::string& name) { return ::access(dir.file("target/" + name).c_str(), F_OK) == 0; }
    std::string Read(const std::string& name) { return dir.read("target/" + name); }
    mode_t Mode(const std::string& name)
    {
        struct stat st{};
        ::stat(dir.file("target/" + name).c_str(), &st);
        return st.st_mode & 0777;
    }

    TempFolder dir{TempFolder::Place::InMemory};
};

} // namespace

TEST_F(InstallTest, MovesTheStagedTreeOverTheTarget)
{
    Old("keep.txt", "untouched");
    Old("a.txt", "old a");
    Stage("a.txt", "new a");
    Stage("sub/deeper/b.txt", "new b");
    ASSERT_TRUE(Install());
    EXPECT_EQ(Read("a.txt"), "new a");
    EXPECT_EQ(Read("sub/deeper/b.txt"), "new b");
    EXPECT_EQ(Read("keep.txt"), "untouched");
    EXPECT_FALSE(Exists("$Temp$"));
    EXPECT_FALSE(Exists("Temp"));
}

// Only what its verifier marked executable in staging runs: a file never gets
// an exec bit from the file it replaces, nor from its own bytes.
TEST_F(InstallTest, NewFilesKeepTheOldPermissionsButRunOnlyWhenStagedToRun)
{
    struct Case {
        const char* name;
        const char* oldBytes; // null: a new file
        mode_t oldMode, stagedMode, installed;
    };
    const Case cases[] = {
        {"Lanmoor", "\x7f" "ELF old", 0555, 0755, 0755}, // the old mode, writable for its owner
        {"libnew.so", nullptr, 0, 0755, 0755},
        {"start", "#!/bin/sh\n", 0750, 0644, 0640},
        {"run.sh", nullptr, 0, 0644, 0644},
        {"gift.png", "PNG", 0604, 0600, 0604},
    };
    for (const Case& c : cases) {
        if (c.oldBytes) {
            Old(c.name, c.oldBytes);
            ::chmod(dir.file(std::string("target/") + c.name).c_str(), c.oldMode);
        }
        Stage(c.name, std::string("#!/bin/sh\nnew ") + c.name);
        ::chmod(dir.file(std::string("target/$Temp$/") + c.name).c_str(), c.stagedMode);
    }
    ASSERT_TRUE(Install());
    for (const Case& c : cases) {
        EXPECT_EQ(Read(c.name), std::string("#!/bin/sh\nnew ") + c.name);
        EXPECT_EQ(Mode(c.name), c.installed) << c.name;
    }
}

TEST_F(InstallTest, WhatCannotBeReplacedIsMovedAsideToTheNextFreeName)
{
    // A folder where the file goes cannot be renamed over.
    Old("x.dll/inside", "1");
    Old("Temp/x.dll0/busy", "2"); // an earlier move-aside that is still in use
    Stage("x.dll", "new");
    ASSERT_TRUE(Install());
    EXPECT_EQ(Read("x.dll"), "new");
    EXPECT_EQ(Read("Temp/x.dll1/inside"), "1");
    EXPECT_EQ(Read("Temp/x.dll0/busy"), "2");

    CString folder = dir.wide() + u"target/";
    Old("y.exe", "old y");
    ASSERT_TRUE(CDownload::MoveAside(folder, u"y.exe"));
    EXPECT_EQ(Read("Temp/y.exe0"), "old y");
    EXPECT_FALSE(CDownload::MoveAside(folder, u"not-there"));
}

TEST_F(InstallTest, AFailedInstallLeavesTheTargetAsItWas)
{
    Old("a.txt", "old a");
    Old("c.txt/inside", "in the way");
    for (int n = 0; n < 10; ++n)
        Old("Temp/c.txt" + std::to_string(n) + "/busy", "x");
    Stage("a.txt", "new a");
    Stage("b/new.txt", "new b");
    Stage("c.txt", "new c");
    // Directory order is not fixed, so whichever comes first, nothing may stay changed.
    EXPECT_FALSE(Install());
    EXPECT_EQ(Read("a.txt"), "old a");
    EXPECT_FALSE(Exists("b"));
    EXPECT_EQ(Read("c.txt/inside"), "in the way");
    // The staged files are all still there for another try.
    EXPECT_EQ(Read("$Temp$/a.txt"), "new a");
    EXPECT_EQ(Read("$Temp$/b/new.txt"), "new b");
    EXPECT_EQ(Read("$Temp$/c.txt"), "new c");
}

TEST_F(InstallTest, AKilledInstallLeavesEveryFileOldOrNew)
{
    constexpr int kFiles = 1000;
    auto name = [](int i) { return "f" + std::to_string(i % 10) + "/" + std::to_string(i) + ".dat"; };
    auto content = [](int i, bool fresh) { return std::string(3000 + i % 7, fresh ? 'N' : 'o') + std::to_string(i); };
    for (int round = 0; round < 2; ++round) {
        // From the old tree alone: a first round killed after its commit
        // leaves new-only files that the second would take for old ones.
        std::filesystem::remove_all(dir.file("target"));
        for (int i = 0; i < kFiles; ++i) {
            if (i % 3 != 0)
                Old(name(i), content(i, false));
            Stage(name(i), content(i, true));
        }
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            ::_exit(Install() ? 0 : 1);
        // Kill it once the install is visibly under way.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!(Exists(name(1)) && Read(name(1)) == content(1, true)) && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        int fresh = 0;
        for (int i = 0; i < kFiles; ++i) {
            if (!Exists(name(i))) {
                EXPECT_EQ(i % 3, 0) << name(i) << " was there before and is gone";
                continue;
            }
            std::string now = Read(name(i));
            bool isNew = now == content(i, true);
            EXPECT_TRUE(isNew || now == content(i, false)) << name(i) << " is half-written";
            fresh += isNew;
        }
        EXPECT_GT(fresh, 0);
        // The next start makes it whole: all old, or all new when the kill came after the commit.
        ASSERT_TRUE(RecoverCutInstall(dir.wide() + u"target/$Temp$", dir.wide() + u"target"));
        const bool whole = Exists(name(0)) && Read(name(0)) == content(0, true);
        for (int i = 0; i < kFiles; ++i) {
            if (whole)
                EXPECT_EQ(Read(name(i)), content(i, true)) << name(i);
            else if (i % 3 == 0)
                EXPECT_FALSE(Exists(name(i))) << name(i);
            else
                EXPECT_EQ(Read(name(i)), content(i, false)) << name(i);
        }
        CString staging = dir.wide() + u"target/$Temp$";
        CDownload::DeleteDirectory(staging);
    }
}

TEST_F(InstallTest, RecoveryKeepsAwayFromAnInstallUnderWay)
{
    Old("a.txt", "old a");
    Stage("a.txt", "new a");
    Stage("b.txt", "new b");
    const CString staging = dir.wide() + u"target/$Temp$", target = dir.wide() + u"target";
    int renames = 0;
    BOOL recovered = TRUE;
    SetInstallRenameHook([&](int rename) {
        renames = rename;
        if (rename == 3) // the journal and one file are in place
            recovered = RecoverCutInstall(staging, target);
    });
    EXPECT_TRUE(Install());
    SetInstallRenameHook({});
    EXPECT_FALSE(recovered) << "a recovery beside a live install";
    EXPECT_EQ(Read("a.txt"), "new a");
    EXPECT_EQ(Read("b.txt"), "new b");
    EXPECT_GE(renames, 4);
}
