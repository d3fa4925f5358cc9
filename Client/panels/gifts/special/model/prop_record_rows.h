// The rows of the gift records dialog: this week's received and sent gifts,
// newest first, each row keyed by its record's (prop, user) so that the
// weekly table may be emptied or grow without leaving rows behind.
#pragma once

#include "cstring.h"
#include "user_dat_file.h"

#include <vector>

class IPropRecordLookup {
public:
    virtual ~IPropRecordLookup() = default;
    // The catalogue name; empty when the prop is not in the catalogue.
    virtual CString PropName(LONG propId) = 0;
    virtual bool FindUser(LONG userId, CString& name, DWORD& roleWord) = 0;
    virtual DWORD ViewerRole() = 0;
};

struct PropRecordRow {
    LONG propId = 0;
    LONG userId = 0;
    CString gift, party, count;
};

class CPropRecordRows {
public:
    void Add(IPropRecordLookup& lookup, const UserDatRecord& record);
    // The counts of the record's rows change; other rows stay.
    void Update(const UserDatRecord& record);
    void Remove(const UserDatRecord& record);
    void Clear();
    const std::vector<PropRecordRow>& Received() const { return m_received; }
    const std::vector<PropRecordRow>& Sent() const { return m_sent; }

private:
    std::vector<PropRecordRow> m_received, m_sent;
};

constexpr LONG kExchangeMinimum = 1000;
// The exchange button: refusals are system lines of kind -1.
void ExchangePoints(class ISpecialGiftRoom* room, LONG points, const CString& typed);
