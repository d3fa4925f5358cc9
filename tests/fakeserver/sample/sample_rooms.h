// What the sample community's rooms hold on the fake room server: their
// names, managers and AV addresses, a welcome line, residents with Chinese
// names and the rooms' owners, deputies and managers.
#pragma once

#include "fake_room_server.h"

#include <cstdint>
#include <vector>

namespace fake {

struct SampleResident {
    int32_t roomId;
    int32_t userId;
    const char* name;
    int32_t roomRole;    // room role bits in that room
    const char* address; // what an address query answers
};

// 小明 (30000001, a plain user), 小红 (30000002, the room's manager) and
// 大刘 (30000003, deputy owner) in 测试房间一, and a few more elsewhere.
const std::vector<SampleResident>& SampleResidents();
// Furnishes every sample room on the server: tester owns 测试房间一, the
// community's accounts get their role words, residents their addresses.
void FurnishSampleRooms(FakeRoomServer& server);

} // namespace fake
