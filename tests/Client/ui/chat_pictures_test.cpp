// The chat lines' pictures the build draws into the program folder: every
// name a line writes is there, loads, and has the size the line gives it.
#include "skin_manager.h" // the toolkit's CAnimatedGif, not the test helper's header of that name
#include "textconv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ChatPictures, EveryPictureTheLinesNameLoadsAtItsSize)
{
    const std::string main = std::string(OSTREL_PROGRAM_DIR) + "/Skins/CorvixClient/Main/";
    struct {
        const char* file;
        int width, height; // 0: the line gives no size
    } rows[] = {
        {"TimesTip.gif", 505, 39},   {"3623.gif", 452, 46},           {"WatchCar.gif", 113, 23},
        {"horn.gif", 16, 14},        {"hornbar_manager_msg.gif", 76, 19}, {"fightwinner.gif", 0, 0},
        {"fightwife.gif", 0, 0},     {"starsuperex.gif", 0, 0},       {"DownloadEvent.gif", 0, 0},
        {"vip7user.gif", 0, 0},      {"vip7userPlus.gif", 0, 0},      {"vip6user.gif", 0, 0},
        {"GoldenVIP.gif", 0, 0},     {"RedVIP.gif", 0, 0},            {"chatview_room.gif", 0, 0},
        {"chatview_moment.gif", 0, 0},
    };
    for (const auto& r : rows) {
        CAnimatedGif gif;
        ASSERT_TRUE(gif.LoadFromFile(CString(Utf8ToWide(main + r.file)))) << r.file;
        EXPECT_TRUE(gif.m_bIsGif) << r.file;
        if (r.width) {
            EXPECT_EQ(gif.m_nScreenWidth, r.width) << r.file;
            EXPECT_EQ(gif.m_nScreenHeight, r.height) << r.file;
        }
    }
}

} // namespace
