// The room window's line to its room server: it owns one Quillet object,
// builds the entry, keeps the room's users and chat settings, forwards the
// room requests with the current room id, and is Quillet's sink. Sink calls
// come on Quillet's network thread; they queue notices and post them to the
// room window through its IRoomWindowTarget.
//
// Threads: everything but the IRoomSink slots runs on the UI thread. Lock 1
// guards the notice list, the user table, the resync marks, the chat settings
// and the redirect triple; lock 2 the held-back chat counter, taken alone or
// inside lock 1.
#pragma once

#include "cstring.h"
#include "quillet.h"
#include "room_notice.h"
#include "room_session_records.h"
#include "room_window_target.h"
#include "sync.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <vector>
#include <optional>
#include <unordered_map>

class CRoomConnection : public IRoomSink {
public:
    // How the Quillet object is made and released (tests record the calls).
    struct QuilletFactory {
        std::function<CQuillet*()> create = &CreateQuilletObject;
        std::function<void(CQuillet*)> release = &ReleaseQuilletObject;
    };
    static void SetQuilletFactory(QuilletFactory factory);

    CRoomConnection();
    ~CRoomConnection();
    CRoomConnection(const CRoomConnection&) = delete;
    CRoomConnection& operator=(const CRoomConnection&) = delete;

    // Seconds since 1970 for the notices' times (tests give their own); set
    // before the session runs.
    void SetClock(std::function<long long()> clock);

    // Lifecycle and entry.
    // Once, from the window's dialog initialisation: 0 when Quillet cannot be made.
    int Create(IRoomWindowTarget* target);
    // Forgets the window, waiting for a post or send the network thread is
    // making to it (a closing window answers at once), so the window may go
    // as soon as this returns; with destroy the session's thread is stopped
    // and Quillet released. The room id and the server address stay.
    void Release(int destroy);
    // 1 when Quillet took the entry; the result comes as WM_ROOM_CONNECT_STATE.
    int EnterRoom(DWORD address, LONG roomId, LONG port, LONG partner, const CString& password);
    // roomId 0: the current room.
    int ReEnterRoom(DWORD address, LONG roomId, LONG port);
    int ReEnterSameRoom();
    void LeaveRoom();
    void ChangeServer(LONG roomId, DWORD address, LONG port);
    void SetInRoom(int inRoom) { m_bInRoom = inRoom; }
    int IsInRoom() const { return m_bInRoom; }
    // The room while the entry is confirmed, else 0.
    LONG GetRoomId() const { return m_bInRoom ? m_nRoomId : 0; }
    // The room entered or being entered (0 after LeaveRoom).
    LONG GetCurrentRoomId() const { return m_nRoomId; }
    void SetUserRecord();
    void SetUserExtra();
    void PostToWindow(UINT message, WPARAM wParam, LPARAM lParam);

    DWORD GetServerAddress() const { return m_dwAddress; }
    LONG GetServerPort() const { return m_nPort; }
    LONG GetPartner() const { return m_nPartner; }
    const RoomLoginRecord& GetLoginRecord() const { return m_login; }
    // The Quillet object (null before Create and after Release (1)).
    CQuillet* GetQuillet() const { return m_pQuillet; }
    // The triple WM_ROOM_REENTER points at: {server ip, port, room id}.
    void GetRedirect(LONG out[3]) const;

    // Forwarders: 0 and nothing sent without the Quillet object; "room" ones
    // also while no room is entered.
    void SetKeepAliveValues(LONG a, LONG b);
    LONG KickUser(RoomUserCommand* record);                       // room
    LONG MuteUser(RoomUserCommand* record);                       // room
    LONG UnmuteUser(RoomUnmuteCommand* record);                   // room
    LONG SendChat(const void* record, LONG length, LONG target, LONG target2); // room
    LONG SendData(const void* data, LONG length, LONG kind);      // room
    LONG SetRoomPassword(const char* text, LONG length, LONG roomId); // room
    // gift: a GiftRequest; the room id goes to its byte 28.
    LONG SendGift(BYTE* gift, LONG mode);                         // room
    LONG QueryPropVersion(LONG userId);                           // room
    LONG MicRequest(const void* record);                          // room, 16 bytes
    LONG SetRoomTime(const void* record);                         // room
    LONG SetManager(LONG a, LONG b);                              // room
    LONG AddToBlacklist(LONG a, LONG b);                          // room
    LONG QueryUserIp(LONG userId);                                // room
    LONG ExchangePoints(LONG a);                                  // room
    LONG TransferUsers(LONG sourceRoom, LONG targetRoom);         // room; 0 when either is 0
    LONG SendHorn(const WCHAR* text, LONG length, LONG c);        // room skips the call; always 1
    void SetInvisible(LONG flag);                                 // room
    void RequestFindUser(LONG userId);
    LONG UpdateUserInfo();
    void SetTempManager(LONG operation, LONG userId);             // room
    LONG RequestPropCatalogue(LONG userId);
    LONG SendAVReport(LONG a, LONG b, LONG c);
    LONG SendJsonRequest(LONG a, const void* text, LONG b, LONG c);
    LONG SendFireworks(LONG a, const char* text, LONG b, LONG c);
    LONG SetStage(LONG a, const char* data, LONG b);
    LONG GrabStarRequest24(LONG a);
    LONG GrabStarRequest25(LONG a);
    LONG GrabStarRequest31(LONG a, const char* data, LONG b);
    LONG SendRoomRequest26(LONG a, const void* b, LONG c);
    LONG SendRoomRequest27(LONG a, const char* b, LONG c);

    // The user table. Every reader gets a copy taken under lock 1, so none
    // races the network thread's in-place update of a record.
    std::optional<RoomUserRecord> FindUser(LONG userId) const;
    int GetUser(LONG userId, RoomUserRecord* out) const;
    // name: 32 units; flags and word2 may be null.
    int GetUserInfo(LONG userId, WCHAR* name, DWORD* flags, LONG* word2) const;
    std::optional<RoomUserRecord> SetUserFlags(LONG userId, DWORD clear, DWORD set);
    std::optional<RoomUserRecord> SetUserFlags2(LONG userId, LONG clear, LONG set);
    std::optional<RoomUserRecord> SetUserValues(LONG userId, LONG value1, LONG value2);
    // update: the 28-byte user update (user id first).
    std::optional<RoomUserRecord> UpdateUserRecord(const BYTE* update);
    void ClearUserMicState(LONG userId);
    // A user took seat 1 to 3 (public) or 4 and up (private); 0: none.
    std::optional<RoomUserRecord> SetUserSeat(LONG userId, LONG seat);
    // The mic position alone, as the mic queue bars write it.
    std::optional<RoomUserRecord> SetUserMicPosition(LONG userId, LONG position);
    void RemoveUser(LONG userId);
    void ClearUsers();
    size_t UserCount() const;
    // Network thread, for each user report. mode 1 starts a full list, mode
    // 2 ends it (users not reported since are posted as gone); otherwise the
    // record is added or replaces the user's. 1 when the record is in the
    // table; *isNew says whether it was added.
    int MergeUser(const RoomUserRecord* record, int* isNew, LONG mark, LONG mode);
    void SetRoomSettings(const RoomChatSettings* settings);
    void GetRoomSettings(RoomChatSettings* out) const;

    // The notice queue.
    // A zeroed notice with a copy of length bytes, queued; null when out of memory.
    RoomNotice* QueueNotice(LONG type, const void* data, LONG length);
    // UI thread, for every notice the window has handled (all but type 21):
    // frees it, and with it the waiting lines before it older than 180 s.
    void ReleaseNotice(RoomNotice* notice);
    void ClearNotices();
    // Timer 1005: posts the oldest waiting chat lines, (count - 1) / 7 + 1 of them.
    int FlushQueuedChat();
    size_t QueuedNoticeCount() const;
    LONG HeldBackCount() const;

    // Quillet's reports (network thread).
#define ROOM_CONNECTION_DECLARE_SLOT(name, params, args) void name params override;
    QUILLET_ROOM_SINK_SLOTS(ROOM_CONNECTION_DECLARE_SLOT)
#undef ROOM_CONNECTION_DECLARE_SLOT

private:
    struct QueuedNotice {
        RoomNotice* notice;
        bool posted; // handed to the window for display and not released yet
    };
    RoomUserRecord* FindLocked(LONG userId) const;
    // Under lock 1: the user's record changed in place, a copy of it after.
    template <typename Change>
    std::optional<RoomUserRecord> ChangeUser(LONG userId, Change change)
    {
        std::lock_guard<CCriticalSection> lock(m_lock1);
        RoomUserRecord* user = FindLocked(userId);
        if (!user)
            return std::nullopt;
        change(*user);
        return *user;
    }
    // Copies min(length, layout) bytes and zero-fills to layout (at least the
    // copy); queued under lock 1, marked posted when it goes out for display.
    RoomNotice* Enqueue(LONG type, const void* data, LONG length, LONG layout, LONG extra, bool posted);
    // Queues and posts as WM_ROOM_NOTIFY: posted type, recorded type.
    void PostNotice(LONG type, const void* data, LONG length, LONG layout, LONG extra = 0);
    void PostNoticeAs(LONG posted, LONG recorded, const void* data, LONG length, LONG layout, LONG extra);
    void PostTextNotice(LONG type, const void* data, LONG length, LONG layout);
    void FreeEntry(std::list<QueuedNotice>::iterator it);
    LRESULT SendToWindow(UINT message, WPARAM wParam, LPARAM lParam);
    void PostEntryNewcomers();
    // The window while it is held, counted as in use until the call returns.
    IRoomWindowTarget* AcquireTarget();
    void ReturnTarget();
    void ResetFlood();

    CQuillet* m_pQuillet = nullptr;
    std::mutex m_targetLock;
    std::condition_variable m_targetIdle;
    IRoomWindowTarget* m_target = nullptr; // m_targetLock
    int m_nTargetCalls = 0;                // m_targetLock
    std::function<long long()> m_clock;
    RoomLoginRecord m_login{};
    LONG m_nRoomId = 0;
    DWORD m_dwAddress = 0;
    LONG m_nPort = 0;
    LONG m_nPartner = 0;
    int m_bInRoom = 0;

    mutable CCriticalSection m_lock1;
    mutable CCriticalSection m_lock2;
    LONG m_nHeldBack = 0;           // lock 2
    std::atomic<int> m_bBurst{0};   // a burst began and the window was told
    LONG m_redirect[3] = {};        // lock 1
    RoomChatSettings m_settings{};  // lock 1
    std::list<RoomUserRecord*> m_users;             // lock 1, arrival order
    std::unordered_map<LONG, int> m_resyncMarks;    // lock 1, user id -> seen
    // The newcomers of the entry list being walked, posted as one notice
    // before anything else goes to the window.
    std::mutex m_entryLock;
    bool m_bWalkingEntryList = false;  // m_entryLock
    std::vector<LONG> m_entryNewcomers; // m_entryLock
    LONG m_nEntryMark = 0;              // m_entryLock
    std::list<QueuedNotice> m_notices;              // lock 1, queueing order
};

// The password as the room server compares it: enciphered, upper-case
// hexadecimal, UTF-8, at most 64 bytes (all zero when empty).
void FillRoomPassword(RoomLoginRecord& login, const CString& password);
