// What the big-screen room's mic events act on: host video bar 1, the two
// fans-mic popups, the private seat lists, the user bar, the chat panes, the
// room connection and the room window's own operations. The window
// implements it over its children; tests use fakes.
#pragma once

#include "cstring.h"
#include "management_records.h"
#include "private_mic_seats.h"
#include "room_user_record.h"

#include <optional>

class IBigScreenMicHost {
public:
    virtual ~IBigScreenMicHost() = default;

    // Host video bar 1, the host screen: whether its window exists and whom
    // it shows; mode 1 shows the viewer, 2 another user, 0 clears the bar.
    virtual bool HasHostBar() const = 0;
    virtual LONG HostBarUser() const = 0;
    virtual void ShowOnHostBar(LONG userId, const CString& name, int mode) = 0;

    // The fans-mic popups of seats 2 and 3: whether the popup object exists,
    // whether it has a window, whom it shows.
    virtual bool HasFansPopup(int seat) const = 0;
    virtual bool FansPopupHasWindow(int seat) const = 0;
    virtual LONG FansPopupUser(int seat) const = 0;
    // A new kind-1 popup for the seat, connected to the room's AV server and
    // placed at the client point; false when its window cannot be created
    // (the object then stays without a window).
    virtual bool CreateFansPopup(int seat, POINT clientPoint) = 0;
    virtual void DestroyFansPopup(int seat) = 0;
    // mode as for the host bar; a shown user starts with the sound off.
    virtual void ShowOnFansPopup(int seat, LONG userId, const CString& name, int mode) = 0;
    virtual bool IsMinimised() const = 0;
    virtual RECT ClientRect() const = 0;

    // The private-mic list bar applies a change and answers the record of its
    // target; none when the target is not in the room or the bar has no window.
    virtual std::optional<RoomUserRecord> ApplyToMicListBar(const MicRequestRecord& change) = 0;
    virtual void RefreshUser(const RoomUserRecord& user) = 0;

    // The room connection: a user of its table; a seat bit (0x2 public seat,
    // 0x4 private seat) set or cleared in his state word, answering the
    // updated record; the room's settings.
    virtual std::optional<RoomUserRecord> FindUser(LONG userId) const = 0;
    virtual std::optional<RoomUserRecord> SetSeatBit(LONG userId, LONG bit, bool on) = 0;
    virtual DWORD RoomSettings() const = 0;

    // Chat lines: system texts of kind 11 and 12, a system message of a kind,
    // and notice lines with a watch link on their user (kind 503 for a
    // private seat, 506 and 507 for fans mics one and two).
    virtual void ShowSystemText(const CString& html) = 0;
    virtual void ShowSystemText12(const CString& html) = 0;
    virtual void ShowSystemMessage(const CString& html, int kind) = 0;
    virtual void AddMicNotice(int kind, LONG userId, const CString& html) = 0;
    virtual CString GetMicName(int position) const = 0;
    // Whether a seat's take and leave are told in the public seats' form
    // (kind 12); the other seats are told as private seats are.
    virtual bool AnnouncesAsPublicSeat(LONG seat) const { return seat <= 3; }

    // The room window's operations: a private-mic popup opened (op 0) or
    // closed (op 1), and the seat of the last one closed; the mic buttons.
    virtual void OnPrivateMicVideo(int op, LONG userId) = 0;
    virtual LONG LastPrivateMicPosition() const = 0;
    virtual void UpdateOwnMicButtons(LONG userId, int state) = 0;
    virtual void AutoOnMic(int on) = 0;
    // Restarts the timer that takes the viewer off the mic in five minutes.
    virtual void RestartAutoOffTimer() = 0;
    virtual PrivateMicSeatLists& Seats() = 0;

    // The viewer: id, own room record (role, badge and state words; his
    // account record's state word follows it), and the global markers.
    virtual LONG ViewerId() const = 0;
    virtual RoomUserRecord& ViewerRecord() = 0;
    virtual void SetViewerOnMic(int onMic) = 0;
    virtual void SetViewerOnHostScreen(int onHostScreen) = 0;
};
