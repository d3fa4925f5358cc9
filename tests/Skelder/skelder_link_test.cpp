// The link helper as the desktop starts it: a room link reaches the client
// registered last, a page link the browser, anything else neither.
#include "bridge_texts.h"
#include "copydata.h"
#include "cross_process_window.h"
#include "paths.h"
#include "scoped_runtime_folder.h"
#include "window_handles.h"
#include "window_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <vector>

using namespace skelder;

namespace {

// Runs the link helper as a program of its own and watches both places a link can go. Start()
// calls it through the shell and hands back its exit code and error text, while a small xdg-open
// script notes its arguments in a file that Opened() reads. The test tries a room link with no
// client registered, then enters its own window in the shared table, sends links of several kinds
// and compares what arrived at each place.
struct HelperRun {
    int exit;
    std::string err;
};

class LinkHelper : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A browser that writes what it is asked to open.
        const std::string opener = m_runtime.path() + "bin/xdg-open";
        ::mkdir((m_runtime.path() + "bin").c_str(), 0700);
        // The script appends one line per argument, so Opened() shows the calls of the whole test
        // in order and not just the last.
        ASSERT_TRUE(WriteFileAtomic(opener, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" + m_runtime.path() + "opened\"\n"));
        ::chmod(opener.c_str(), 0700);
    }
    void TearDown() override { ::shm_unlink(CAppWindowTable::SharedName().c_str()); }

    HelperRun Start(const std::string& link)
    {
        // The folder with the script stands first in PATH, so it is found before a real xdg-open.
        // Single quotes keep the shell from acting on the & in a link; a link must not hold a
        // single quote itself.
        const std::string command = "PATH='" + m_runtime.path() + "bin':\"$PATH\" " OSTREL_SKELDER_LINK " '" + link +
                                    "' 2>'" + m_runtime.path() + "err'";
        int status = std::system(command.c_str());
        std::string err;
        ReadFileBytes(m_runtime.path() + "err", err);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
    }
    std::string Opened()
    {
        std::string opened;
        ReadFileBytes(m_runtime.path() + "opened", opened);
        return opened;
    }

    ScopedRuntimeFolder m_runtime;
};

} // namespace

TEST_F(LinkHelper, SendsARoomLinkToTheLastClientAndOpensOnlyWebPages)
{
    std::mutex lock;
    std::vector<std::pair<DWORD, std::u16string>> got;
    // The text is copied inside the handler, because WM_COPYDATA data is valid only while the
    // message is handled. The lock covers got on both sides.
    CCrossProcessWindow client(AllocateWindowHandle(), u"CZWPeldraFrame", [&](UINT m, WPARAM, LPARAM l) -> LRESULT {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(l);
        std::lock_guard<std::mutex> g(lock);
        got.emplace_back(static_cast<DWORD>(data->dwData), static_cast<const char16_t*>(data->lpData));
        return 1;
    });
    // Without a client the room link has nowhere to go.
    EXPECT_EQ(Start("zwlive://EnterRoom/?roomid=10001").exit, 1);

    CAppWindowTable table;
    ASSERT_EQ(table.Register(client.Window(), ::getpid()), 1);
    EXPECT_EQ(Start("zwlive://EnterRoom/?chnlid=1&roomid=10001&ip=127.0.0.1&isys=1").exit, 0);
    const HelperRun login = Start("zwlive://userlogin?name=61");
    EXPECT_EQ(login.exit, 1);
    EXPECT_EQ(std::count(login.err.begin(), login.err.end(), '\n'), 1) << login.err;
    EXPECT_EQ(Start(std::string(4001, 'z')).exit, 1);
    {
        std::lock_guard<std::mutex> g(lock);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].first, COPYDATA_ENTER_ROOM);
        EXPECT_EQ(got[0].second, u"zwlive://EnterRoom/?chnlid=1&roomid=10001&ip=127.0.0.1");
    }

    EXPECT_EQ(Start("zwlive://OpenWeb/?url=687474703a2f2f3132372e302e302e312f612fc3a9").exit, 0);
    // Another address in the same hex form is turned down, and Opened() below still holds the one
    // line of the link before it.
    EXPECT_EQ(Start("zwlive://OpenWeb/?url=66696c653a2f2f2f").exit, 1);
    EXPECT_EQ(Opened(), "http://127.0.0.1/a/é\n");
}
