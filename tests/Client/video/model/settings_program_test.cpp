// The settings program from the manager bar: its argument, one instance
// after two starts, the reset that ends it, and a program folder without it.
#include "settings_program.h"

#include "global_data.h"
#include "paths.h"
#include "temp_folder.h"
#include "textconv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

namespace {

// Lines the stand-in wrote, waiting (without sleeping for order) up to 30 s.
std::string WaitForLines(const TempFolder& folder, size_t lines)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        const std::string text = folder.read("tambor_args.txt");
        if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= lines ||
            std::chrono::steady_clock::now() > deadline)
            return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool Gone(DWORD pid) { return ::kill(static_cast<pid_t>(pid), 0) < 0 && errno == ESRCH; }

class SettingsProgram : public testing::Test {
protected:
    void SetUp() override { SetAppPathOverride(folder.wide()); }
    void TearDown() override
    {
        EndSettingsProgram();
        SetAppPathOverride(CString());
    }
    TempFolder folder;
};

TEST_F(SettingsProgram, StartsOnceWithTheFolderTwiceAndEndsOnReset)
{
    ASSERT_EQ(::symlink(OSTREL_TAMBOR_STANDIN, folder.file("Tambor").c_str()), 0);
    StartSettingsProgram();
    const std::string expected = "0,1," + folder.path() + "," + folder.path() + "|1\n";
    EXPECT_EQ(WaitForLines(folder, 1), expected);
    const DWORD first = g_GlobalData.TamborProcess.GetProcessId();
    ASSERT_NE(first, 0u);

    // A second click: the first is ended and reaped before the next starts.
    StartSettingsProgram();
    EXPECT_EQ(WaitForLines(folder, 2), expected + expected);
    const DWORD second = g_GlobalData.TamborProcess.GetProcessId();
    EXPECT_NE(second, 0u);
    EXPECT_NE(second, first);
    EXPECT_TRUE(Gone(first));
    EXPECT_FALSE(Gone(second));

    EndSettingsProgram();
    EXPECT_FALSE(g_GlobalData.TamborProcess.IsRunning());
    EXPECT_TRUE(Gone(second));
    EndSettingsProgram(); // nothing left to end
}

TEST_F(SettingsProgram, AFolderWithoutItStartsNothing)
{
    StartSettingsProgram();
    EXPECT_FALSE(g_GlobalData.TamborProcess.IsRunning());
    EXPECT_EQ(g_GlobalData.TamborProcess.GetProcessId(), 0u);
    EndSettingsProgram();
}

TEST(SettingsProgramArgument, NamesTheFolderAsProgramAndSkinFolder)
{
    EXPECT_TRUE(SettingsProgramArgument(u"/opt/ostrel/") == u"0,1,/opt/ostrel/,/opt/ostrel/");
}

} // namespace
