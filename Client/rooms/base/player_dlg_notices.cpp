// The room's notices and the connection's direct messages, turned into
// calls on the panels. Every notice is handed back once handled, except the
// one that starts a burst of chat: the flood control's tick delivers it.
#include "player_dlg.h"

#include "chat_view.h"
#include "management_results.h"
#include "payload_reads.h"
#include "room_messages.h"
#include "room_timers.h"
#include "user_rights.h"

#include <cstring>

namespace {

// A payload read as a record of its layout; the connection zero-fills short
// payloads to the layout, so a shorter one is not read at all.
template <typename T>
const T* PayloadAs(const RoomNotice& n)
{
    // Null means too short, so callers test the result before reading. A longer payload passes,
    // and the bytes after T stay reachable through the notice.
    return static_cast<size_t>(n.length) >= sizeof(T) ? reinterpret_cast<const T*>(n.payload) : nullptr;
}

// Kinds of a chat line that have panels of their own.
constexpr WORD kGiftKind = 260, kLatencyKind = 264, kPackageKind = 277;
// Where a chat line's own data begins, counted from the start of the payload: a payload of 72
// bytes leaves 40 for the gift or package handler.
constexpr size_t kChatDataOffset = 32;

} // namespace

// Sorts a notice by type and hands its payload to the part that deals with it. The notice belongs
// to this call until ReleaseNotice at the end, so a case must leave the switch with break; a
// return would skip the release. Types without a case are simply released.
LRESULT CPlayerDlg::OnRoomNotice(WPARAM type, LPARAM lParam)
{
    auto* notice = reinterpret_cast<RoomNotice*>(lParam);
    if (!notice)
        return 0;
    if (type == 21) {
        // Stopping the timer before starting it makes each further burst notice begin the wait
        // afresh.
        StopRoomTimer(room_timers::kChatFlush);
        StartRoomTimer(room_timers::kChatFlush, room_timers::kChatFlushMs);
        return 0; // stays queued for the tick
    }
    m_users.ForgetFound();
    const RoomNotice& n = *notice;
    const BYTE* p = n.payload;
    const size_t size = static_cast<size_t>(n.length);
    // Offsets here count from the start of the whole payload, even in the chat case where the
    // handlers get data that begins 32 bytes later.
    auto read32 = [&](size_t offset) { return ReadPayload<LONG>(p, size, offset); };
    // A gift to the room's manager counts for the manager.
    auto managerPresent = [&](const BYTE* gift, size_t giftSize) {
        // The amount fills bytes 28 to 31, hence the 32-byte minimum. Going through DWORD keeps
        // large amounts positive: 0xFFFFFFFF adds 4294967295, not -1.
        if (ReadPayload<LONG>(gift, giftSize, 8) == m_nManagerId && giftSize >= 32)
            AddManagerPresent(static_cast<LONGLONG>(static_cast<DWORD>(ReadPayload<LONG>(gift, giftSize, 28))));
    };
    switch (type) {
    case 1: m_notices.OnRoomEntered(p, size); break;
    case 2:
        if (const auto* record = PayloadAs<ChatMsgRecord>(n)) {
            // Kind 15 opens a game and gets the raw payload; every other kind becomes a chat
            // message.
            if (record->kind == 15)
                Lines().OpenRoomGame(p);
            else
                Lines().AddChatMessage(record, n.extra);
        }
        break;
    case 3: m_notices.OnKickNotice(p, size); break;
    case 4:
        if (const auto* record = PayloadAs<RoomChatRecord>(n)) {
            const BYTE* data = p + kChatDataOffset;
            const size_t dataSize = size - kChatDataOffset;
            switch (n.ChatKind()) {
            case kGiftKind:
                // Two origins meet here: read32(8) looks into the chat record itself, while the
                // gift starts at byte 32, so the receiver that managerPresent reads at its offset
                // 8 is payload byte 40.
                m_gifts.OnGiftNotice(data, dataSize, read32(8), 1);
                managerPresent(data, dataSize);
                break;
            case kPackageKind: m_gifts.OnRoomPackageResult(data, dataSize); break;
            case kLatencyKind: Lines().ShowLatency(read32(12), read32(32)); break;
            case kEggPrizeKind: m_links.egg.OnPeerEggPrize(record, size); break;
            default: Lines().AddRoomChat(record);
            }
        }
        break;
    case 5:
        // Here the payload is the gift itself, with no chat record in front, so nothing is
        // skipped.
        m_gifts.OnGiftNotice(p, size, 0, 0);
        managerPresent(p, size);
        break;
    case 8: m_notices.OnMuteNotice(p, size); break;
    case 9: m_notices.OnUnmuteNotice(p, size); break;
    case 11: m_notices.OnMicRequestResult(p, size); break;
    case 12:
        if (size >= sizeof(MicRequestRecord)) {
            // A second field of 1 raises the consent item for the user in the first field, and
            // this happens before the general mic event, which runs in either case.
            if (read32(4) == 1)
                OnMicConsentItem(read32(0));
            MicRequestRecord record;
            std::memcpy(&record, p, sizeof record);
            OnHostMicEvent(record, 1);
        }
        break;
    case 13:
        if (size >= 28)
            m_connection.UpdateUserRecord(p);
        break;
    case 14: OnManagerResult(p, size, m_links.management); break;
    case 15: m_lookups.OnUserIpNotice(p, size); break;
    case 16: OnPointsResult(p, size, m_links.management); break;
    case 17: m_av.OnServerList(p, size); break;
    case 18: OnHornPayment(p, size, m_links.management); break;
    case 19:
        // User id 0 marks no user and is dropped before it can be merged into the connection's
        // list.
        if (const auto* record = PayloadAs<RoomUserRecord>(n); record && record->userId != 0) {
            int isNew = 0;
            if (m_connection.MergeUser(record, &isNew, n.extra, 0)) {
                RoomUserRecord copy;
                // The entry is announced from a copy read back after the merge, so the panels see
                // what the connection now holds rather than the raw payload.
                if (m_connection.GetUser(record->userId, &copy))
                    OnUserEntered(copy, n.extra, isNew);
            }
        }
        break;
    case kEntryNewcomersNotice: {
        std::vector<RoomUserRecord> records;
        records.reserve(size / sizeof(LONG));
        // The payload is a bare list of user ids, four bytes each. The condition asks for a whole
        // id, so 14 bytes give three and the last two are ignored.
        for (size_t offset = 0; offset + sizeof(LONG) <= size; offset += sizeof(LONG)) {
            RoomUserRecord record;
            // Ids the connection cannot find are left out, so the list may be shorter than the
            // payload suggests.
            if (m_connection.GetUser(read32(offset), &record) && record.userId != 0)
                records.push_back(record);
        }
        OnUsersEntered(records, n.extra);
        break;
    }
    case 20:
        if (const auto* record = PayloadAs<ChatMsgRecord>(n))
            Lines().AddChatNotice(record, n.extra);
        break;
    case 22: m_horns.OnHornResult(p, size); break;
    case 23: m_horns.OnHornNotice(p, size); break;
    case 24: OnInvisibleResult(p, size, m_links.management); break;
    case 25:
        if (size >= 140)
            SetJackpotWinner(p);
        break;
    case 26: m_gifts.OnTreasureBox(p, size); break;
    case 28: OnTempManagerResult(p, size, m_links.management); break;
    case 29: OnBlacklistResult(p, size, m_links.management); break;
    case 30:
        if (size >= 16 && ReadPayload<WORD>(p, size, 2) == 1)
            SetTreasureBoxCount(read32(12));
        break;
    case 31: m_gifts.OnCarNotice(p, size, n.extra); break;
    case 32:
        if (size >= CRoomAV::kParamsSize) {
            m_av.SetParams(p);
            m_av.Connect(m_connection.GetRoomId(), m_av.Server(), m_av.Port());
        }
        break;
    case 36: OnRoomItem28(p); break;
    case 37:
    case 38:
        if (const auto* record = PayloadAs<RoomUserRecord>(n))
            OnUserRankChanged(*record, type == 37 ? 2 : 1);
        break;
    case 39: OnGrabStarState(read32(12), read32(16)); break;
    case 40: m_gifts.OnOwnPackageResult(p, size); break;
    case 41: m_gifts.OnGrabStarList(p, size, 20); break;
    case 42: m_gifts.OnActivityReward(p, size); break;
    case 43: m_gifts.OnPackageCount(p, size); break;
    case 44:
    case 45:
    case 46: m_gifts.OnStarPropNotice(type, p, size); break;
    case 47: m_gifts.OnGrabStarList(p, size, 12); break;
    }
    // The payload must not be touched after this: p, n and the typed record pointers all lead into
    // the notice.
    m_connection.ReleaseNotice(notice);
    return 0;
}

// Follows the same ownership rule as OnRoomNotice: handled or not, a notice that is not null is
// released once, after its payload was last read.
LRESULT CPlayerDlg::OnRoomTextNotice(WPARAM type, LPARAM lParam)
{
    auto* notice = reinterpret_cast<RoomNotice*>(lParam);
    if (!notice)
        return 0;
    const BYTE* p = notice->payload;
    const size_t size = static_cast<size_t>(notice->length);
    switch (type) {
    case 33: m_catalogue.OnCategoryList(p, size); break;
    case 34: m_catalogue.OnVersion(p, size); break;
    case 35: m_catalogue.OnChunk(p, size); break;
    }
    m_connection.ReleaseNotice(notice);
    return 0;
}

LRESULT CPlayerDlg::OnRoomSettingsStored(WPARAM, LPARAM)
{
    RoomChatSettings settings{};
    m_connection.GetRoomSettings(&settings);
    if (!m_pChatView || !m_pChatView->GetSafeHwnd())
        return 0;
    int vipOnly = m_pChatView->IsVipOnly(), registeredOnly = m_pChatView->IsRegisteredOnly();
    // The chat view's current interval is the starting value, so it survives when the settings
    // bring no new one.
    int interval = m_pChatView->GetSpeakingInterval();
    // Bit 0x01 opens the chat beyond VIPs and only then does the stored interval count, in steps
    // of five: 3 gives 15. With the bit clear the chat is VIP only and the interval stays as it
    // was.
    if (settings.options & 0x01) {
        vipOnly = 0;
        interval = settings.interval * 5;
    } else {
        vipOnly = 1;
    }
    // The option bit permits while the rule restricts, so the sense is turned round: options 0x11
    // lift both limits, 0x10 leaves only the VIP one.
    registeredOnly = (settings.options & 0x10) ? 0 : 1;
    m_pChatView->SetSpeakingRules(vipOnly, registeredOnly, interval);
    return 0;
}

void CPlayerDlg::OnUsersEntered(const std::vector<RoomUserRecord>& records, int mark)
{
    // Each record is passed on as a new user with the same mark, in the order the ids arrived.
    for (const RoomUserRecord& record : records)
        OnUserEntered(record, mark, 1);
}
