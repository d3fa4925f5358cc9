// What the sample community's rooms hold on the fake room server: their
// names, managers and AV addresses, a welcome line, residents with Chinese
// names and the rooms' owners, deputies and managers.
#pragma once

#include "fake_room_server.h"

#include <cstdint>
#include <vector>

namespace fake {

// The AV relays the sample rooms name: the first, and the one the rooms'
// server list offers in the other network area.
constexpr uint16_t kSampleAvPort = 17600, kSampleSecondAvPort = 17601;

struct SampleResident {
    int32_t roomId;
    int32_t userId;
    const char* name;
    int32_t roomRole;  // room role bits in that room
    const char* place; // where the location services place the address an address query answers
    int32_t roleWord = 0;   // ranks beside the room's
    int32_t eventWordB = 0; // event badges
    uint16_t weekStars = 0, monthStars = 0;
};

// 小明 (30000001, a plain user), 小红 (30000002, the room's manager) and
// 大刘 (30000003, deputy owner) in 测试房间一, a VIP7 with a badge and a
// weekly star and a grand general there too, and a few more elsewhere.
const std::vector<SampleResident>& SampleResidents();
// Furnishes every sample room (the unlisted one too) on the server: tester
// owns 测试房间一, the community's accounts get their role words, residents
// their addresses; the rooms hand out the sample gift catalogue.
void FurnishSampleRooms(FakeRoomServer& server);
// The address an address query answers for the resident: the location
// table's for its place (network order; 0 when the table has none).
uint32_t SampleAddress(const SampleResident& resident);
// A few gifts in two categories, in three chunks.
PropCatalogue SamplePropCatalogue();

} // namespace fake
