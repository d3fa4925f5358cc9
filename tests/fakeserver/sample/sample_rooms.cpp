/*
 * Fills the fake room server with the sample community's people, roles, addresses and gifts.
 * FurnishSampleRooms first hands over the account roles, then builds one furnishing per room from
 * the room and resident tables, and last sets the jackpot and the prop catalogue. It reads the
 * accounts once, so SetCommunityAccounts has to be called before it to have an effect.
 */
#include "sample_rooms.h"

#include "room_rights.h"
#include "sample_accounts.h"
#include "sample_community.h"
#include "soap_location_service.h"

#include <arpa/inet.h>

namespace fake {

namespace {

constexpr int32_t kFirstRoom = 10001, kBigScreenRoom = 10004;
// SampleAddress compares these texts with the places of DefaultLocations, so a changed letter here
// leaves the residents without an address.
constexpr const char* kBeijing = "北京市 联通";
constexpr const char* kXian = "陕西省西安市 电信";
constexpr const char* kLan = "局域网";
constexpr int32_t kVip7 = 0x400000, kGrandGeneral = 0x80000;
constexpr int32_t kFirstBadge = 0x4;
constexpr uint16_t kFirstStar = 0x1;

} // namespace

const std::vector<SampleResident>& SampleResidents()
{
    // Order matters: the ranking pages rank a room's residents in this order, and the first one
    // with a room role becomes the room's manager. The user ids start at 30000001, well away from
    // the accounts' 20000001.
    static const std::vector<SampleResident> residents = {
        {10001, 30000001, "小明", 0, kBeijing},
        {10001, 30000002, "小红", kRoleRoomManager, kXian},
        {10001, 30000003, "大刘", kRoleDeputyOwner, kLan},
        {10001, 30000007, "王者", 0, kBeijing, kVip7, kFirstBadge, kFirstStar, 0},
        {10001, 30000008, "将军", 0, kXian, kGrandGeneral, 0, 0, kFirstStar},
        {10002, 30000004, "小芳", kRoleRoomOwner, kBeijing},
        {10002, 30000005, "阿强", 0, kXian},
        {10003, 30000006, "小美", kRoleRoomManager, kLan},
        {10004, 30000011, "歌迷", 0, kBeijing},
    };
    return residents;
}

void FurnishSampleRooms(FakeRoomServer& server)
{
    for (const FakeAccount& account : CommunityAccounts())
        server.SetUserRole(account.userId, account.roleWord);
    // Either id is 0 when the accounts were replaced by a list without that name; the room steps
    // below then skip that person.
    const int32_t owner = CommunityUserId("tester");
    const int32_t host = CommunityUserId("tester2");
    // A copy, so the unlisted room can be furnished too without entering the shared table.
    std::vector<SampleRoom> rooms = SampleRooms();
    rooms.push_back(SampleUnlistedRoom());
    for (const SampleRoom& sample : rooms) {
        RoomFurnishing room;
        room.name = sample.name;
        room.avAddress = server.address();
        room.avPort = kSampleAvPort;
        const std::string relay = DottedText(server.address());
        // Two entries parted by a semicolon, with the same address and different ports.
        room.avServerList = relay + ":" + std::to_string(kSampleAvPort) + ";" + relay + ":" +
                            std::to_string(kSampleSecondAvPort);
        room.welcomeName = "系统";
        room.welcome = std::string("欢迎来到") + sample.name + "！请文明聊天，遵守社区规定。";
        for (const SampleResident& r : SampleResidents()) {
            if (r.roomId != sample.id)
                continue;
            WireUser user;
            user.userId = r.userId;
            user.name = r.name;
            user.roleWord = r.roleWord;
            user.wordB = r.eventWordB;
            user.pair1 = r.weekStars;
            user.pair2 = r.monthStars;
            room.residents.push_back(user);
            // Only a role other than zero is entered, so a missing entry means no role in this
            // room.
            if (r.roomRole)
                room.roles[r.userId] = r.roomRole;
            if (r.roomRole && !room.managerId) // the first with a role
                room.managerId = r.userId;
            // Zero means no known address, and none is set for that resident.
            if (uint32_t address = SampleAddress(r))
                server.SetUserAddress(r.userId, address);
        }
        if (sample.id == kFirstRoom && owner)
            room.roles[owner] = kRoleRoomOwner;
        // The big-screen room's host is an account, so two clients can give
        // him free gifts.
        if (sample.id == kBigScreenRoom && host) {
            // This replaces whatever manager the resident loop chose, so it has to follow that
            // loop.
            room.roles[host] = kRoleRoomManager;
            room.managerId = host;
        }
        // Chosen by kind and not by id, so a further room of kind 4 would get the interval too.
        if (sample.kind == 4)
            room.freeGiftSeconds = 300;
        // The furnishing is moved away, so every change to it must come before this call.
        server.SetRoom(sample.id, std::move(room));
    }
    // The caption bar's ticker and pool counter have something to show.
    server.SetJackpot(kFirstRoom, {30000007, 8800, "王者", 1, "测试房间一"});
    server.SetJackpotPool(kFirstRoom, 1234567);
    server.SetCatalogue(SamplePropCatalogue());
}

PropCatalogue SamplePropCatalogue()
{
    auto prop = [](int32_t id, const char* name, const char* unit, int32_t category, int32_t price) {
        FakeProp p;
        p.id = id;
        p.name = name;
        p.unit = unit;
        p.category = category;
        p.priceDot = price;
        p.priceOld = price;
        // Integer division rounds down: a price of 100 gives 50, but the price 1 of prop 1018
        // gives 0.
        p.recvDot = price / 2;
        p.recv = price / 2;
        p.modifyTime = 20240601;
        p.lucky = category == 2 ? 1 : 0;
        p.showSeconds = 5;
        return p;
    };
    PropCatalogue c;
    c.version = 20241201;
    c.categories = {{1, 1, "普通礼物"}, {2, 2, "幸运礼物"}, {3, 3, "快捷礼物"}};
    c.chunks = {{prop(2001, "玫瑰", "朵", 1, 100), prop(2002, "香吻", "个", 1, 200)},
                {prop(2003, "钻戒", "枚", 1, 5000), prop(2004, "幸运星", "颗", 2, 100)},
                {prop(2005, "跑车", "辆", 1, 10000), prop(2006, "幸运草", "棵", 2, 500)},
                // The host video bar's quick gifts, newer than the rest.
                {prop(1002, "棒棒糖", "根", 3, 10), prop(1006, "鲜花", "束", 3, 20), prop(1003, "咖啡", "杯", 3, 50),
                 prop(1018, "掌声", "次", 3, 1), prop(1004, "蛋糕", "个", 3, 100), prop(1005, "香槟", "瓶", 3, 300),
                 prop(1008, "皇冠", "顶", 3, 1000), prop(1012, "游艇", "艘", 3, 5000)}};
    // Only the last chunk gets the catalogue's version as its time, so the quick gifts must remain
    // the last chunk.
    for (FakeProp& p : c.chunks.back())
        p.modifyTime = c.version;
    return c;
}

uint32_t SampleAddress(const SampleResident& resident)
{
    // The first location with the same place and a readable IPv4 text wins; one that inet_pton
    // rejects is passed over. The result is in network byte order.
    for (const Location& l : DefaultLocations()) {
        in_addr address{};
        if (l.place == resident.place && inet_pton(AF_INET, l.seenAs.c_str(), &address) == 1)
            return address.s_addr;
    }
    return 0;
}

} // namespace fake
