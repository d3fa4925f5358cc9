// Camera notices to the client's window in another process, and the probe
// for the virtual camera's settings key.
#include "camera_notice.h"
#include "cross_process_window.h"
#include "virtual_camera.h"
#include "window_handles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

TEST(CameraNotice, ReachesALiveWindowInOrderAndIsDroppedOtherwise)
{
    HWND window = AllocateWindowHandle();
    std::mutex mutex;
    std::vector<std::vector<long>> got;
    {
        // The callback fills got under the lock. The test reads got without it, but only after the
        // receiver's scope has ended.
        CCrossProcessWindow receiver(window, u"Client", [&](UINT message, WPARAM w, LPARAM l) -> LRESULT {
            std::lock_guard lock(mutex);
            // WPARAM is unsigned, so the camera index goes through int to come back as -1 and not
            // as a large positive number.
            got.push_back({long(message), long(static_cast<int>(w)), long(l)});
            return 0;
        });
        const DWORD number = static_cast<DWORD>(WindowHandleNumber(window));
        PostCameraChanged(number, 2);
        PostCameraChanged(0, 5); // no window named: nothing is sent
        PostCameraChanged(number, -1);
        // The flush has to come before the receiver goes out of scope, or notices still waiting
        // could find no window.
        FlushCameraNotices();
    }
    const long message = long(WM_CAMERA_CHANGED);
    EXPECT_EQ(got, (std::vector<std::vector<long>>{{message, 2, 0}, {message, -1, 0}}));
    // The window is gone now: the notice is dropped without waiting.
    PostCameraChanged(static_cast<DWORD>(WindowHandleNumber(window)), 3);
    FlushCameraNotices();
    EXPECT_EQ(got.size(), 2u);
}

TEST(VirtualCamera, TheUsersOrTheMachinesKeyFolder)
{
    char name[] = "/tmp/tambor-config-XXXXXX";
    // mkdtemp replaces the X characters in place, so the name must be a writable array and not a
    // string literal.
    const fs::path config = mkdtemp(name);
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    const std::string before = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // The machine running the test may have the key folder itself, so the expected answer is
    // looked up and not taken to be false.
    const bool machine = fs::is_directory("/etc/xdg/Software/FerrowVirtualCamera");
    EXPECT_EQ(IsVirtualCameraInstalled(), machine);
    fs::create_directories(config / "Software" / "FerrowVirtualCamera");
    EXPECT_TRUE(IsVirtualCameraInstalled());
    SetVirtualCameraProbe([] { return false; });
    EXPECT_FALSE(IsVirtualCameraInstalled()) << "the test seam answers instead";
    // Without this the lambda would go on answering for later tests in the same process.
    SetVirtualCameraProbe(nullptr);
    fs::remove_all(config);
    if (saved)
        setenv("XDG_CONFIG_HOME", before.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}
