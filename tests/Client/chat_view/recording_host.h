// A room window for the chat windows' tests: it records what they ask of
// it and knows the users it is given.
#pragma once

#include "chat_view_host.h"
#include "recording_wnd.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// A room window that records what a chat window asks of it.
class RecordingHost : public IChatViewHost {
public:
    // The pointer leads to a member, so it holds good only while this host lives; a chat window
    // that keeps it has to go first.
    CWnd* RoomWindow() override { return &window; }
    bool IsRoomMinimized() override { return minimized; }
    void ShowSystemMessage(const CString& text, int kind) override { systemLines.push_back({text, kind}); }
    void SetUserManagerFlag(DWORD, int) override {}
    void MicStateChanged(int, DWORD) override {}
    bool HasWatcher(DWORD) const override { return false; }
    void AddWatcher(DWORD) override {}
    void ShowGift(const BYTE*, int) override {}
    // As the room window does: the echo comes back as a received line.
    void AddRoomChat(const void* record) override
    {
        // Calling an empty std::function throws, so a test that sets no echo has the record
        // dropped here.
        if (echo)
            echo(record);
    }
    void FlashIfInactive() override {}
    void NotifyRoomWindow() override {}
    void ShowHornDialog(const CString&) override { ++hornDialogs; }
    void OpenUserMenu(const RoomUserRecord&) override {}
    bool SendChat(const void* record, int length, DWORD target, DWORD) override
    {
        // The length counts bytes, and the bytes are copied, so a test can read them after the
        // caller's record is gone. Both lists grow by one in the same call, which keeps sent[i]
        // and targets[i] together.
        sent.emplace_back(static_cast<const BYTE*>(record), static_cast<const BYTE*>(record) + length);
        targets.push_back(target);
        return true;
    }
    bool SendData(const void*, int, int) override { return true; }
    bool SendMicRequest(const ChatMicRequest& request) override
    {
        mic.push_back(request);
        return true;
    }
    bool GetUser(DWORD userId, RoomUserRecord& user) const override
    {
        // The first match wins if an id is listed twice. With no match the caller's record stays
        // as it was, so only the return value tells whether it was filled.
        for (const RoomUserRecord& u : users)
            if (static_cast<DWORD>(u.userId) == userId) {
                user = u;
                return true;
            }
        return false;
    }
    std::vector<RoomUserRecord> GetUsers() const override { return users; }
    DWORD RoomId() const override { return 10001; }
    DWORD ManagerId() const override { return 0; }
    int RoomKind() const override { return roomKind; }
    DWORD HostId() const override { return hostId; }
    const IChatEvents* ChatEvents() const override { return events; }
    // The caller gets the address of the live field, so a value that a test sets later shows
    // through a pointer handed out earlier.
    const int* RoomHornSoundOff() const override { return &hornSoundOff; }
    // The seat is a plain index into four entries, so it has to be 0 to 3.
    LONG GetMicUserId(int seat) override { return seats[seat]; }
    bool ThirdSeatBlocked() const override { return false; }
    void ClearOwnMicSeatFlag() override {}
    void RequestPrivateMic(DWORD, int, int) override {}
    void StopAutoMicTimer() override {}
    void PrivateMicListSizes(size_t& vip, size_t& consent) override
    {
        vip = vipList;
        consent = consentList;
    }

    uitest::RecordingWnd window{CRect(0, 0, 700, 700)};
    std::vector<std::pair<CString, int>> systemLines;
    std::vector<std::vector<BYTE>> sent;
    std::vector<DWORD> targets;
    std::vector<ChatMicRequest> mic;
    std::vector<RoomUserRecord> users;
    LONG seats[4] = {};
    int roomKind = 1;
    size_t vipList = 0, consentList = 0; // private-mic lists
    int hornDialogs = 0;
    DWORD hostId = 0;
    const IChatEvents* events = nullptr;
    int hornSoundOff = 0;
    bool minimized = false;
    std::function<void(const void*)> echo;
};

inline RoomUserRecord Member(LONG id, const char16_t* name, DWORD role = 0)
{
    RoomUserRecord r;
    // The name is copied below without its terminator, so these zeroes end it. For a
    // three-character name 6 bytes are copied, and the zero after them closes the string; the name
    // must therefore be shorter than its field.
    std::memset(&r, 0, sizeof r);
    r.userId = id;
    std::memcpy(r.name, name, std::char_traits<char16_t>::length(name) * 2);
    r.roleWord = role;
    return r;
}

