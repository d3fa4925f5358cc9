// Where the big-screen room puts each chat line: its upper pane (other
// users' public lines, banners, broadcasts), its lower pane (the viewer's
// own lines, notices, tips) or its horn bar; what a send does; the chat
// target; the room game line.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <mutex>
#include <optional>
#include <string>

enum class ChatMessageRoute {
    None,
    LowerThenUpper, // the lower pane, flash, then the upper pane
    GiftLine,
    HornBar,
    Siege,
    LowerOnly, // the lower pane, then flash
};
// By the kind at +4 of a chat message record.
ChatMessageRoute RouteChatMessage(LONG kind);

enum class ChatPane { Upper, Lower };
// A received room chat: dice and other users' lines go up, the viewer's own
// and temporary notices down.
ChatPane RoomChatPane(WORD chatKind, LONG senderId, LONG viewerId);

// A horn record by its kind at +80: the lower pane takes user horns (and
// manager horns unless they are hidden), the horn bar the rest.
bool HornGoesToLowerPane(WORD hornKind, bool hideManagerHorns);

// What sending a record of a type does; the window implements the parts.
class IBigScreenSendTarget {
public:
    virtual ~IBigScreenSendTarget() = default;
    virtual bool HasLowerPane() const = 0;
    virtual int SendRawData(const BYTE* data, size_t length, int type) = 0;
    virtual int SendChatText(const BYTE* data, size_t length, int type) = 0;
    // The room connection: non-zero when the server took the record.
    virtual int SendData(const BYTE* data, size_t length, int type) = 0;
    virtual void RememberLastGift(const BYTE* data, size_t length) = 0;
    virtual void AddGiftLine(const BYTE* data, size_t length, int flag) = 0;
    virtual void AddHornRecord(const BYTE* data, int type) = 0;
};
// The largest gift line kept as the last gift sent.
constexpr size_t kLastGiftBufferSize = 4096;
// Types 0, 1, 4: the lower pane's raw send. 2, a gift line: the connection,
// then kept (at most kLastGiftBufferSize bytes) and shown here. 3 and 5,
// horns: the connection, then the horn bar. Others: the lower pane's chat
// text. The connection's answer is the result, so a refused gift or horn
// reports 0 and shows nothing.
int RouteRoomData(IBigScreenSendTarget& target, const BYTE* data, size_t length, int type);

// The chat target a selected user becomes: none for oneself or someone who
// left; the gift bar takes him unless he is a guest or invisible to a
// viewer below the ranks that see him.
struct ChatTargetChoice {
    bool toolBar = false;
    bool giftRecipient = false;
    bool refreshList = false;
};
struct ChatTargetCandidate {
    LONG id = 0;
    bool inRoom = false;
    DWORD role = 0;
};
ChatTargetChoice ChooseChatTarget(const ChatTargetCandidate& user, LONG viewerId, DWORD viewerAccountRole,
                                  bool toGiftBar, bool hasGiftBar, bool refresh);

// A room game's line: "HEIGHT", "WIDTH" and "GAMEURL" of a JSON object,
// read in the ANSI code page; none when the text does not parse.
struct RoomGameLine {
    CString height, width, url;
};
std::optional<RoomGameLine> ParseRoomGameLine(const std::string& json);

// Free-gift effects: a count that notices add to and the 3 s batch takes,
// at most kMaxFreeGiftEffects at a time; the rest are dropped.
class CFreeGiftEffects {
public:
    void Add(int n);
    int TakeBatch();
    int Pending() const;

private:
    mutable std::mutex m_lock;
    int m_pending = 0;
};
constexpr int kMaxFreeGiftEffects = 11, kFreeGiftEffectSize = 60;
// An effect's top-left corner inside the host video: the random values
// modulo its size, kept so the whole effect lies within it.
POINT FreeGiftEffectPosition(const RECT& hostVideo, unsigned randomX, unsigned randomY);
