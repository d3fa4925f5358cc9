/*
 * Checks the list of hall rooms and the online counts kept beside it. SetRoomList replaces all
 * rooms and sorts them, the other calls find or change one room by its id, and the counts are
 * stored as pairs of id and number, set apart from the rooms.
 */
#include "cstring_print.h"
#include "hall_room_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

HallRoomRecord Room(LONG id, LONG order, const char16_t* name = u"")
{
    // Clears the whole record, so fields that a test does not name are zero.
    HallRoomRecord room = {};
    room.roomId = id;
    room.sortOrder = order;
    WideCopy(room.name, std::size(room.name), name);
    return room;
}

std::vector<LONG> SortOrders(const CHallRoomList& list)
{
    std::vector<LONG> orders;
    for (const auto& room : list.GetRoomList())
        orders.push_back(room->sortOrder);
    return orders;
}

} // namespace

TEST(HallRoomList, RoomsAreSortedLargerOrderFirstAndReplacedWhole)
{
    CHallRoomList list;
    const HallRoomRecord first[] = {Room(1, 5), Room(2, 9), Room(3, 1)};
    list.SetRoomList(3, first);
    EXPECT_EQ(SortOrders(list), (std::vector<LONG>{9, 5, 1}));
    EXPECT_EQ(list.FindRoom(2)->sortOrder, 9);

    const HallRoomRecord second[] = {Room(7, 2)};
    // Shorter than the first list: rooms 1 to 3 must be gone, not left behind the new one.
    list.SetRoomList(1, second);
    EXPECT_EQ(SortOrders(list), (std::vector<LONG>{2}));
    EXPECT_EQ(list.FindRoom(1), nullptr);
}

TEST(HallRoomList, LookupsOfUnknownRoomsChangeNothingButClearTheCopy)
{
    CHallRoomList list;
    const HallRoomRecord rooms[] = {Room(4, 0, u"四号房间")};
    list.SetRoomList(1, rooms);
    // A stale address left in the buffer would be dialled as the room's server.
    unsigned char out[CHallRoomList::kRoomInfoSize];
    // A non-zero fill, so that each zero counted below must have been written by GetRoomInfo.
    std::memset(out, 0xAB, sizeof out);
    EXPECT_FALSE(list.GetRoomInfo(99, out));
    EXPECT_EQ(std::count(out, out + sizeof out, 0), static_cast<long>(sizeof out));
    list.SetRoomName(99, u"x");
    // The status comes first and the room id second, the reverse of SetRoomName.
    list.SetRoomStatus(5, 99);
    EXPECT_EQ(CString(list.FindRoom(4)->name), CString(u"四号房间"));
}

TEST(HallRoomList, RenamingLeavesNoTraceOfTheOldNameAndCutsLongOnes)
{
    CHallRoomList list;
    const HallRoomRecord rooms[] = {Room(4, 0, u"a much longer old name")};
    list.SetRoomList(1, rooms);
    list.SetRoomName(4, u"短");
    const HallRoomRecord* room = list.FindRoom(4);
    EXPECT_EQ(CString(room->name), CString(u"短"));
    // Looks at each character after the first, not just the terminator, so leftovers of the longer
    // name would be found.
    for (size_t i = 1; i < std::size(room->name); ++i)
        EXPECT_EQ(room->name[i], 0) << i;
    // 50 characters go in and 31 are kept.
    list.SetRoomName(4, std::u16string(50, u'n').c_str());
    EXPECT_EQ(CString(list.FindRoom(4)->name), CString(std::u16string(31, u'n')));
    list.SetRoomStatus(0x0100007F, 4);
    EXPECT_EQ(list.FindRoom(4)->status, 0x0100007F);
}

TEST(HallRoomList, OnlineCountsKeepOnePairPerIdAndSumAll)
{
    CHallRoomList list;
    list.SetOnlineCount({10, 3});
    list.SetOnlineCount({11, 4});
    // Replaces the 3 stored for id 10, so the total is 8 + 4 = 12; adding would have given 15.
    list.SetOnlineCount({10, 8});
    EXPECT_EQ(list.GetOnlineCount(10), 8);
    EXPECT_EQ(list.GetOnlineCount(12), 0);
    EXPECT_EQ(list.GetTotalOnline(), 12);
    list.ClearOnlineCounts();
    EXPECT_EQ(list.GetTotalOnline(), 0);
}
