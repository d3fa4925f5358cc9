// A room window stand-in for the management commands and results: a user
// table, a viewer, scripted answers, and every call written down as a line.
#pragma once

#include "rank_words.h"
#include "room_management_target.h"
#include "textconv.h"

#include <map>
#include <string>
#include <vector>

// Commands and results reach this class through the interface. Queries are answered from the
// public fields a test fills in beforehand, and overrides that act append text to calls through
// Call. Because that text keeps arrival order, one comparison of calls checks both what was done
// and in which sequence.
class RecordingRoom : public IRoomManagementTarget {
public:
    RoomViewer viewer = Viewer("");
    CString nick = u"tester";
    DWORD extraFlags = 0;
    LONG roomId = 10001;
    std::map<LONG, RoomUserRecord> users;
    // Indexed by seat number, so slot 0 stays unused: GetMicUserId reads slots 1 to 3.
    LONG micUsers[4] = {};
    // The reply Confirm gives to every question; set it to false to follow the path where the user
    // declines.
    bool answer = true;
    bool hornDialog = false;
    LONG firstBalance = 0;

    std::vector<std::string> calls;
    std::vector<std::u16string> lines;
    std::vector<CString> questions;
    // The lines "kick" and "mute" carry no fields, so the whole records are kept here for tests
    // that check them.
    std::vector<UserCommandRecord> kicks, mutes;
    std::vector<UnmuteCommandRecord> unmutes;

    // Adding an id a second time overwrites the earlier record.
    void AddUser(const char* ranks, LONG id, const char16_t* name)
    {
        RoomUserRecord r = Target(ranks, static_cast<DWORD>(id));
        // copy() writes at most 31 units and no terminator. A shorter name is ended by the zeros
        // Target left in the record.
        CString(name).str().copy(r.name, 31);
        users[id] = r;
    }

    RoomViewer GetViewer() const override { return viewer; }
    CString GetViewerNick() const override { return nick; }
    DWORD GetViewerExtraFlags() const override { return extraFlags; }
    LONG GetCurrentRoomId() const override { return roomId; }
    // The pointer leads into users. A std::map keeps it valid while other ids are added, but
    // erasing this entry would leave it dangling.
    const RoomUserRecord* FindUser(LONG userId) const override
    {
        auto it = users.find(userId);
        return it == users.end() ? nullptr : &it->second;
    }
    // Any seat outside 1 to 3 reads as empty, which also keeps the index inside the array.
    LONG GetMicUserId(int seat) const override { return seat >= 1 && seat <= 3 ? micUsers[seat] : 0; }

    bool Confirm(const CString& text) override
    {
        questions.push_back(text);
        return answer;
    }
    void ShowSystemMessage(const CString& html, int kind) override
    {
        lines.push_back(html.str());
        // Kind -1 leaves its text in lines alone. Other kinds also enter calls, so their place
        // among the commands can be checked.
        if (kind != -1)
            Call("line kind " + std::to_string(kind));
    }
    void CopyToClipboard(const CString& text) override { Call("copy " + WideToUtf8(text.str())); }

    void KickUser(const UserCommandRecord& r) override { kicks.push_back(r); Call("kick"); }
    void MuteUser(const UserCommandRecord& r) override { mutes.push_back(r); Call("mute"); }
    void UnmuteUser(const UnmuteCommandRecord& r) override { unmutes.push_back(r); Call("unmute"); }
    void MicRequest(const MicRequestRecord& r) override
    {
        Call("mic " + Join({r.ownId, r.operation, r.seat, r.targetId}));
    }
    void SetManager(LONG t, LONG op) override { Call("manager " + Join({t, op})); }
    void SetTempManager(LONG op, LONG t) override { Call("temp " + Join({op, t})); }
    void AddToBlacklist(LONG t, LONG op) override { Call("blacklist " + Join({t, op})); }
    void QueryUserIp(LONG t) override { Call("ip " + std::to_string(t)); }
    void SetInvisible(LONG on) override { Call("invisible " + std::to_string(on)); }

    void ApplyRoleChange(LONG id, int code) override { Call("role " + Join({id, code})); }
    void ClearUserMicState(LONG id) override { Call("clear mic " + std::to_string(id)); }
    void SetUserFlags(LONG id, DWORD clear, DWORD set) override
    {
        // The casts are needed because a braced list of LONG refuses a narrowing DWORD. A mask
        // with bit 31 set therefore prints as a negative number.
        Call("flags " + Join({id, static_cast<LONG>(clear), static_cast<LONG>(set)}));
    }
    void SetInvisibleMark(LONG id, bool on) override { Call(std::string(on ? "mark " : "unmark ") + std::to_string(id)); }
    // Leaving and entering are recorded without touching users, so FindUser goes on returning what
    // the test put there.
    void OnUserLeft(LONG id) override { Call("left " + std::to_string(id)); }
    void OnUserEntered(const RoomUserRecord& r) override { Call("entered " + std::to_string(r.userId)); }
    void RemoveMicQueueUser(const RoomUserRecord& r) override { Call("unqueue " + std::to_string(r.userId)); }
    void SetViewerInvisibleBit(bool on) override { Call(on ? "viewer invisible" : "viewer visible"); }
    void UpdateOnlineState() override { Call("online state"); }

    // The first balance is kept as well as recorded, because GetFirstBalance must hand it back
    // later; the second is recorded alone.
    void StoreFirstBalance(LONG v) override { firstBalance = v; Call("first " + std::to_string(v)); }
    void StoreSecondBalance(LONG v) override { Call("second " + std::to_string(v)); }
    LONG GetFirstBalance() const override { return firstBalance; }
    void OnBalanceChanged() override { Call("balance changed"); }
    void ShowStageBarBalances(LONG a, LONG b) override { Call("stage bar " + Join({a, b})); }
    bool HasHornDialog() const override { return hornDialog; }

private:
    void Call(const std::string& call) { calls.push_back(call); }
    // Separates values by one space with none in front: {3, 4} becomes "3 4".
    static std::string Join(std::initializer_list<LONG> values)
    {
        std::string out;
        for (LONG v : values)
            out += (out.empty() ? "" : " ") + std::to_string(v);
        return out;
    }
};
