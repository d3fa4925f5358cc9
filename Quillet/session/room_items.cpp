// The item walk of a frame's body: one case per room item type. Every read
// stays inside its item, and the walker keeps every item inside the frame.
#include "room_frame.h"

#include "byte_order.h"
#include "codec/received_records.h"
#include "codec/room_lists.h"
#include "room_item.h"

#include <algorithm>
#include <cstring>

namespace {

// What the server sends again after a re-entry: room information, texts,
// broadcasts and the value list.
bool Repeats(SHORT type)
{
    switch (type) {
    // The whole of item 7 counts as repeated, whichever kind of text it carries.
    case 6: case 7: case 26: case 27: case 30: case 36:
        return true;
    default:
        return false;
    }
}

} // namespace

// Walks the items of one frame in the order received and hands each to OnItem. Only OnLoginFrame
// passes enterReply as true, which also puts the two null-user calls around the items.
void CRoomSession::WalkItems(const Frame& f, bool enterReply)
{
    bool keepAlive = f.id() == RoomMessage::KeepAlive;
    // After one reconnect a login reply gives enterReply 1, live 1 and skipRepeats true, while a
    // keep-alive reply gives 0, 0 and false. The repeated items thus still arrive, but through the
    // keep-alives and marked as not live.
    WalkFlags flags{enterReply ? 1 : 0, keepAlive ? 0 : 1, m_reconnectCount > 0 && !keepAlive};
    if (enterReply)
        Notify([](IRoomSink& s) { s.OnUserEnter(nullptr, 1, 1); });
    RoomItemWalker walker(f.body(), f.bodyLength());
    RoomItem item;
    // An empty item is stepped over by its head like any other (an empty
    // leave list may come before the user list).
    while (!m_closing && walker.Next(item)) {
        if (!(flags.skipRepeats && Repeats(item.type)))
            OnItem(item, flags);
    }
    if (enterReply)
        Notify([](IRoomSink& s) { s.OnUserEnter(nullptr, 1, 2); });
}

// For records without text to convert. The pointer goes straight into the frame, so nothing is
// copied and the record is gone once the frame is.
template <class Record, class Report>
void CRoomSession::EachRecord(const RoomItem& item, Report report)
{
    // Records are packed (alignment 1), so they are handed over where they lie.
    for (size_t i = 0; i < item.RecordCount(sizeof(Record)) && !m_closing; ++i) {
        const auto* record = reinterpret_cast<const Record*>(item.data + i * sizeof(Record));
        Notify([&](IRoomSink& s) { report(s, record); });
    }
}

// For records whose texts need converting to UTF-16. Each one is written to m_record over the
// previous one, so it must be reported before the next is converted.
template <class Record, class Report>
void CRoomSession::EachConverted(const RoomItem& item, std::span<const TextField> texts, Report report)
{
    for (size_t i = 0; i < item.RecordCount(sizeof(Record)) && !m_closing; ++i) {
        CopyWithWideTexts(m_record, item.data + i * sizeof(Record), sizeof(Record), texts);
        const auto* record = reinterpret_cast<const Record*>(m_record);
        Notify([&](IRoomSink& s) { report(s, record); });
    }
}

// Gives a short item the full size of its record. CopyWithWideTexts is told to read `size` bytes,
// which could run past the item, so the data first goes into zeroed m_source: a 100-byte item for
// a 592-byte record gets 492 zero bytes, and a longer one is cut. The result is m_record, valid
// until the next conversion.
const BYTE* CRoomSession::PaddedCopy(const BYTE* data, size_t length, size_t size, std::span<const TextField> texts)
{
    std::memset(m_source, 0, size);
    std::memcpy(m_source, data, std::min(length, size));
    CopyWithWideTexts(m_record, m_source, size, texts);
    return m_record;
}

void CRoomSession::OnItem(const RoomItem& item, const WalkFlags& flags)
{
    const BYTE* data = item.data;
    LONG length = item.length;
    // For items passed on as raw bytes. The minimum only decides whether the item is reported; the
    // slot gets the whole item with its real length, and a shorter item is dropped.
    auto atLeast = [&](size_t minimum, auto slot) {
        if (item.length >= minimum)
            Notify([&](IRoomSink& s) { (s.*slot)(data, length); });
    };
    // For items that are a single number: the first four bytes are read as little-endian, and
    // anything after them is ignored.
    auto value = [&](auto slot) {
        if (item.length >= 4)
            Notify([&](IRoomSink& s) { (s.*slot)(GetLE32(data)); });
    };
    switch (item.type) {
    case 2:
        // The item is a plain array of 4-byte user ids, so 12 bytes give three calls, read at
        // offsets 0, 4 and 8.
        for (size_t i = 0; i < item.RecordCount(4) && !m_closing; ++i)
            Notify([&](IRoomSink& s) { s.OnUserLeave(GetLE32(data + 4 * i)); });
        return;
    case 3:
        // The flag tells a user listed in the login reply (1) from one who arrives later (0).
        return EachConverted<RoomUserRecord>(item, kUserTexts, [&](IRoomSink& s, const RoomUserRecord* r) {
            s.OnUserEnter(r, flags.enterReply, 0);
        });
    case 4:
        return EachRecord<RoomUserCommand>(item, [](IRoomSink& s, auto* r) { s.OnUserKicked(r); });
    case 5:
        return EachRecord<RoomChatRecord>(item, [&](IRoomSink& s, auto* r) { s.OnChatMessage(r, flags.live); });
    case 6:
        return EachConverted<RoomInfoRecord>(item, kRoomInfoTexts,
                                             [&](IRoomSink& s, auto* r) { s.OnRoomInfo(r, flags.live); });
    case 7:
    case 26:
    case 27:
        return OnTextItem(item, flags);
    case 8:
        return EachConverted<RoomRecord368>(item, kRecord368Texts, [](IRoomSink& s, auto* r) { s.OnRoomRecord368(r); });
    case 9:
        return EachRecord<RoomUserCommand>(item, [](IRoomSink& s, auto* r) { s.OnUserMuted(r); });
    case 10:
        return EachConverted<RoomItem10Record>(item, kItem10Texts, [](IRoomSink& s, auto* r) { s.OnRoomItem10(r); });
    case 11:
        return EachRecord<RoomSmallRecord>(item, [](IRoomSink& s, auto* r) { s.OnRoomItem11(r); });
    case 12:
        return EachConverted<RoomItem12Record>(item, kItem12Texts, [](IRoomSink& s, auto* r) { s.OnRoomItem12(r); });
    case 13:
        return EachRecord<RoomSmallRecord>(item, [](IRoomSink& s, auto* r) { s.OnRoomItem13(r); });
    case 14:
        // Reported through the same slot, and with the same minimum of 16 bytes, as the RoomState
        // message in OnFrame.
        return atLeast(16, &IRoomSink::OnRoomState);
    case 15:
        return EachRecord<RoomUserUpdate>(item, [](IRoomSink& s, auto* r) { s.OnUserUpdate(r); });
    case 16:
        return EachRecord<RoomUnmuteCommand>(item, [](IRoomSink& s, auto* r) { s.OnUserUnmuted(r); });
    case 17:
        return atLeast(540, &IRoomSink::OnRoomItem17);
    case 18:
        return atLeast(12, &IRoomSink::OnRoomItem18);
    case 19:
        return atLeast(12, &IRoomSink::OnRoomItem19);
    case 20:
        return atLeast(12, &IRoomSink::OnRoomItem20);
    case 21:
        return atLeast(20, &IRoomSink::OnTempManagerList);
    case 22:
        return value(&IRoomSink::OnRoomItem22);
    case 23:
        return atLeast(140, &IRoomSink::OnRoomHeader);
    case 25:
        return EachConverted<RoomCarRecord>(item, kCarTexts,
                                            [&](IRoomSink& s, auto* r) { s.OnCarInfo(r, flags.enterReply, 0); });
    case 28:
        return atLeast(20, &IRoomSink::OnRoomItem28);
    case 29:
        return value(&IRoomSink::OnRoomItem29);
    case 30:
        return atLeast(20, &IRoomSink::OnRoomItem30);
    case 31:
        return value(&IRoomSink::OnRoomItem31);
    case 34:
        return ReportUserUpdates(data, item.length);
    case 36:
        return ReportValueList(data, item.length);
    case 37: {
        // Handed over terminated, whether or not the server terminated it.
        size_t n = strnlen(reinterpret_cast<const char*>(data), item.length);
        std::memcpy(m_large.get(), data, n);
        m_large[n] = 0;
        Notify([&](IRoomSink& s) { s.OnRoomItem37(reinterpret_cast<const char*>(m_large.get()), static_cast<LONG>(n)); });
        return;
    }
    default:
        return; // 24, 32, 33, 35 and types the room side does not know
    }
}

// Items 7, 26 and 27: a text record of the kind at data offset 4, copied
// into a zeroed record of its full size.
void CRoomSession::OnTextItem(const RoomItem& item, const WalkFlags& flags)
{
    auto horn = [&](std::span<const TextField> texts) {
        const BYTE* r = PaddedCopy(item.data, item.length, sizeof(RoomHornRecord), texts);
        Notify([&](IRoomSink& s) { s.OnHornMessage(reinterpret_cast<const RoomHornRecord*>(r), flags.live); });
    };
    auto roomText = [&](std::span<const TextField> texts) {
        const BYTE* r = PaddedCopy(item.data, item.length, sizeof(RoomTextRecord), texts);
        Notify([&](IRoomSink& s) { s.OnRoomText(reinterpret_cast<const RoomTextRecord*>(r), flags.live); });
    };
    // Item 26 is a horn by its type alone, so it is handled before the kind is read and may be
    // shorter than 8 bytes; the padding fills the rest with zeros.
    if (item.type == 26)
        return horn(kHornName);
    // The kind takes up bytes 4 to 7, so it can only be read from an item of at least 8 bytes.
    if (item.length < 8)
        return;
    LONG kind = GetLE32(item.data + 4);
    if (item.type == 27) {
        if (kind == 13 || kind == 14)
            roomText(kRoomTextName);
        return;
    }
    switch (kind) {
    case 4: {
        // A broadcast has room for 512 characters of text where a room text has 256, so it needs
        // its own record, 1104 bytes instead of 592.
        const BYTE* r = PaddedCopy(item.data, item.length, sizeof(RoomBroadcastRecord), kBroadcastTexts);
        Notify([&](IRoomSink& s) { s.OnBroadcast(reinterpret_cast<const RoomBroadcastRecord*>(r), flags.live); });
        return;
    }
    case 15:
        return roomText(kRoomTextName);
    case 3:
    case 5:
        return horn(kHornName);
    default:
        return;
    }
}

void CRoomSession::ReportUserUpdates(const BYTE* data, size_t length)
{
    // The record belongs to the walker and is passed by address, so it is valid only during the
    // call.
    WalkUserUpdates(data, length, [&](const RoomUserRecord& record, LONG kind) {
        Notify([&](IRoomSink& s) { s.OnUserRecordEx(&record, kind); });
    });
}

void CRoomSession::ReportValueList(const BYTE* data, size_t length)
{
    LONG value;
    RoomValueList list;
    // Both values are uninitialised until ReadValueList succeeds, so they are reported only then.
    // The list lies on this stack frame and ends with the call.
    if (ReadValueList(data, length, value, list))
        Notify([&](IRoomSink& s) { s.OnRoomList47(value, &list); });
}
