// The sample community's first room as a client in it sees it: residents
// with their ranks, badges and stars, and addresses the location services
// place.
#include "record_text.h"
#include "room_client.h"
#include "sample_accounts.h"
#include "room_rights.h"
#include "sample_rooms.h"
#include "soap_location_service.h"

#include <arpa/inet.h>

namespace {

// Turns a network-order address into dotted text and looks it up by seenAs instead of ip: the
// table asks for one address with zero-padded parts, which inet_ntop does not write. Gives
// "(none)" when no row matches.
std::string PlaceOf(uint32_t address)
{
    char text[INET_ADDRSTRLEN] = {};
    in_addr a{};
    a.s_addr = address;
    ::inet_ntop(AF_INET, &a, text, sizeof text);
    for (const fake::Location& l : fake::DefaultLocations())
        if (l.seenAs == text)
            return l.place;
    return "(none)";
}

} // namespace

TEST(SampleRooms, ResidentsComeWithTheirRanksAndAddressesTheLocationServicesPlace)
{
    fake::FakeRoomServer server;
    ASSERT_TRUE(server.Start());
    fake::FurnishSampleRooms(server);
    const LONG tester = fake::CommunityUserId("tester");
    RoomClient owner(tester, u"tester");
    ASSERT_TRUE(owner.Enter(server, 10001));

    for (const fake::SampleResident& r : fake::SampleResidents()) {
        SCOPED_TRACE(r.name);
        EXPECT_NE(fake::SampleAddress(r), 0u) << "the location table has " << r.place;
        // Residents of other rooms get the address check only, because this client has entered
        // just the one room.
        if (r.roomId != 10001)
            continue;
        // The null test stands before As, so the record is read only from a call that carries one.
        const bool listed = owner.sink.WaitUntil([&](const SinkCall& c) {
            return c.slot == "OnUserEnter" && !c.null && c.As<RoomUserRecord>().userId == r.userId;
        });
        ASSERT_TRUE(listed);
        for (const SinkCall& c : owner.sink.CallsOf("OnUserEnter")) {
            if (c.null || c.As<RoomUserRecord>().userId != r.userId)
                continue;
            RoomUserRecord u = c.As<RoomUserRecord>();
            // The record has a single role word, so the ranks beside the room's and the room role
            // bits are expected joined by OR.
            EXPECT_EQ(u.roleWord, static_cast<DWORD>(r.roleWord | r.roomRole));
            EXPECT_EQ(u.eventWordB, r.eventWordB);
            EXPECT_EQ(u.pairValue1, r.weekStars);
            EXPECT_EQ(u.pairValue2, r.monthStars);
        }
    }

    ASSERT_EQ(owner.quillet.QueryUserIp(10001, 30000001), 1);
    ASSERT_TRUE(owner.sink.WaitFor("OnUserIp", 1));
    const std::string ip = owner.sink.CallsOf("OnUserIp")[0].bytes;
    // The address is bytes 4 to 7 of the answer, hence at least 4 + 4 = 8 bytes. It stays in
    // network order, as inet_addr gives it, so it is copied without swapping.
    ASSERT_GE(ip.size(), 8u);
    uint32_t address = 0;
    std::memcpy(&address, ip.data() + 4, 4);
    EXPECT_EQ(address, inet_addr("61.135.169.121"));
    EXPECT_EQ(PlaceOf(address), "北京市 联通") << "小明's address";
}

TEST(SampleRooms, TheBigScreenRoomIsHostedByTheSecondAccountAndHandsOutFreeGifts)
{
    fake::FakeRoomServer server;
    ASSERT_TRUE(server.Start());
    fake::FurnishSampleRooms(server);
    const LONG host = fake::CommunityUserId("tester2");
    RoomClient hostClient(host, u"tester2");
    ASSERT_TRUE(hostClient.Enter(server, 10004));
    RoomClient viewer(fake::CommunityUserId("tester"), u"tester");
    ASSERT_TRUE(viewer.Enter(server, 10004));
    // A record of the host without the manager bit does not end the wait; one that has both the id
    // and the bit must arrive.
    ASSERT_TRUE(viewer.sink.WaitUntil([&](const SinkCall& c) {
        return c.slot == "OnUserEnter" && !c.null && c.As<RoomUserRecord>().userId == host &&
               (c.As<RoomUserRecord>().roleWord & fake::kRoleRoomManager) != 0;
    }));
    ASSERT_TRUE(viewer.sink.WaitFor("OnServerTimer", 1));
    EXPECT_EQ(viewer.sink.CallsOf("OnServerTimer")[0].values, (std::vector<LONG>{0, 300}));
}
