// The room side of the fake community server: one TCP room server on a
// loopback address that takes several clients into its rooms. It answers
// the enter sequence (with a scripted result per room), keeps the members
// of every room, tells the others who came and went, relays chat lines to
// the other members (a line with a second target to that member only;
// a resident so addressed answers a whisper) and answers keep-alives. A furnished room also has its
// name, manager and AV address, a welcome line, residents (members without
// a connection), role lists and chat settings, and may talk by itself (a
// chat generator). Management requests are judged by the server's own role
// words. Room data goes to the others as sent; a gift catalogue goes out in
// chunks. Horns, from members or residents, go to the members of every
// room; a room's timed notice is kept and handed to each who enters. Tests can drop connections, stall the server, move a room, push
// any item or notice to a room or a user, and send any bytes to pass on.
#pragma once

#include "room_catalogue.h"
#include "room_jackpot.h"
#include "room_mic_seats.h"
#include "room_crowd.h"
#include "room_records.h"
#include "room_special_gifts.h"
#include "room_script.h"
#include "room_wire.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fake {

// Message ids the fake reads or writes.
enum : int32_t {
    kRoomJoin = 0x2000,
    kRoomLeave = 0x2001,
    kRoomKeepAlive = 0x2002,
    kRoomChat = 0x2003,
    kRoomAfterEnter = 0x2008,
    kRoomLogin = 0x200B,
    kRoomQuit = 0x200C,
    kRoomNotify = 0x200E,
    kRoomFindUser = 0x2016,
    kRoomJoinNames = 0x2018,
    kRoomState = 0x1FFD,
    kRoomRequest1FFF = 0x1FFF,
    kRoomKick = 0x2006,
    kRoomMute = 0x200F,
    kRoomUnmute = 0x1FFB,
    kRoomRequest = 0x200D,
    kRoomSetTime = 0x1FFC,
    kRoomQueryIp = 0x1FF9,
    kRoomSetPassword = 0x2004,
    kRoomData = 0x2009,
    kRoomTransfer = 0x2012,
    kRoomLoggedElsewhere = 0x2013,
    kRoomServerChanged = 0x2017,
    kRoomTempManager = 0x1FFA,
    kRoomMic = 0x1FFE,
    kRoomItems = 0x2010, // a frame the server sends only for its items
};

// Enter results of a login reply.
constexpr int32_t kRoomFull = 4100;
constexpr int32_t kRoomPasswordRequired = 4103;
constexpr int32_t kRoomKickedRecently = 4113;
constexpr int32_t kRoomBlackList = 4118;
constexpr int32_t kRoomTicketRequired = 4122;
constexpr int32_t kRoomIpBanned = -1009;
constexpr int32_t kRoomIpBannedToo = -1010;
// The answer to a chat line of a muted user.
constexpr int32_t kRoomMuted = 4114;
// What a moved room's server answers: the room is served elsewhere.
constexpr int32_t kRoomServedElsewhere = 4101;

// The chat settings of a room nobody set: everybody may speak, no interval.
constexpr uint32_t kDefaultChatFlags = 0x31;

// What a furnished room holds beside its connected members.
struct RoomFurnishing {
    std::string name;          // UTF-8
    int32_t managerId = 0;     // the room's manager in its info record
    uint16_t roomValue = 0;
    uint32_t avAddress = 0;    // network order; loopback
    uint16_t avPort = 0;       // 0: the client takes its default
    // The AV servers offered after entry (item 17), "a.b.c.d[:port],...;..."
    // for the two network areas; empty: the room's AV server alone.
    std::string avServerList;
    std::string welcome;       // a broadcast (kind 4) to each who enters; empty: none
    std::string welcomeName;   // the broadcast's sender name
    std::vector<WireUser> residents; // listed as members, never connected
    // Room role bits (owner, deputy owner, manager) by user id.
    std::map<int32_t, int32_t> roles;
    uint32_t chatFlags = kDefaultChatFlags;
    int32_t chatInterval = 0;  // seconds
    // A big-screen room gives each member a free gift (prop 1066) this often
    // and tells him the count and the seconds gone by; 0: no free gifts.
    int32_t freeGiftSeconds = 0;
};

// A room that talks by itself: `linesPerSecond` chat lines of `kind` from a
// resident to every connected member, for `seconds` (0: until stopped). Its
// clock starts when the room first has a connected member.
struct ChatGenerator {
    int32_t roomId = 0;
    double linesPerSecond = 0;
    uint16_t kind = 257;       // a public line
    int seconds = 0;
    int32_t senderId = 0;      // 0: the room's first resident
};

struct RoomReceived {
    int connection = 0;    // 1 for the first connection accepted, and so on
    int32_t userId = 0;    // of the join on that connection; 0 before it
    uint64_t atMs = 0;     // since the server started
    RoomFrame frame;
};

class FakeRoomServer {
public:
    struct Options {
        std::string host = "127.0.0.1"; // must be inside 127.0.0.0/8
        uint16_t port = 0;              // 0: the system picks
    };

    FakeRoomServer();
    explicit FakeRoomServer(Options options);
    ~FakeRoomServer();
    FakeRoomServer(const FakeRoomServer&) = delete;
    FakeRoomServer& operator=(const FakeRoomServer&) = delete;

    bool Start(std::string* error = nullptr);
    void Stop();

    uint32_t address() const { return m_address; } // network order
    uint16_t port() const { return m_port; }

    // The result word of the login reply for a room; 0 (the default) lets users in.
    void SetEnterResult(int32_t roomId, int32_t result);
    // Locks a room: an entry whose login record's 64-byte password field
    // (byte 8 of the login body) is not the text, zero-padded, gets 4103.
    void SetRoomPassword(int32_t roomId, const std::string& passwordField);
    // Closes every connection, or the ones of one user; their users leave their rooms.
    void DropConnections();
    void DropUser(int32_t userId);
    // A stalled server neither reads nor answers; connections stay open.
    void SetStalled(bool stalled);
    // Sends bytes as they are to every connection of the user.
    bool SendToUser(int32_t userId, const std::string& bytes);
    // Items to add to the next keep-alive reply to the user.
    void QueueKeepAliveItems(int32_t userId, const std::string& items);
    // Any item (type, data) in a frame of its own (0x2010), or any notice
    // (0x200E with the sub-command), to every connected member of a room or
    // to one user; false when nobody got it.
    bool PushItem(int32_t roomId, int16_t type, const std::string& data);
    bool PushItemToUser(int32_t userId, int16_t type, const std::string& data);
    bool PushNotice(int32_t roomId, int32_t subCommand, const std::string& data);
    bool PushNoticeToUser(int32_t userId, int32_t subCommand, const std::string& data);
    // The account logged in elsewhere: its connections hear so (0x2013) and
    // leave their rooms.
    void LogInElsewhere(int32_t userId);
    // The room is served elsewhere from now on: its members and every later
    // entry get 0x2017 with the code and are hung up on, so that their
    // clients come back to the server they were told of; 0 serves it here again.
    void MoveRoom(int32_t roomId, int32_t code = kRoomServedElsewhere);
    // A resident who comes in now: listed from then on; the members see the arrival.
    void AddResident(int32_t roomId, const WireUser& user);
    // Pushes for their rooms, each at its seconds after the room first has a
    // connected member (added to those not sent yet).
    void SchedulePushes(std::vector<TimedPush> pushes);
    // The scheduled pushes sent so far.
    size_t PushesSent() const;
    // The gift catalogue every room hands out from now on.
    void SetCatalogue(PropCatalogue catalogue);
    // The next horn request (a record or a package prop) gets this result
    // instead of 0 and goes to nobody else.
    void FailNextHorn(int32_t result = 1);
    // A resident's horn (kind 3 small, 5 big, 12 fly-screen) with its text,
    // to every member of every room; false when the room has no such resident.
    bool SendResidentHorn(int32_t roomId, int32_t residentId, int32_t kind, const std::string& text);
    // The room's timed notice as last sent (item 7 of kind 4), empty when none.
    std::string TimedNotice(int32_t roomId) const;
    // The dot-money balance gifts are paid from: set, or the one the member
    // brought in his entry record, else kDefaultBalance.
    void SetBalance(int32_t userId, int64_t balance);
    int64_t Balance(int32_t userId) const;
    static constexpr int64_t kDefaultBalance = 100000;
    // How many of a package prop the user owns (none until set).
    void SetPackageCount(int32_t userId, int32_t propId, int64_t count);
    // Paid gifts are also the site's gift lines: a room text of kind 13
    // carrying the gift record, to the members of every room (off until set).
    void SetGiftEcho(bool echo);
    // The special gifts: the set-stage answer (0, 0x5511 no right, 0x5512 not
    // the owner), the points the exchange takes from (kDefaultPoints until
    // set), the awards a lucky catalogue gift pays out with its notice, and
    // the wins a lucky package prop's result carries.
    void SetStageAnswer(int32_t result);
    void SetPoints(int32_t userId, int64_t points);
    static constexpr int64_t kDefaultPoints = 5000;
    void SetLuckyAwards(int32_t propId, std::vector<struct LuckyAward> awards);
    void SetLuckyWins(int32_t packageId, struct LuckyWins wins);

    // Furnishes a room: its info and welcome go to every entry from then on.
    void SetRoom(int32_t roomId, RoomFurnishing room);
    // The room's last jackpot winner (item 23) and its pool (item 22): each
    // entry gets both after the AV items; setting one sends it to the
    // members there now. Until set, nobody has won and the pool is 0.
    void SetJackpot(int32_t roomId, const JackpotWin& win);
    void SetJackpotPool(int32_t roomId, uint32_t pool);
    // The server's own role word of a user, whatever its client says; the
    // room's role bits are added per room.
    void SetUserRole(int32_t userId, int32_t roleWord);
    // The IPv4 address the server reports for a user (network order); users
    // without one have the loopback address.
    void SetUserAddress(int32_t userId, uint32_t address);
    // The user takes this mic seat whenever he enters a room.
    void SetEntrySeat(int32_t userId, int32_t seat);
    // Seat → user of a room.
    std::map<int32_t, int32_t> MicSeats(int32_t roomId) const;
    // The user's role word in the room as the server judges it.
    int32_t RoleIn(int32_t roomId, int32_t userId) const;
    // The room's chat settings (flags, interval) as the server holds them.
    std::pair<uint32_t, int32_t> ChatSettings(int32_t roomId) const;
    // Whether the user is a temporary manager of the room.
    bool IsTempManager(int32_t roomId, int32_t userId) const;

    // Fills the room with `count` residents of every rank (MakeCrowd); the
    // entry reply lists as many as fit a frame and 0x2000 frames the rest.
    void SetCrowd(int32_t roomId, int count);
    // Arrivals, departures, mic, manager and invisibility changes in the
    // room, `perSecond` of them once it has a connected member.
    void StartChurn(const ChurnGenerator& churn);
    size_t ChurnSteps(int32_t roomId) const;
    // Everyone the room lists now, residents and connected members.
    std::vector<WireUser> Listed(int32_t roomId) const;

    // Starts (or replaces) the room's generator; StopChat ends it.
    void StartChat(const ChatGenerator& generator);
    void StopChat(int32_t roomId);
    // Lines the room's generator has sent to each member so far.
    size_t ChatLinesSent(int32_t roomId) const;

    std::vector<RoomReceived> Received() const;
    std::vector<RoomReceived> ReceivedOf(int32_t id) const;
    size_t CountOf(int32_t id) const;
    bool WaitFor(int32_t id, size_t count, int timeoutMs = 5000) const;
    // The message ids the user's connections sent, in order.
    std::vector<int32_t> CommandsOf(int32_t userId) const;
    // The connected members.
    std::vector<int32_t> Members(int32_t roomId) const;
    bool WaitMembers(int32_t roomId, size_t count, int timeoutMs = 5000) const;
    int Connections() const { return m_accepted; }

private:
    struct Generator {
        ChatGenerator script;
        uint64_t startMs = 0; // 0: no member yet
        size_t sent = 0;
    };
    // What the server keeps of a room: its furnishing and what requests did to it.
    struct Room {
        bool furnished = false; // its info and welcome go to each entry
        bool rolesKept = false; // its role bits replace what clients say
        RoomFurnishing content;
        std::map<int32_t, uint64_t> kickedUntilMs;
        std::map<int32_t, bool> banned;
        std::map<int32_t, bool> muted;
        std::map<int32_t, bool> blacklist;
        std::map<int32_t, bool> tempManagers;
        std::string timedNotice; // item 7 of kind 4, replacing the welcome
        RoomMicSeats seats;
        JackpotWin jackpot;
        uint32_t jackpotPool = 0;
    };

    struct Connection {
        int fd = -1;
        int index = 0;
        std::string in;
        WireUser user;
        bool joined = false;
        int32_t roomId = 0; // 0: not in a room
        uint32_t peer = 0;  // the client's address, network order
        std::string keepAliveItems;
        bool hangUp = false; // closed once the server's thread is done with it
        uint64_t freeGiftSinceMs = 0; // when the member's last free gift came
    };

    void Loop();
    void Accept();
    // False when the connection is to be closed.
    bool Read(Connection& c);
    void Handle(Connection& c, const RoomFrame& frame);
    void HandleLogin(Connection& c, const RoomFrame& frame);
    void HandleChat(Connection& c, const RoomFrame& frame);
    // A resident of the sender's room answers a whisper addressed to him; false when none is there.
    bool AnswerWhisper(const Connection& c, int32_t residentId);
    void HandleFindUser(Connection& c, const RoomFrame& frame);
    void HandleCommand(Connection& c, const RoomFrame& frame);
    void HandleUnmute(Connection& c, const RoomFrame& frame);
    void HandleRoomRequest(Connection& c, const RoomFrame& frame);
    void HandleSetTime(Connection& c, const RoomFrame& frame);
    void HandleSetPassword(Connection& c, const RoomFrame& frame);
    void HandleQueryIp(Connection& c, const RoomFrame& frame);
    void HandleData(Connection& c, const RoomFrame& frame);
    void HandleTransfer(Connection& c, const RoomFrame& frame);
    void HandleTempManager(Connection& c, const RoomFrame& frame);
    void HandleHorn(Connection& c, const std::string& data);
    void HandlePackageHorn(Connection& c, int32_t sub, const std::string& data);
    // The free-gift timer frame: the gifts held and the seconds since the last came.
    void SendFreeGiftTimer(Connection& c, int32_t elapsedSeconds);
    void RunFreeGifts();
    // A horn item to the members of every room but the sender's connection.
    void RelayHorn(int32_t kind, const std::string& item, const Connection* sender);
    int32_t TakeHornResult();
    void HandleMic(Connection& c, const RoomFrame& frame);
    // After an entry: the AV servers, the AV parameters and who sits where.
    void SendAvItems(Connection& c);
    void SendJackpotItems(Connection& c);
    void SendCatalogue(Connection& c);
    void HandleGift(Connection& c, const std::string& request);
    // A gift with the flag at 34 set: to a room (a class of its users) or to a
    // user who may be in another room; the cheque pays its amount at 36.
    void HandleFlaggedGift(Connection& c, const std::string& request, GiftNotice g);
    void HandlePackageProp(Connection& c, const std::string& json);
    void EchoGift(const GiftNotice& gift);
    // Fireworks (28), set-stage (30) and the point exchange (7); false for others.
    bool HandleSpecialGiftRequest(Connection& c, int32_t sub, const std::string& data);
    bool SendToUserLocked(int32_t userId, const std::string& bytes);
    // Takes a user out of the room: a resident goes, a connection stays open.
    void PutOut(int32_t roomId, int32_t userId);
    // The users of the room as it lists them, with the server's role words.
    std::vector<WireUser> ListedUsers(int32_t roomId) const;
    WireUser AsListed(int32_t roomId, WireUser user) const;
    const WireUser* FindListed(int32_t roomId, int32_t userId, WireUser& out) const;
    int32_t Role(int32_t roomId, int32_t userId, int32_t sentWord) const;
    std::pair<uint32_t, int32_t> SettingsOf(int32_t roomId) const;
    void RunGenerators();
    void RunChurn();
    void ChurnOnce(int32_t roomId, size_t step);
    void RunScheduledPushes();
    void Arrive(int32_t roomId, const WireUser& user);
    bool SendToRoom(int32_t roomId, const std::string& bytes); // false: nobody there
    // Takes the connection's user out of its room and tells the others.
    void LeaveRoom(Connection& c);
    void SendTo(const Connection& c, const std::string& bytes);
    void SendToOthers(const Connection& c, const std::string& bytes);
    void Close(Connection& c);
    uint64_t NowMs() const;

    Options m_options;
    uint32_t m_address = 0;
    uint16_t m_port = 0;
    int m_listen = -1;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_stalled{false};
    std::atomic<int> m_accepted{0};
    std::thread m_thread;
    uint64_t m_startMs = 0;

    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::vector<Connection> m_connections;
    std::map<int32_t, int32_t> m_enterResults;
    std::map<int32_t, std::string> m_passwords; // 64 bytes each
    std::map<int32_t, Room> m_rooms;
    std::map<int32_t, int32_t> m_roles;
    std::map<int32_t, uint32_t> m_addresses;
    std::map<int32_t, Generator> m_generators;
    struct Churn {
        ChurnGenerator script;
        uint64_t startMs = 0;
        size_t steps = 0;
        int32_t nextId = 48000001;
    };
    std::map<int32_t, Churn> m_churns;
    std::map<int32_t, int32_t> m_moved; // room id → the code its entries get
    std::map<int32_t, int32_t> m_entrySeats; // user id → the seat he takes on entering
    PropCatalogue m_catalogue;
    std::map<int32_t, int64_t> m_balances;
    std::map<std::pair<int32_t, int32_t>, int64_t> m_packages; // {user, prop} → count
    bool m_giftEcho = false;
    int32_t m_setStageAnswer = 0;
    std::map<int32_t, int64_t> m_points;
    std::map<int32_t, std::vector<LuckyAward>> m_luckyAwards;
    std::map<int32_t, LuckyWins> m_luckyWins;
    std::vector<TimedPush> m_scheduled;
    size_t m_pushesSent = 0;
    std::map<int32_t, uint64_t> m_firstMemberMs; // room id → when it first had a member
    std::vector<RoomReceived> m_received;
    bool m_dropRequested = false;
    int32_t m_nextHornResult = 0;
    int32_t m_dropUser = 0; // 0: every connection
};

} // namespace fake
