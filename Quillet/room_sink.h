// The interface through which Quillet reports what the room server says.
// The caller implements it; every call runs on the session's network thread
// and its records are valid only during the call, so an implementation
// copies what it keeps. A (data, length) pair gives the bytes the frame
// really holds: a reader never needs to look past `length`.
#pragma once

#include "room_records.h"
#include "room_text_records.h"
#include "room_user_record.h"

// The slots in their order: (name, parameters, arguments).
#define QUILLET_ROOM_SINK_SLOTS(X)                                                              \
    X(OnEnterResult, (LONG result, LONG roomId), (result, roomId))                              \
    X(OnKickResult, (LONG result, LONG roomId), (result, roomId))                               \
    X(OnMuteResult, (LONG result, LONG roomId), (result, roomId))                               \
    X(OnSendDataResult, (LONG result, LONG roomId), (result, roomId))                           \
    X(OnChatResult, (LONG result, LONG roomId), (result, roomId))                               \
    X(OnUserLeave, (LONG userId), (userId))                                                     \
    X(OnUserEnter, (const RoomUserRecord* user, LONG flag, LONG mode), (user, flag, mode))      \
    X(OnServerTimer, (LONG value, LONG remaining), (value, remaining))                          \
    X(OnCarInfo, (const RoomCarRecord* car, LONG flag, LONG reserved), (car, flag, reserved))   \
    X(OnUserKicked, (const RoomUserCommand* record), (record))                                  \
    X(OnChatMessage, (const RoomChatRecord* chat, LONG live), (chat, live))                     \
    X(OnRoomInfo, (const RoomInfoRecord* info, LONG live), (info, live))                        \
    X(OnRoomText, (const RoomTextRecord* text, LONG live), (text, live))                        \
    X(OnBroadcast, (const RoomBroadcastRecord* broadcast, LONG live), (broadcast, live))        \
    X(OnHornMessage, (const RoomHornRecord* horn, LONG live), (horn, live))                     \
    X(OnRoomRecord368, (const RoomRecord368* record), (record))                                 \
    X(OnRoomParams, (DWORD address, LONG roomId, LONG port), (address, roomId, port))           \
    X(OnUserMuted, (const RoomUserCommand* record), (record))                                   \
    X(OnUserUnmuted, (const RoomUnmuteCommand* record), (record))                               \
    X(OnRoomItem11, (const RoomSmallRecord* record), (record))                                  \
    X(OnRoomItem10, (const RoomItem10Record* record), (record))                                 \
    X(OnRoomItem12, (const RoomItem12Record* record), (record))                                 \
    X(OnServerChanged, (LONG result, LONG roomId), (result, roomId))                            \
    X(OnGiftNotify, (const BYTE* data, LONG length), (data, length))                            \
    X(OnRoomNotify4, (const BYTE* data, LONG length), (data, length))                           \
    X(OnBalance, (LONG a, LONG b, LONG c, LONG d, LONG e), (a, b, c, d, e))                     \
    X(OnRoomNotify3, (const BYTE* record, LONG length), (record, length))                       \
    X(OnRoomNotify5, (const BYTE* data, LONG length), (data, length))                           \
    X(OnMicRequestResult, (const BYTE* body, LONG length), (body, length))                      \
    X(OnRoomItem13, (const RoomSmallRecord* record), (record))                                  \
    X(OnRoomState, (const BYTE* data, LONG length), (data, length))                             \
    X(OnUserUpdate, (const RoomUserUpdate* record), (record))                                   \
    X(OnManagerResult, (const BYTE* data, LONG length), (data, length))                         \
    X(OnUserIp, (const BYTE* body, LONG length), (body, length))                                \
    X(OnPointsResult, (const BYTE* data, LONG length), (data, length))                          \
    X(OnRoomItem17, (const BYTE* data, LONG length), (data, length))                            \
    X(Reserved36, (LONG a, LONG b), (a, b))                                                     \
    X(OnRoomItem18, (const BYTE* data, LONG length), (data, length))                            \
    X(OnRoomItem19, (const BYTE* data, LONG length), (data, length))                            \
    X(OnRoomNotify8, (const BYTE* data, LONG length), (data, length))                           \
    X(OnPasswordResult, (LONG result), (result))                                                \
    X(OnRoomEvent2013, (), ())                                                                  \
    X(OnHornNotify, (const BYTE* data, LONG length), (data, length))                            \
    X(OnFindUserResult, (LONG error, const RoomUserRecord* user), (error, user))                \
    X(OnInvisibleResult, (const RoomInvisibleResult* result), (result))                         \
    X(OnRoomItem20, (const BYTE* data, LONG length), (data, length))                            \
    X(OnTempManagerResult, (const BYTE* data, LONG length), (data, length))                     \
    X(OnTreasureBox, (const BYTE* data, LONG length), (data, length))                           \
    X(OnRoomItem22, (LONG value), (value))                                                      \
    X(OnRoomHeader, (const BYTE* data, LONG length), (data, length))                            \
    X(OnBlacklistResult, (const BYTE* data, LONG length), (data, length))                       \
    X(OnTempManagerList, (const BYTE* data, LONG length), (data, length))                       \
    X(OnPropVersion, (const BYTE* data, LONG length), (data, length))                           \
    X(OnRoomItem30, (const BYTE* data, LONG length), (data, length))                            \
    X(OnRoomItem31, (LONG value), (value))                                                      \
    X(OnPropCatalogue, (const BYTE* data, LONG length), (data, length))                         \
    X(OnGrabStar24, (const BYTE* data, LONG length), (data, length))                            \
    X(OnGrabStar25, (const BYTE* data, LONG length), (data, length))                            \
    X(OnRoomText19, (const BYTE* data, LONG length), (data, length))                            \
    X(OnRoomItem29, (LONG value), (value))                                                      \
    X(OnRoomItem28, (const BYTE* data, LONG length), (data, length))                            \
    X(OnUserRecordEx, (const RoomUserRecord* user, LONG kind), (user, kind))                    \
    X(OnPaperCraneResult, (const BYTE* data, LONG length), (data, length))                      \
    X(OnRoomJson29, (const BYTE* data, LONG length), (data, length))                            \
    X(OnRoomList47, (LONG value, const RoomValueList* list), (value, list))                     \
    X(OnSetStageResult, (const BYTE* data, LONG length), (data, length))                        \
    X(OnGrabStar31, (const BYTE* data, LONG length), (data, length))                            \
    X(OnRoomItem37, (const char* text, LONG length), (text, length))

// CRoomSession calls these slots through Notify while it handles a frame or a connection event.
// Converted records lie in one session buffer that the next record overwrites, so a kept pointer
// soon shows other data. Some arguments may be null: OnUserEnter gets a null user with mode 1
// before the items of a login reply and with mode 2 after them, and mode 0 with each real user;
// OnFindUserResult gets a null user with a non-zero error. The `live` argument is 0 for items from
// a keep-alive reply and 1 otherwise. The destructor is protected, so deleting through this
// interface does not compile.
class IRoomSink {
public:
// Turns one line of the list into a pure virtual method. The params column brings its own
// parentheses, which also keep its commas from splitting the macro's arguments, so OnKickResult
// becomes `virtual void OnKickResult(LONG result, LONG roomId) = 0;`. The args column holds the
// same names without their types, as a call that passes them on would need; a declaration has no
// use for it.
#define QUILLET_DECLARE_SLOT(name, params, args) virtual void name params = 0;
    // The methods are declared in the order of the list, and virtual calls depend on that order.
    // Inserting, removing or moving a line changes the place of the slots after it, so Quillet and
    // the code that implements the sink must be built from the same list. Because every slot is
    // pure, a class that leaves one out stays abstract and cannot be created; a new slot therefore
    // has to be added to each implementation before it compiles again.
    QUILLET_ROOM_SINK_SLOTS(QUILLET_DECLARE_SLOT)
#undef QUILLET_DECLARE_SLOT

protected:
    // The library never frees a sink.
    ~IRoomSink() = default;
};

// Each line of the list becomes `+1`, whatever its columns hold, so a list of three slots would
// give `0 +1 +1 +1`, which is 3. The leading 0 belongs to the assertion below, and addition binds
// tighter than `==`, so the sum needs no parentheses.
#define QUILLET_COUNT_SLOT(name, params, args) +1
// Fails the build when a slot is added or dropped without this number being changed as well. It
// checks the count only: swapping two lines or changing a slot's parameters still passes, so those
// edits need care by hand. Counted from 0, OnEnterResult is slot 0, Reserved36 is slot 36 and
// OnRoomItem37 is slot 67. Reserved36 therefore has to stay in the list, because without it
// OnRoomItem18 and all later slots would move up by one.
static_assert(0 QUILLET_ROOM_SINK_SLOTS(QUILLET_COUNT_SLOT) == 68);
#undef QUILLET_COUNT_SLOT
