// What the standard room's mic events act on: its host video bars, its user
// bar, its chat view, the room connection and the room window's own
// operations. The window implements it over its children; tests use fakes.
#pragma once

#include "cstring.h"
#include "private_mic_seats.h"
#include "room_user_record.h"
#include "management_records.h"

#include <optional>

class IStdRoomMicHost {
public:
    virtual ~IStdRoomMicHost() = default;

    // Host video bars 1 to 3: whether the bar's window exists and whom it shows.
    virtual bool HasHostBar(int seat) const = 0;
    virtual LONG HostBarUser(int seat) const = 0;
    // mode 1 shows the viewer, 2 another user, 0 clears the bar.
    virtual void ShowOnHostBar(int seat, LONG userId, const CString& name, int mode) = 0;

    // The user bar: a listed user; a change applied to its mic lists, which
    // answers the listed record; a row refreshed from a record.
    virtual std::optional<RoomUserRecord> FindListedUser(LONG userId) const = 0;
    virtual std::optional<RoomUserRecord> ApplyToUserBar(const MicRequestRecord& change) = 0;
    virtual void RefreshUser(const RoomUserRecord& user) = 0;

    // The room connection: a user of its table; the user's mic position set
    // in the table under its lock (with state bit 0x2 for 1 to 3, 0x4 for 4
    // and up, neither for 0), answering the new record; the room's options.
    virtual std::optional<RoomUserRecord> FindUser(LONG userId) const = 0;
    virtual std::optional<RoomUserRecord> SetUserSeat(LONG userId, LONG position) = 0;
    // The user's queue place alone (0: out of the queue), under the same lock.
    virtual std::optional<RoomUserRecord> SetUserQueuePlace(LONG userId, LONG place) = 0;
    virtual DWORD RoomOptions() const = 0;

    // The chat view's lines: kind 11, kind 12, a message of the given kind,
    // and a private-mic announcement with its user's links (kind 503).
    virtual bool HasChatView() const = 0;
    virtual void ShowSystemText(const CString& html) = 0;
    virtual void ShowSystemText12(const CString& html) = 0;
    virtual void ShowSystemMessage(const CString& html, int kind) = 0;
    virtual void AddPrivateMicNotice(LONG userId, const CString& html) = 0;
    virtual CString GetMicName(int position) const = 0;

    // The room window's operations.
    virtual int FindMicSeat(LONG userId) = 0;
    virtual void OnPrivateMicVideo(int op, LONG userId) = 0;
    // The position of the last private-mic popup opened or closed.
    virtual LONG LastPrivateMicPosition() const = 0;
    virtual void UpdateOwnMicButtons(LONG userId, int state) = 0;
    virtual bool HasManagerBar() const = 0;
    virtual void ResetManagerMicButtons(int state) = 0;
    virtual bool IsOwnPrivateMicVideoShown() const = 0;
    virtual void AutoOnMic(int on) = 0;
    // Restarts the timer that takes the viewer off the mic in five minutes.
    virtual void RestartAutoOffTimer() = 0;
    virtual PrivateMicSeatLists& Seats() = 0;

    // The viewer: id, own record (role word, badge word, state word), the
    // extra flag word of the login, and the on-a-mic value.
    virtual LONG ViewerId() const = 0;
    virtual RoomUserRecord& ViewerRecord() = 0;
    virtual DWORD ViewerExtraFlags() const = 0;
    virtual void SetViewerOnMic(int onMic) = 0;
};
