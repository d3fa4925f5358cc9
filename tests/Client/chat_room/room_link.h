// The room connection and Quillet behind a narrow face, so the chat's
// records and the room library's (which share names) stay in separate
// sources. The room window target inside it keeps what the connection posts.
#pragma once

#include "wintypes.h"

#include <cstdint>
#include <memory>
#include <string>

struct LinkedUser {
    std::u16string name;
    DWORD role = 0;
    DWORD badge = 0;
};

class RoomLink {
public:
    RoomLink();
    ~RoomLink();

    // The hall account the connection enters with.
    static void SetAccount(DWORD userId, const std::u16string& name, DWORD role);
    static void ClearAccount();

    bool Create();
    // Enters and waits for the result (true only for 0) and the room's chat settings.
    bool Enter(uint32_t address, uint16_t port, LONG roomId);
    void Leave();
    void Release();

    bool InRoom() const;
    void ChatSettings(DWORD& flags, int& interval) const;
    bool FindUser(DWORD userId, LinkedUser& user) const;
    bool SendChat(const void* record, int length, DWORD target, DWORD target2);

private:
    struct Parts;
    std::unique_ptr<Parts> m;
};
