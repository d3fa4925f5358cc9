/*
 * Checks the rules for entering a room: which window a room opens in, which stream addresses can
 * be played, which room a random choice lands on, which text a refusal shows and which server
 * addresses belong to listed rooms. Room and Rooms build the records for the random choice and the
 * address check. The rule functions get their input as arguments, including the source of random
 * numbers, so each expected result can be worked out by hand.
 */
#include "cstring_print.h"
#include "room_entry_rules.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace {

HallRoomRecord Room(LONG id, LONG partner, LONG kind = 1, DWORD address = 0x0100007F)
{
    HallRoomRecord room{};
    room.roomId = id;
    room.partnerId = partner;
    room.roomKind = kind;
    room.status = static_cast<LONG>(address);
    room.tag114 = 1600;
    room.areaTwoPort = 1700;
    return room;
}

std::vector<HallRoomRecord> Rooms(std::initializer_list<std::pair<LONG, LONG>> idsAndPartners)
{
    std::vector<HallRoomRecord> rooms;
    for (auto [id, partner] : idsAndPartners)
        rooms.push_back(Room(id, partner, partner == 8 ? 6 : 1, 0x0100007F + static_cast<DWORD>(id) * 0x01000000));
    return rooms;
}

TEST(RoomWindowFactory, KindFirstThenRoomMode)
{
    // The first rows give a kind that decides by itself a mode that would otherwise lead
    // elsewhere: kind 6 with mode 1 is BigScreen, while kind 0 with mode 1 is TopScreen. Modes
    // outside 0 to 2 give None for the kinds that leave the decision to the mode.
    struct Case {
        LONG kind;
        int roomMode;
        RoomWindowClass expected;
    } cases[] = {
        {4, 3, RoomWindowClass::BigScreen},  {6, 1, RoomWindowClass::BigScreen}, {11, 0, RoomWindowClass::BigScreen},
        {10, 3, RoomWindowClass::GameScreen}, {1, 0, RoomWindowClass::Standard}, {1, 2, RoomWindowClass::Standard},
        {0, 1, RoomWindowClass::TopScreen},  {1, 3, RoomWindowClass::None},     {5, -1, RoomWindowClass::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoomWindowClassFor(c.kind, c.roomMode), c.expected) << c.kind << "/" << c.roomMode;
}

TEST(StreamUrls, OnlyPlayableSchemesAreKept)
{
    struct Case {
        const char16_t* url;
        bool kept;
    } cases[] = {{u"http://h/s", true},       {u"RTSPT://h/s", true}, {u"rtsp://h/s", true},
                 {u"https://h/s", false},     {u"mms://h/s", false},  {u"", false},
                 {u" http://h/s", false},     {nullptr, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsPlayableStreamUrl(c.url), c.kept) << WideToUtf8(c.url ? c.url : u"(null)");
}

TEST(StreamUrls, TicketValuesNeedAllThreeKeys)
{
    auto ticket = ParseStreamUrl(u"rtsp://h/live?PID=12&type=3&tf=1&x=2");
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ticket->pid, 12);
    EXPECT_EQ(ticket->type, 3);
    EXPECT_EQ(ticket->tf, 1);
    // A key that is present with a value not entirely numeric still yields a ticket: "0x" is read
    // as 0. Only a missing key, as in the two checks below, means no ticket at all.
    EXPECT_EQ(ParseStreamUrl(u"rtsp://h/live?pid=12&type=3&tf=0x")->tf, 0);
    EXPECT_FALSE(ParseStreamUrl(u"rtsp://h/live?type=3&tf=1"));
    EXPECT_FALSE(ParseStreamUrl(u"rtsp://h/live?pid=1&type=3"));
}

TEST(RandomRoom, PicksAmongTheFirstFiveRoomsOfThePartner)
{
    std::vector<HallRoomRecord> rooms;
    for (LONG id = 1; id <= 12; ++id)
        rooms.push_back(Room(id, 7));
    // A room of the other partner in second place shows that the five candidates are counted among
    // partner 7's rooms, not among the first five records.
    rooms.insert(rooms.begin() + 1, Room(99, 8, 6));
    std::vector<DWORD> seen;
    for (unsigned pick = 0; pick < 10; ++pick) {
        unsigned calls = 0;
        // The first number drawn decides the partner, the second the room. With 0 percent for
        // partner 8, the 50 keeps partner 7; the pick is then taken modulo 5, so pick 7 gives 7 %
        // 5 = 2, the third candidate, room 3.
        auto room = ChooseRandomRoom(rooms, 7, 8, 0, 1, [&] { return calls++ == 0 ? 50u : pick; });
        ASSERT_TRUE(room);
        seen.push_back(room->roomId);
        EXPECT_EQ(room->port, 1600);
        EXPECT_EQ(room->partnerCode, 7);
    }
    EXPECT_EQ(seen, (std::vector<DWORD>{1, 2, 3, 4, 5, 1, 2, 3, 4, 5}));
}

TEST(RandomRoom, FewerThanFiveCandidatesAreAllChosen)
{
    std::vector<HallRoomRecord> rooms = Rooms({{1, 7}, {2, 8}, {3, 7}, {4, 7}});
    std::vector<DWORD> seen;
    for (unsigned pick = 0; pick < 4; ++pick) {
        unsigned calls = 0;
        seen.push_back(ChooseRandomRoom(rooms, 7, 8, 0, 2, [&] { return calls++ == 0 ? 0u : pick; })->roomId);
    }
    // Partner 7 has three rooms here, so the pick wraps at three: pick 3 gives 3 % 3 = 0 and lands
    // on room 1 again.
    EXPECT_EQ(seen, (std::vector<DWORD>{1, 3, 4, 1}));
}

TEST(RandomRoom, ThePercentageSendsUsersToTheSecondPartner)
{
    std::vector<HallRoomRecord> rooms = Rooms({{1, 7}, {2, 8}});
    unsigned calls = 0;
    // The draw is reduced modulo 100 and compared with the percentage: 129 gives 29, below 30, so
    // partner 8 is taken. The 130 further down gives 30, which is no longer below, and partner 7
    // is taken.
    auto room = ChooseRandomRoom(rooms, 7, 8, 30, 2, [&] { return calls++ == 0 ? 129u : 0u; });
    ASSERT_TRUE(room);
    EXPECT_EQ(room->roomId, 2u);
    EXPECT_EQ(room->roomKind, 6);
    EXPECT_EQ(room->port, 1700);
    // The lambda tells the partner draw from the room draw by this counter, so it has to start at
    // 0 again for each choice.
    calls = 0;
    room = ChooseRandomRoom(rooms, 7, 8, 30, 2, [&] { return calls++ == 0 ? 130u : 0u; });
    ASSERT_TRUE(room);
    EXPECT_EQ(room->roomId, 1u);
    EXPECT_FALSE(ChooseRandomRoom({}, 7, 8, 30, 2, [] { return 0u; }));
    // Rooms exist, but none of the chosen partner, and the result is as empty as for no rooms at
    // all.
    EXPECT_FALSE(ChooseRandomRoom(Rooms({{1, 9}}), 7, 8, 0, 2, [] { return 0u; }));
}

TEST(RoomEntryResults, RefusalsHaveTheirTexts)
{
    EXPECT_EQ(CString(RoomEntryRefusalText(4122)), CString(u"需要门票才能进入！"));
    EXPECT_EQ(CString(RoomEntryRefusalText(4113)), CString(u"你刚刚被请出该房间，20分钟内不能重新进入！"));
    EXPECT_EQ(CString(RoomEntryRefusalText(4118)), CString(u"你被添加进房间黑名单了！"));
    EXPECT_EQ(CString(RoomEntryRefusalText(-1009)), CString(u"你被封IP了！"));
    EXPECT_EQ(CString(RoomEntryRefusalText(-1010)), CString(u"你被封IP了！"));
    // Codes without a text give nullptr, not an empty string, so a caller has to test the pointer
    // before showing it.
    for (LONG code : {0, 4100, 4103, 1})
        EXPECT_EQ(RoomEntryRefusalText(code), nullptr);
}

TEST(RoomServers, OnlyAddressesOfListedRoomsAreAnnounced)
{
    std::vector<HallRoomRecord> rooms = Rooms({{0, 7}, {1, 7}});
    EXPECT_TRUE(IsAnnouncedRoomServer(rooms, 0x0200007F));
    EXPECT_FALSE(IsAnnouncedRoomServer(rooms, 0x0300007F));
    // Zero is no address, even though a room with id 0 is in the list: the match is on the
    // address, never on the id.
    EXPECT_FALSE(IsAnnouncedRoomServer(rooms, 0));
}

} // namespace
