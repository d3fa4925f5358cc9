#include "sample_rooms.h"

#include "room_rights.h"
#include "sample_accounts.h"
#include "sample_community.h"

#include <arpa/inet.h>

namespace fake {

namespace {

constexpr int32_t kFirstRoom = 10001;
constexpr uint16_t kAvPort = 17600;

} // namespace

const std::vector<SampleResident>& SampleResidents()
{
    static const std::vector<SampleResident> residents = {
        {10001, 30000001, "小明", 0, "61.135.169.121"},
        {10001, 30000002, "小红", kRoleRoomManager, "218.30.64.194"},
        {10001, 30000003, "大刘", kRoleDeputyOwner, "10.0.0.1"},
        {10002, 30000004, "小芳", kRoleRoomOwner, "61.135.169.121"},
        {10002, 30000005, "阿强", 0, "218.30.64.194"},
        {10003, 30000006, "小美", kRoleRoomManager, "10.0.0.1"},
    };
    return residents;
}

void FurnishSampleRooms(FakeRoomServer& server)
{
    for (const FakeAccount& account : CommunityAccounts())
        server.SetUserRole(account.userId, account.roleWord);
    const int32_t owner = CommunityUserId("tester");
    for (const SampleRoom& sample : SampleRooms()) {
        RoomFurnishing room;
        room.name = sample.name;
        room.avAddress = server.address();
        room.avPort = kAvPort;
        room.welcomeName = "系统";
        room.welcome = std::string("欢迎来到") + sample.name + "！请文明聊天，遵守社区规定。";
        for (const SampleResident& r : SampleResidents()) {
            if (r.roomId != sample.id)
                continue;
            WireUser user;
            user.userId = r.userId;
            user.name = r.name;
            room.residents.push_back(user);
            if (r.roomRole)
                room.roles[r.userId] = r.roomRole;
            if (r.roomRole && !room.managerId) // the first with a role
                room.managerId = r.userId;
            in_addr address{};
            if (inet_pton(AF_INET, r.address, &address) == 1)
                server.SetUserAddress(r.userId, address.s_addr);
        }
        if (sample.id == kFirstRoom && owner)
            room.roles[owner] = kRoleRoomOwner;
        server.SetRoom(sample.id, std::move(room));
    }
}

} // namespace fake
