// The update program as a process: a visible run shows its dialog where
// there is a display and writes its status lines where there is none; a
// hidden run never asks for a window system.
#include "cross_process_window.h"
#include "process.h"
#include "scoped_runtime_folder.h"
#include "scratch_program_folder.h"
#include "temp_folder.h"
#include "update_site.h"
#include "window_handles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>

namespace {

// Sets or clears an environment variable for the test's children.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { m_old ? ::setenv(m_name, m_old->c_str(), 1) : ::unsetenv(m_name); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

struct RunCase {
    const char* name;
    const char* hide;     // "hide " or ""
    const char* platform; // QT_QPA_PLATFORM, null: none
    const char* display;  // DISPLAY, null: none
    friend void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }
};

class UpdateVisibleProgramTest : public testing::TestWithParam<RunCase> {
protected:
    void SetUp() override
    {
        std::filesystem::copy_file(UPDATE_PROGRAM, dir.file("update"));
        dir.write("Update.ini", "[UpdateSrv]\nFtpAddr=127.0.0.1\nPort=" + std::to_string(site.port()) + "\n");
        site.Publish("/stage/update.xml", {{1, "", "", {{"/a.png", "A"}}}}, "/stage");
    }

    ScopedRuntimeFolder runtime; // first: what follows registers there
    ScratchProgramFolder dir;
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

} // namespace

TEST_P(UpdateVisibleProgramTest, RunsToItsEndAndAnswersOnce)
{
    const RunCase& c = GetParam();
    ScopedEnv platform("QT_QPA_PLATFORM", c.platform);
    ScopedEnv display("DISPLAY", c.display);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    std::string line =
        std::string(c.hide) + "type=1 hwnd=" + std::to_string(WindowHandleNumber(caller)) + " message=1725";
    DWORD pid = 0;
    ASSERT_TRUE(StartProgram(dir.wideFile("update"), SplitCommandLine(CString(Utf8ToWide(line))), &pid));
    DWORD code = 1;
    ASSERT_TRUE(WaitForProcessExit(pid, 60000, &code));
    EXPECT_EQ(code, 0u);
    std::lock_guard<std::mutex> g(lock);
    EXPECT_EQ(answers, (std::vector<std::pair<UINT, LPARAM>>{{1725, 1}}));
    EXPECT_EQ(dir.read("Item/a.png"), "A");
}

INSTANTIATE_TEST_SUITE_P(
    Runs, UpdateVisibleProgramTest,
    testing::Values(RunCase{"VisibleWithTheDialog", "", "offscreen", nullptr},
                    RunCase{"VisibleWithoutADisplay", "", nullptr, nullptr},
                    RunCase{"VisibleAskedForX11WithoutADisplay", "", "xcb", nullptr},
                    // A hidden run that asked for the window system would fail to reach this display.
                    RunCase{"HiddenBesideAnUnreachableDisplay", "hide ", "xcb", ":97"}),
    [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });
