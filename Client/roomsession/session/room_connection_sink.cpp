// Quillet's reports, on its network thread: each becomes a queued notice
// posted to the room window, or a message of its own. A peer's lengths never
// reach past the bytes received; a short payload is zero-filled to its
// layout.
#include "room_connection.h"

#include "global_data.h"
#include "room_messages.h"

#include <algorithm>
#include <cstring>

namespace {

// Bytes 112 to 175 of the room information hold the password; the end is one past the last, so
// clearing from offset to end covers 64 bytes.
constexpr LONG kPasswordOffset = 112;
constexpr LONG kPasswordEnd = 176;
constexpr LONG kGiftBlock = 68;

// Copies the bytes instead of casting the pointer, since a field in a received payload need not be
// aligned. The value is signed: FF FF reads as -1, so callers must handle negatives, and must have
// checked that both bytes arrived.
SHORT Short(const BYTE* p)
{
    SHORT v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

LONG Long(const BYTE* p)
{
    LONG v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A negative length counts as nothing received, so the bounds worked out from it cannot go
// negative.
LONG Received(LONG length) { return std::max<LONG>(length, 0); }

// A notice of a fixed part of k bytes whose variable part's length is the
// signed 16-bit value at byte 2: bounded by what arrived, never below k.
LONG VariableLength(const BYTE* data, LONG length, LONG k)
{
    length = Received(length);
    // Bytes 2 and 3 must have arrived before they are read; without them the notice is just its
    // fixed part, which Enqueue zero-fills.
    if (!data || length < 4)
        return k;
    // The sum is bounded above by what arrived, then below by k. With k 84, a declared 100 and 150
    // bytes received, 184 is cut to 150; a declared -5 gives 79, which is raised to 84.
    long long declared = Short(data + 2) + static_cast<long long>(k);
    return static_cast<LONG>(std::max<long long>(k, std::min<long long>(declared, length)));
}

// A gift notice: a chain of blocks of 68 bytes and their data, the first
// block's count byte (at 44) saying whether more follow and each further
// block's saying how many.
LONG GiftNoticeLength(const BYTE* data, LONG length)
{
    const long long received = Received(length);
    // The first block must be whole, as its length at byte 2 and its count at byte 44 are read
    // next.
    if (!data || received < kGiftBlock)
        return kGiftBlock;
    // A negative data length counts as 0, so each step of the walk moves on by at least 68 bytes
    // and the loop must end.
    auto blockData = [&](long long at) { return std::max<long long>(0, Short(data + at + 2)); };
    long long total = kGiftBlock + blockData(0);
    if (data[44] != 0) {
        int walked = 0;
        for (;;) {
            const long long at = total;
            // A further block is read only when all its 68 bytes arrived; otherwise the chain ends
            // at the previous block's data.
            if (at + kGiftBlock > received)
                break;
            ++walked;
            total += kGiftBlock + blockData(at);
            // The count compared is that of the block just walked, not the first one's. First data
            // 10 puts the second block at 78; with data 20 the total is 166. A count of 1 there
            // stops the walk, while 2 goes on to a block at 166 if 234 bytes arrived.
            if (walked >= data[at + 44])
                break;
        }
    }
    // The last block's data may claim more than arrived, so the total is cut to the received
    // bytes.
    return static_cast<LONG>(std::max<long long>(kGiftBlock, std::min(total, received)));
}

} // namespace

void CRoomConnection::OnEnterResult(LONG result, LONG roomId)
{
    // The step through DWORD keeps a negative result from being sign-extended into a wider WPARAM;
    // the other result slots do the same.
    PostToWindow(WM_ROOM_CONNECT_STATE, static_cast<WPARAM>(static_cast<DWORD>(result)), roomId);
}

void CRoomConnection::OnKickResult(LONG result, LONG roomId)
{
    PostToWindow(WM_ROOM_KICK_WARNING, static_cast<WPARAM>(static_cast<DWORD>(result)), roomId);
}

void CRoomConnection::OnMuteResult(LONG result, LONG roomId)
{
    PostToWindow(WM_ROOM_RESULT_781, static_cast<WPARAM>(static_cast<DWORD>(result)), roomId);
}

void CRoomConnection::OnSendDataResult(LONG result, LONG roomId)
{
    PostToWindow(WM_ROOM_RESULT_782, static_cast<WPARAM>(static_cast<DWORD>(result)), roomId);
}

void CRoomConnection::OnChatResult(LONG result, LONG roomId)
{
    PostToWindow(WM_ROOM_MUTED, static_cast<WPARAM>(static_cast<DWORD>(result)), roomId);
}

// Only the id is posted; the user's record is not taken out of the table here.
void CRoomConnection::OnUserLeave(LONG userId) { PostToWindow(WM_ROOM_USER_LIST_CHANGED, 0, userId); }

void CRoomConnection::OnUserEnter(const RoomUserRecord* user, LONG flag, LONG mode)
{
    // The walk is marked before the merge, so newcomers reported after this call are collected,
    // not posted one by one.
    if (mode == 1) {
        std::lock_guard<std::mutex> lock(m_entryLock);
        m_bWalkingEntryList = true;
    }
    int isNew = 1;
    const int listed = MergeUser(user, &isNew, flag, mode);
    if (mode == 2) {
        // The batch goes out while the walk is still marked; the mark is cleared afterwards, and
        // later newcomers are posted singly again.
        PostEntryNewcomers();
        std::lock_guard<std::mutex> lock(m_entryLock);
        m_bWalkingEntryList = false;
    }
    // The calls that open and close a list announce no user of their own, and a record that did
    // not reach the table is not announced either.
    if (!listed || mode == 1 || mode == 2)
        return;
    // A newcomer is announced by id alone, with the mark in the upper part of wParam (mark 5 gives
    // 0x50001). A user already in the table goes out as a notice holding a full copy of the
    // record.
    if (isNew) {
        // The newcomers of an entry list go to the window as one batch.
        std::unique_lock<std::mutex> lock(m_entryLock);
        // A newcomer with flag 0 is not part of the list being walked, so it is posted on its own
        // even during a walk.
        if (m_bWalkingEntryList && flag != 0) {
            m_entryNewcomers.push_back(user->userId);
            m_nEntryMark = flag;
            return;
        }
        // The mutex is not recursive and also guards the batch, so it is released before anything
        // is posted.
        lock.unlock();
        // The window copies the record by id when it handles the message: a
        // reset may free the table's record before then.
        PostToWindow(WM_ROOM_USER_UPDATED, (static_cast<WPARAM>(static_cast<DWORD>(flag)) << 16) | 1, user->userId);
    } else
        PostNoticeAs(19, 3, user, sizeof *user, sizeof *user, flag);
}

void CRoomConnection::OnServerTimer(LONG value, LONG remaining)
{
    PostToWindow(WM_ROOM_NOTIFY_798, static_cast<WPARAM>(static_cast<DWORD>(value)), remaining);
}

void CRoomConnection::OnCarInfo(const RoomCarRecord* car, LONG flag, LONG)
{
    PostNotice(31, car, sizeof *car, sizeof *car, flag);
}

// The record is copied into the notice, so the pointer need only last for this call. A null one
// still gives a notice of full size, all zero, because sizeof does not read through it.
void CRoomConnection::OnUserKicked(const RoomUserCommand* record) { PostNotice(3, record, sizeof *record, sizeof *record); }

void CRoomConnection::OnRoomInfo(const RoomInfoRecord* info, LONG live)
{
    if (!info)
        return;
    // Only whether the room has a password is kept; the copy for the window
    // goes without it.
    RoomInfoRecord copy = *info;
    BYTE* bytes = reinterpret_cast<BYTE*>(&copy);
    // The first password byte must be read before the wipe below, or every room would seem to have
    // none.
    g_GlobalData.RoomHasPassword = bytes[kPasswordOffset] != 0 ? 1 : 0;
    std::memset(bytes + kPasswordOffset, 0, kPasswordEnd - kPasswordOffset);
    PostNotice(1, &copy, sizeof copy, sizeof copy, live);
}

void CRoomConnection::OnRoomText(const RoomTextRecord* text, LONG live) { PostNotice(2, text, sizeof *text, sizeof *text, live); }

void CRoomConnection::OnBroadcast(const RoomBroadcastRecord* broadcast, LONG live)
{
    // The posted type travels in wParam, the recorded one in the notice. Room texts are also
    // recorded as 2, so only wParam 20 marks a broadcast.
    PostNoticeAs(20, 2, broadcast, sizeof *broadcast, sizeof *broadcast, live);
}

void CRoomConnection::OnHornMessage(const RoomHornRecord* horn, LONG)
{
    PostNoticeAs(23, 22, horn, sizeof *horn, sizeof *horn, 0);
}

void CRoomConnection::OnRoomRecord368(const RoomRecord368* record) { PostNotice(7, record, sizeof *record, sizeof *record); }

void CRoomConnection::OnRoomParams(DWORD address, LONG roomId, LONG port)
{
    {
        std::lock_guard<CCriticalSection> lock(m_lock1);
        // The triple's order is address, port, room id, unlike the parameters' order.
        m_redirect[0] = static_cast<LONG>(address);
        m_redirect[1] = port;
        m_redirect[2] = roomId;
    }
    // The message points at the member, not at a copy: a second redirect before the handler runs
    // replaces the first. Lock 1 is released before posting.
    PostToWindow(WM_ROOM_REENTER, 0, reinterpret_cast<LPARAM>(m_redirect));
}

void CRoomConnection::OnUserMuted(const RoomUserCommand* record) { PostNotice(8, record, sizeof *record, sizeof *record); }

void CRoomConnection::OnUserUnmuted(const RoomUnmuteCommand* record) { PostNotice(9, record, sizeof *record, sizeof *record); }

void CRoomConnection::OnRoomItem11(const RoomSmallRecord*) {}
void CRoomConnection::OnRoomItem10(const RoomItem10Record*) {}
void CRoomConnection::OnRoomItem12(const RoomItem12Record*) {}

void CRoomConnection::OnServerChanged(LONG result, LONG roomId)
{
    SendToWindow(WM_ROOM_CONNECT_ERROR, static_cast<WPARAM>(static_cast<DWORD>(result)), roomId);
}

void CRoomConnection::OnGiftNotify(const BYTE* data, LONG length)
{
    // The layout also caps the copy: if 300 bytes arrived and the chain takes 166, only 166 are
    // kept.
    PostNotice(5, data, length, GiftNoticeLength(data, length));
}

void CRoomConnection::OnRoomNotify4(const BYTE* data, LONG length)
{
    PostNoticeAs(6, 5, data, length, VariableLength(data, length, 84), 0);
}

void CRoomConnection::OnBalance(LONG a, LONG b, LONG c, LONG d, LONG e)
{
    const LONG values[5] = {a, b, c, d, e};
    PostNotice(18, values, sizeof values, sizeof values);
}

void CRoomConnection::OnRoomNotify3(const BYTE* record, LONG length)
{
    PostNotice(10, record, length, VariableLength(record, length, 76));
}

void CRoomConnection::OnRoomNotify5(const BYTE*, LONG) {}

// With a fixed layout a body of 12 bytes is followed by 8 zero bytes, and one longer than 20 is
// cut. The other slots with a plain number as layout work alike.
void CRoomConnection::OnMicRequestResult(const BYTE* body, LONG length) { PostNotice(11, body, length, 20); }

void CRoomConnection::OnRoomItem13(const RoomSmallRecord* record) { PostNotice(12, record, sizeof *record, sizeof *record); }

void CRoomConnection::OnRoomState(const BYTE* data, LONG length)
{
    // Starting from zero, a short payload clears the settings it does not reach instead of leaving
    // the former ones.
    RoomChatSettings settings{};
    if (data)
        std::memcpy(&settings, data, static_cast<size_t>(std::clamp<LONG>(length, 0, sizeof settings)));
    // Stored before the message is posted, so the handler finds the new settings when it asks for
    // them.
    SetRoomSettings(&settings);
    PostToWindow(WM_ROOM_RECORD_STORED, 0, 0);
}

void CRoomConnection::OnUserUpdate(const RoomUserUpdate* record) { PostNotice(13, record, sizeof *record, sizeof *record); }

void CRoomConnection::OnManagerResult(const BYTE* data, LONG length)
{
    PostNotice(14, data, length, VariableLength(data, length, 24));
}

void CRoomConnection::OnUserIp(const BYTE* body, LONG length) { PostNotice(15, body, length, 72); }
void CRoomConnection::OnPointsResult(const BYTE* data, LONG length) { PostNotice(16, data, length, 28); }
void CRoomConnection::OnRoomItem17(const BYTE* data, LONG length) { PostNotice(17, data, length, 540); }

void CRoomConnection::Reserved36(LONG a, LONG b)
{
    PostToWindow(WM_ROOM_TRANSFER_RESULT, static_cast<WPARAM>(static_cast<DWORD>(a)), b);
}

void CRoomConnection::OnRoomItem18(const BYTE*, LONG) {}

void CRoomConnection::OnRoomItem19(const BYTE* data, LONG length)
{
    // The target room is at bytes 4 to 7; a shorter payload still posts the message, with room 0.
    const LONG target = data && length >= 8 ? Long(data + 4) : 0;
    PostToWindow(WM_ROOM_TRANSFER_TO, static_cast<WPARAM>(static_cast<DWORD>(target)), 0);
}

void CRoomConnection::OnRoomNotify8(const BYTE*, LONG) {}

void CRoomConnection::OnPasswordResult(LONG result)
{
    PostToWindow(WM_ROOM_PASSWORD_RESULT, static_cast<WPARAM>(static_cast<DWORD>(result)), 0);
}

void CRoomConnection::OnRoomEvent2013() { PostToWindow(WM_ROOM_LOGGED_ELSEWHERE, 0, 0); }

void CRoomConnection::OnHornNotify(const BYTE* data, LONG length)
{
    PostNotice(22, data, length, VariableLength(data, length, 24));
}

void CRoomConnection::OnFindUserResult(LONG error, const RoomUserRecord* user)
{
    // Sent, not posted, because the record is passed by pointer without a copy and must stay valid
    // until the handler is done.
    SendToWindow(WM_ROOM_SYNC_790, static_cast<WPARAM>(static_cast<DWORD>(error)), reinterpret_cast<LPARAM>(user));
}

void CRoomConnection::OnInvisibleResult(const RoomInvisibleResult* result)
{
    PostNotice(24, result, sizeof *result, sizeof *result);
}

// Shares type 24 with the invisible result, so the window sees the same wParam for both.
void CRoomConnection::OnRoomItem20(const BYTE* data, LONG length) { PostNotice(24, data, length, 12); }
void CRoomConnection::OnTempManagerResult(const BYTE* data, LONG length) { PostNotice(28, data, length, 20); }
void CRoomConnection::OnTreasureBox(const BYTE* data, LONG length) { PostNotice(26, data, length, 36); }

void CRoomConnection::OnRoomItem22(LONG value)
{
    PostToWindow(WM_ROOM_TREASURE_POOL, static_cast<WPARAM>(static_cast<DWORD>(value)), 0);
}

void CRoomConnection::OnRoomHeader(const BYTE* data, LONG length) { PostNotice(25, data, length, 140); }
void CRoomConnection::OnBlacklistResult(const BYTE* data, LONG length) { PostNotice(29, data, length, 24); }
void CRoomConnection::OnTempManagerList(const BYTE* data, LONG length) { PostNotice(28, data, length, 20); }
void CRoomConnection::OnPropVersion(const BYTE* data, LONG length) { PostNotice(30, data, length, 16); }
void CRoomConnection::OnRoomItem30(const BYTE* data, LONG length) { PostNotice(32, data, length, 20); }

// The address of the parameter is enough, as the value is copied into the notice before the call
// returns.
void CRoomConnection::OnRoomItem31(LONG value) { PostTextNotice(34, &value, sizeof value, sizeof value); }

void CRoomConnection::OnPropCatalogue(const BYTE* data, LONG length)
{
    PostTextNotice(35, data, length, VariableLength(data, length, 14));
}

void CRoomConnection::OnGrabStar24(const BYTE* data, LONG length) { PostNotice(39, data, length, 20); }
void CRoomConnection::OnGrabStar25(const BYTE* data, LONG length) { PostNotice(41, data, length, 1048); }

void CRoomConnection::OnRoomText19(const BYTE* data, LONG length)
{
    // The layout is whatever arrived, so nothing is cut or padded; an empty text is still posted,
    // with length 0.
    PostTextNotice(33, data, length, Received(length));
}

void CRoomConnection::OnRoomItem29(LONG value) { PostToWindow(WM_ROOM_NOTIFY_794, 0, value); }

void CRoomConnection::OnRoomItem28(const BYTE* data, LONG length) { PostNotice(36, data, length, 20); }

void CRoomConnection::OnUserRecordEx(const RoomUserRecord* user, LONG kind)
{
    PostNotice(kind == 2 ? 37 : 38, user, sizeof *user, sizeof *user);
}

void CRoomConnection::OnPaperCraneResult(const BYTE* data, LONG length)
{
    // Recorded as 22 like the horn notices and type 43, so the handler must go by wParam.
    PostNoticeAs(40, 22, data, length, Received(length), 0);
}

void CRoomConnection::OnRoomJson29(const BYTE* data, LONG length)
{
    PostNoticeAs(43, 22, data, length, Received(length), 0);
}

void CRoomConnection::OnRoomList47(LONG, const RoomValueList* list)
{
    // The window's layout of this notice is 1036 bytes; the list has 1024.
    PostNotice(47, list, sizeof *list, 1036);
}

void CRoomConnection::OnSetStageResult(const BYTE* data, LONG length) { PostNotice(44, data, length, Received(length)); }
void CRoomConnection::OnGrabStar31(const BYTE* data, LONG length) { PostNotice(45, data, length, Received(length)); }

void CRoomConnection::OnRoomItem37(const char* text, LONG length)
{
    const BYTE* data = reinterpret_cast<const BYTE*>(text);
    const LONG received = Received(length);
    long long declared = 12;
    // Byte 8 holds a count of 4-byte entries after a 12-byte head: 3 entries make 24 bytes. The
    // 64-bit product cannot overflow on a huge count, and a negative count adds nothing.
    if (data && received >= 12)
        declared += 4LL * std::max<LONG>(0, Long(data + 8));
    // If 24 bytes are declared but 20 arrived, 20 are kept; below 12 the head is zero-filled to
    // its full size.
    PostNotice(46, data, received, static_cast<LONG>(std::max<long long>(12, std::min<long long>(declared, received))));
}
