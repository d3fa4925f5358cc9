/*
 * Reads raw horn, chat and siege records and turns them into lines for the pane. ReadHornRecord
 * splits a horn record into its parts, and the sub-kind then picks the builder that makes the
 * HTML. Append adds the line and asks for the sound. AddChatRecord finds the same horn record
 * inside a larger chat record and follows slightly different rules for it. Siege results replace
 * m_siege, from which the info line is built.
 */
#include "horn_bar_feed.h"

#include <algorithm>
#include <cstring>

namespace {

// Returns zero when the value does not fit in the record. The test subtracts from size instead of
// adding to offset, so it cannot wrap around, and memcpy copes with unaligned offsets.
template <typename T>
T ReadAt(const BYTE* p, size_t size, size_t offset)
{
    T value{};
    if (p && offset <= size && sizeof value <= size - offset)
        std::memcpy(&value, p + offset, sizeof value);
    return value;
}

constexpr size_t kTextOffset = 100, kFontOffset = 8, kChatRecordAt = 80;

CString WideTextAt(const BYTE* p, size_t size, size_t offset)
{
    std::u16string text;
    // Stops at a zero unit or at the last complete one; a single odd byte at the end is ignored.
    for (size_t at = offset; p && at + 2 <= size; at += 2) {
        char16_t unit = 0;
        std::memcpy(&unit, p + at, 2);
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return CString(std::move(text));
}

} // namespace

HornRecordView ReadHornRecord(const BYTE* record, size_t size)
{
    HornRecordView view;
    if (!record)
        return view;
    view.subKind = ReadAt<WORD>(record, size, 0);
    view.length = ReadAt<WORD>(record, size, 2);
    view.colour = ReadAt<DWORD>(record, size, 4);
    // The font takes 92 bytes from offset 8 and so ends exactly at 100, where the text begins. A
    // shorter record has no style.
    if (size >= kTextOffset) {
        view.hasStyle = true;
        std::memcpy(&view.style, record + kFontOffset, sizeof view.style);
        view.style.lfFaceName[LF_FACESIZE - 1] = 0;
    }
    view.text = WideTextAt(record, size, kTextOffset);
    // The stated length must lie inside the received bytes and leave four bytes beyond the text
    // offset, so the tail cannot overlap the font. With length 120 both tail values are read at
    // 116.
    if (view.length >= kTextOffset + 4 && view.length <= size) {
        view.tailValue = ReadAt<DWORD>(record, size, view.length - 4u);
        view.tailWord = ReadAt<WORD>(record, size, view.length - 4u);
    }
    return view;
}

void CHornBarFeed::Append(const CString& line, int kind)
{
    // Without a pane the sound is skipped too, not just the line.
    if (!m_pane)
        return;
    m_pane->AppendHtml(line, 0);
    PlayHornSound(m_host, kind);
}

void CHornBarFeed::AddHornRecord(const BYTE* record, size_t size, int kind, DWORD roomId, DWORD senderRole,
                                 DWORD senderId)
{
    if (!record)
        return;
    const HornRecordView r = ReadHornRecord(record, size);
    const HornLineInput in{r.text, r.colour, r.hasStyle ? &r.style : nullptr, kind};
    const bool games = !m_host.NoGame();
    // A sub-kind without a case, such as kHornBroadcast, is dropped without a line.
    switch (r.subKind) {
    case kHornSystem:
        if (games)
            Append(BuildSystemLine(m_host, in), kind);
        break;
    case kHornUser: Append(BuildHornLine(m_host, m_look, in, roomId, senderRole, senderId), kind); break;
    case kHornStage: Append(BuildStageLine(m_host, m_look, in, r.tailValue, roomId), kind); break;
    case kHornGiftShow:
        if (m_host.HasRoomWindow()) {
            // Starts zeroed and takes as many bytes as the record has after offset 100, so a short
            // record leaves zeros at the end.
            BYTE gift[kSiegeHeadSize] = {};
            if (size > kTextOffset)
                std::memcpy(gift, record + kTextOffset, std::min(size - kTextOffset, sizeof gift));
            m_host.ShowGift(gift);
        }
        break;
    case kHornManager:
        if (games)
            Append(BuildManagerLine(m_host, in), kind);
        break;
    case kHornLucky:
        if (games)
            Append(BuildLuckyLine(m_host, in), kind);
        break;
    case kHornStageInfo: Append(BuildStageInfoLine(m_host, in), kind); break;
    default: break;
    }
}

void CHornBarFeed::AddChatRecord(const BYTE* record, size_t size, bool broadcast)
{
    if (!record)
        return;
    const LONG kind = ReadAt<LONG>(record, size, 4);
    // Other kinds carry plain text at 80 instead of a horn record. Kind -1 gives their line no
    // head and no sound.
    if (kind != 3 && kind != 5) {
        const HornLineInput in{WideTextAt(record, size, kChatRecordAt), kPlainHornColour, nullptr, -1};
        Append(BuildHornLine(m_host, m_look, in, 0, 0, 0), -1);
        return;
    }
    // Offsets in the horn record count from here, so its text stands at 180 of the chat record.
    const BYTE* horn = size > kChatRecordAt ? record + kChatRecordAt : nullptr;
    const size_t hornSize = size > kChatRecordAt ? size - kChatRecordAt : 0;
    const HornRecordView r = ReadHornRecord(horn, hornSize);
    HornLineInput in{r.text, r.colour, r.hasStyle ? &r.style : nullptr, kind};
    switch (r.subKind) {
    case kHornSystem:
        in.kind = 3; // a system line never rings
        Append(BuildSystemLine(m_host, in), in.kind);
        break;
    case kHornUser: Append(BuildHornLine(m_host, m_look, in, 0, 0, 0), kind); break;
    case kHornStage: {
        // The room id stays 0, and with it the line has no link to enter the room, unless this is
        // a broadcast of kind 5.
        const DWORD roomId = broadcast && kind == 5 ? ReadAt<DWORD>(record, size, 12) : 0;
        Append(BuildStageLine(m_host, m_look, in, r.tailWord, roomId), kind);
        break;
    }
    case kHornGiftShow:
        if (m_host.HasRoomWindow()) {
            BYTE gift[kSiegeHeadSize] = {};
            if (hornSize > kTextOffset)
                std::memcpy(gift, horn + kTextOffset, std::min(hornSize - kTextOffset, sizeof gift));
            m_host.ShowGift(gift);
        }
        break;
    case kHornManager:
        if (!m_host.NoGame()) {
            // A manager record of kind 3 is thus treated as kind 5: it gets the label head and may
            // ring.
            in.kind = 5;
            Append(BuildManagerLine(m_host, in), in.kind);
        }
        break;
    default: break;
    }
}

void CHornBarFeed::OnSiegeResult(const BYTE* record, size_t size, int quiet)
{
    if (!record)
        return;
    SiegeState next = ReadSiegeResult(record, size);
    // The change text compares the old state with the new one, so it must be made before m_siege
    // is overwritten.
    if (quiet == 0 && m_host.HasRoomWindow()) {
        const CString text =
            SiegeChangeText(m_siege, next, [this](DWORD userId) { return m_host.IsCurrentUserId(userId); });
        if (!text.IsEmpty())
            m_host.ShowSystemText(text.Left(255));
    }
    m_siege = std::move(next);
    AddSiegeInfoLine();
}

void CHornBarFeed::AddSiegeInfoLine()
{
    const CString line = BuildSiegeInfoLine(m_host, m_siege);
    // Goes to the pane directly, not through Append, so a siege line makes no sound.
    if (!line.IsEmpty() && m_pane)
        m_pane->AppendHtml(line, 0);
}
