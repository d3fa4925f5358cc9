/*
 * Builds the received and sent rows of the gift records and checks a points exchange before it
 * goes to the room. One record can feed both lists: a nonzero valueB makes a received row, a
 * nonzero valueA a sent one, with the counts kept as text. Update and Remove find rows by the prop
 * and user ids stored in Add, so they need no lookup. ExchangePoints stands apart and touches no
 * rows.
 */
#include "prop_record_rows.h"

#include "chat_escape.h"
#include "format_text.h"
#include "special_gift_room.h"
#include "user_rights.h"

#include <algorithm>

namespace {

constexpr LONG kSpreading = 2099;

using R = CUserRights;

CString Decimal(DWORD value) { return FormatText(u"%u", value); }

auto SamePair(const UserDatRecord& record)
{
    return [&record](const PropRecordRow& row) { return row.propId == record.propId && row.userId == record.secondKey; };
}

} // namespace

void CPropRecordRows::Add(IPropRecordLookup& lookup, const UserDatRecord& record)
{
    const CString gift = lookup.PropName(record.propId);
    CString name;
    DWORD role = 0;
    const bool found = lookup.FindUser(record.secondKey, name, role);
    const CString named = FormatText(u"%s(%d)", name.GetString(), record.secondKey);
    if (record.valueB != 0) {
        CString party = found ? named : CString(FormatText(u"用户(%d)", record.secondKey));
        // An invisible sender is shown as 神秘人 unless the viewer passes one of the three role
        // tests. If the sender is a system manager, the name is hidden from those viewers too.
        if (found && R::IsInvisible(role)) {
            const DWORD viewer = lookup.ViewerRole();
            if (R::IsSysManager(role) || !(R::IsSysManager(viewer) || R::IsVip4(viewer) || R::IsPatrolManager(viewer)))
                party = u"神秘人";
        }
        m_received.insert(m_received.begin(), {record.propId, record.secondKey, gift, party, Decimal(record.valueB)});
    }
    if (record.valueA != 0) {
        // For prop 2099 a key that matches no user is labelled as a room id.
        CString party = found ? named
                              : CString(FormatText(record.propId == kSpreading ? u"房间(%d)" : u"用户(%d)",
                                                   record.secondKey));
        m_sent.insert(m_sent.begin(), {record.propId, record.secondKey, gift, party, Decimal(record.valueA)});
    }
}

// A zero value leaves that list's row as it is, and a pair without a row adds none; new rows come
// from Add.
void CPropRecordRows::Update(const UserDatRecord& record)
{
    if (record.valueB != 0) {
        auto it = std::find_if(m_received.begin(), m_received.end(), SamePair(record));
        if (it != m_received.end())
            it->count = Decimal(record.valueB);
    }
    if (record.valueA != 0) {
        auto it = std::find_if(m_sent.begin(), m_sent.end(), SamePair(record));
        if (it != m_sent.end())
            it->count = Decimal(record.valueA);
    }
}

// The record must still carry its nonzero values: they select the list to search, so one already
// zeroed removes nothing.
void CPropRecordRows::Remove(const UserDatRecord& record)
{
    if (record.valueB != 0) {
        auto it = std::find_if(m_received.begin(), m_received.end(), SamePair(record));
        if (it != m_received.end())
            m_received.erase(it);
    }
    if (record.valueA != 0) {
        auto it = std::find_if(m_sent.begin(), m_sent.end(), SamePair(record));
        if (it != m_sent.end())
            m_sent.erase(it);
    }
}

void CPropRecordRows::Clear()
{
    m_received.clear();
    m_sent.clear();
}

void ExchangePoints(ISpecialGiftRoom* room, LONG points, const CString& typed)
{
    const LONG n = LeadingNumber(typed);
    if (!room)
        return;
    // Tested before the minimum: with 500 points, typing 800 reports too few points, while with
    // 900 points it reports the minimum. Exactly 1000 of 1000 passes both.
    if (n > points) {
        room->ShowSystemMessage(CString(u"你的总积分少于") + EscapeHtml(typed), -1); // a system line is HTML
        return;
    }
    if (n < kExchangeMinimum) {
        room->ShowSystemMessage(u"积分1000起兑", -1);
        return;
    }
    room->ExchangePoints(n);
}
