/*
 * Looks up and changes the tally's records in a vector that the tally only points to and does not
 * free. Only the query checks whether the week has ended; the update does not look at the stamp,
 * so a stale table has to be queried first. Both work on the first record that matches the prop
 * and the user.
 */
#include "gift_tally.h"

namespace {

bool AddsUp(LONG propId) { return propId == 2067 || propId == 2099 || propId == 5046; }

} // namespace

TallyLookup QueryGiftTally(GiftTally& tally, LONG propId, LONG userId, long long now, UserDatRecord& out)
{
    if (IsUserDatExpired(tally.weekStamp, now)) {
        if (tally.records)
            tally.records->clear();
        tally.weekStamp = static_cast<LONG>(now);
        out = UserDatRecord{};
        return TallyLookup::Reset;
    }
    tally.weekStamp = static_cast<LONG>(now);
    if (!tally.records)
        return TallyLookup::Missing;
    for (const UserDatRecord& record : *tally.records) {
        if (record.propId == propId && record.secondKey == userId) {
            out = record;
            return TallyLookup::Found;
        }
    }
    return TallyLookup::Missing;
}

TallyChange UpdateGiftTally(GiftTally& tally, LONG propId, LONG userId, LONG amount, bool received)
{
    UserDatRecord added{propId, userId, received ? 0u : static_cast<DWORD>(amount), received ? static_cast<DWORD>(amount) : 0u};
    // Without a table the change is returned but stored nowhere.
    if (!tally.records)
        return {added, false};
    for (UserDatRecord& record : *tally.records) {
        if (record.propId != propId || record.secondKey != userId)
            continue;
        DWORD& value = received ? record.valueB : record.valueA;
        // A stored 5 and a new amount of 3 give 8 for the ids in AddsUp, and 3 for other props.
        value = AddsUp(propId) ? value + static_cast<DWORD>(amount) : static_cast<DWORD>(amount);
        return {record, false};
    }
    tally.records->push_back(added);
    return {added, true};
}
