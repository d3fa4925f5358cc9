/*
 * Checks how a server's enter code and the link flag together choose the next step, and how the
 * list of recent rooms grows. The list runs from oldest to newest, so a new room goes to the back
 * and a full list loses its front entry.
 */
#include "top_screen_enter_result.h"

#include <gtest/gtest.h>

namespace {

using A = TopScreenEnterAction;

TEST(TopScreenEnterResult, ActionsByCodeAndLinkFlag)
{
    // 4097 and 4101 appear with both flag values because there the flag changes the action. An
    // unlisted code such as 12345 gives None even with the flag set.
    struct Case {
        int code;
        bool link;
        A expected;
    } cases[] = {
        {0, false, A::Entered},
        {4099, false, A::ResetAndReEnter},
        {4097, false, A::QueryRoomServer},
        {4097, true, A::ChangeServerByLink},
        {4101, false, A::QueryRoomServer},
        {4101, true, A::ChangeServerByLink},
        {4100, false, A::DisableChatInput},
        {4113, false, A::DisableChatInput},
        {4118, true, A::DisableChatInput},
        {4122, false, A::DisableChatInput},
        {-1009, false, A::DisableChatInput},
        {-1010, false, A::DisableChatInput},
        {4103, false, A::None},
        {12345, true, A::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(TopScreenEnterActionFor(c.code, c.link), c.expected);
    }
}

TEST(TopScreenEnterResult, RecentRoomsKeepFiveAndKnowTheirRooms)
{
    std::list<LONG> rooms{1, 2, 3, 4, 5};
    AddTopScreenRecentRoom(rooms, 6);
    EXPECT_EQ(rooms, (std::list<LONG>{2, 3, 4, 5, 6}));
    // Room 3 is already listed, so nothing is dropped and it does not move to the back.
    AddTopScreenRecentRoom(rooms, 3);
    EXPECT_EQ(rooms, (std::list<LONG>{2, 3, 4, 5, 6}));
    std::list<LONG> few{7};
    AddTopScreenRecentRoom(few, 8);
    EXPECT_EQ(few, (std::list<LONG>{7, 8}));
    // A list already over five (an older settings file) drops only one.
    std::list<LONG> many{1, 2, 3, 4, 5, 6};
    AddTopScreenRecentRoom(many, 9);
    EXPECT_EQ(many, (std::list<LONG>{2, 3, 4, 5, 6, 9}));
}

} // namespace
