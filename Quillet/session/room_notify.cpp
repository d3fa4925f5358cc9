// The room notification (0x200E): one case per sub-command. The data is
// bounded by both its announced length and the end of the frame.
#include "room_frame.h"

#include "byte_order.h"
#include "codec/received_records.h"
#include "room_sub_header.h"

#include <cstring>

void CRoomSession::OnNotifyFrame(const Frame& f)
{
    RoomNotifySubHeader sub;
    if (!ReadRoomNotify(f.bytes, f.length, sub))
        return;
    const BYTE* data = sub.data;
    size_t size = sub.available;
    LONG length = static_cast<LONG>(size);
    auto forward = [&](auto slot) { Notify([&](IRoomSink& s) { (s.*slot)(data, length); }); };
    auto forwardData = [&](auto slot) {
        if (size > 0)
            forward(slot);
    };
    switch (sub.subCommand) {
    case 1: return forwardData(&IRoomSink::OnGiftNotify);
    case 2:
        if (size >= 28 && static_cast<SHORT>(GetLE16(data + 2)) > 0) {
            Notify([&](IRoomSink& s) {
                s.OnBalance(GetLE32(data + 8), GetLE32(data + 16), GetLE32(data + 24),
                            static_cast<SHORT>(GetLE16(data + 14)), GetLE32(data + 20));
            });
        }
        return;
    case 3: return ReportRecordList(data, size);
    case 4:
        // The name at 20 is converted in a copy; data too short to hold it is skipped.
        if (size >= TextsEnd(kNotify4Texts)) {
            CopyWithWideTexts(m_large.get(), data, size, kNotify4Texts);
            Notify([&](IRoomSink& s) { s.OnRoomNotify4(m_large.get(), length); });
        }
        return;
    case 5: return forwardData(&IRoomSink::OnRoomNotify5);
    case 6: return forwardData(&IRoomSink::OnManagerResult);
    case 7: return forwardData(&IRoomSink::OnPointsResult);
    case 8: return forwardData(&IRoomSink::OnRoomNotify8);
    case 9: return forwardData(&IRoomSink::OnHornNotify);
    case 11: return forwardData(&IRoomSink::OnTreasureBox);
    case 12: return forwardData(&IRoomSink::OnBlacklistResult);
    case 13: return forwardData(&IRoomSink::OnPropVersion);
    case 17: return forwardData(&IRoomSink::OnPropCatalogue);
    case 19: return forwardData(&IRoomSink::OnRoomText19);
    case 20:
        if (size > 0)
            ReportValueList(data, size);
        return;
    case 21:
        if (size > 0)
            ReportUserUpdates(data, size);
        return;
    case 23: return forwardData(&IRoomSink::OnPaperCraneResult);
    case 24: return forward(&IRoomSink::OnGrabStar24);
    case 25: return forward(&IRoomSink::OnGrabStar25);
    case 29: return forwardData(&IRoomSink::OnRoomJson29);
    case 30: return forwardData(&IRoomSink::OnSetStageResult);
    case 31: return forwardData(&IRoomSink::OnGrabStar31);
    default: return; // 10, 14-16, 18, 22, 26-28 and sub-commands the room side does not know
    }
}

// Sub-command 3: int16 list-header length h, int16 total record bytes t,
// then records from h, each sized by the sum of its first two int16.
void CRoomSession::ReportRecordList(const BYTE* data, size_t size)
{
    if (size < 4)
        return;
    SHORT headerLength = static_cast<SHORT>(GetLE16(data));
    LONG total = static_cast<SHORT>(GetLE16(data + 2));
    if (headerLength < 4 || static_cast<size_t>(headerLength) > size)
        return;
    size_t p = static_cast<size_t>(headerLength);
    while (total > 0 && size - p >= 4 && !m_closing) {
        LONG recordSize = static_cast<SHORT>(GetLE16(data + p)) + static_cast<SHORT>(GetLE16(data + p + 2));
        if (recordSize <= 0 || static_cast<size_t>(recordSize) > size - p)
            return;
        if (static_cast<size_t>(recordSize) >= TextsEnd(kNotify3Texts)) {
            CopyWithWideTexts(m_large.get(), data + p, static_cast<size_t>(recordSize), kNotify3Texts);
            Notify([&](IRoomSink& s) { s.OnRoomNotify3(m_large.get(), recordSize); });
        }
        p += static_cast<size_t>(recordSize);
        total -= recordSize;
    }
}
