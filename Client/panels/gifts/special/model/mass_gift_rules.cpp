/*
 * Selects the props a multi-recipient gift offers, applies the filter boxes to the user list, and
 * sends the gift. The filter functions keep the box states in MassGiftFilters and reach the list
 * only through IMassGiftTicks. SendMassGift checks the count, then the balance, then asks for
 * confirmation, and only after that builds one request per receiver.
 */
#include "mass_gift_rules.h"

#include "format_text.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr LONG kExcluded[] = {2058, 2067, 2082, 2094, 2095, 2099, 2108, 2109, 2110, 3033, 5046};
constexpr MassFilter kOrder[] = {MassFilter::All, MassFilter::Hosts, MassFilter::Managers, MassFilter::VipAndAbove};

} // namespace

const char16_t* const kMassGiftCounts[10] = {u"1", u"50", u"100", u"300", u"520", u"999", u"1314", u"3344", u"5200",
                                             u"9999"};

bool IsMassGiftExcluded(LONG propId)
{
    return std::find(std::begin(kExcluded), std::end(kExcluded), propId) != std::end(kExcluded);
}

std::vector<const PropInfo*> MassGiftProps(const std::list<PropInfo>& props, LONG categoryId)
{
    std::vector<const PropInfo*> out;
    // The results point into the caller's list, so they are valid only as long as its entries are.
    for (const PropInfo& p : props)
        if (p.category == categoryId && !IsMassGiftExcluded(p.ID))
            out.push_back(&p);
    return out;
}

void OnMassFilterBox(MassGiftFilters& filters, IMassGiftTicks& ticks, MassFilter box, bool state)
{
    filters[box] = state;
    if (box == MassFilter::All) {
        ticks.Tick(MassFilter::All, state);
    } else {
        // A user can match more than one box, so the list is cleared and rebuilt: switching Hosts
        // off while Managers is on leaves someone who is both ticked.
        ticks.Tick(MassFilter::All, false);
        ticks.Tick(box, state);
    }
    for (MassFilter f : kOrder)
        if (f != box && filters[f])
            ticks.Tick(f, true);
}

void ReapplyMassFilters(const MassGiftFilters& filters, IMassGiftTicks& ticks)
{
    for (MassFilter f : kOrder)
        if (filters[f])
            ticks.Tick(f, true);
}

long long MassGiftTotal(LONG price, LONG count, int ticked)
{
    // Widening the first factor makes the whole product 64-bit; 100,000 x 9,999 x 1,024 would not
    // fit a LONG.
    return static_cast<long long>(price) * count * ticked;
}

CString MassGiftSelectedText(int ticked) { return FormatText(u"%s%d%s", u"您已经选中：", ticked, u"人"); }

void SendMassGift(ISpecialGiftRoom& room, const SpecialGiftViewer& viewer, const PropInfo* prop, LONG count,
                  const std::vector<LONG>& ticked)
{
    // The same capped number serves the total and the loop, so ids past the limit are neither
    // counted nor sent to.
    const size_t receivers = std::min(ticked.size(), static_cast<size_t>(kMassGiftMaxReceivers));
    if (prop && count <= 0) {
        room.ShowSystemText(u"您选择赠送道具的数目不对，请重新选择数目!");
        return;
    }
    // Worked out now, from what is ticked now: a stale total must not pass
    // the balance.
    const long long total = prop ? MassGiftTotal(prop->PRICEDOT, count, static_cast<int>(receivers)) : 0;
    // The balance is taken as unsigned, so one above 2,147,483,647 is not mistaken for a negative
    // amount.
    if (total > static_cast<long long>(static_cast<DWORD>(viewer.money))) {
        room.ShowSystemMessage(u"您的账户余额不足，请及时充值!", 9);
        return;
    }
    // Without a prop the total is 0 and passes the balance check, so the call ends here with no
    // text shown.
    if (!prop)
        return;
    if (!room.Confirm(FormatText(u"您要发送\"%s\"给以选择的所有用户吗?", prop->Name)))
        return;
    for (size_t i = 0; i < receivers; ++i) {
        const LONG id = ticked[i];
        if (id == 0)
            continue;
        const LONG sent = room.SentValue(prop->ID, id);
        if (GiftValueTooHigh(prop->PRICEDOT, count)) {
            room.ShowSystemText(u"道具总价值超标");
            return;
        }
        GiftRequestFields f;
        f.senderId = viewer.userId;
        f.receiverId = id;
        f.propId = prop->ID;
        f.count = count;
        f.money = viewer.money;
        f.value = sent;
        f.names = PackedGiftNames(room, viewer.userId, id, prop->ID);
        room.SendGift(BuildGiftRequest(f), 0);
    }
}
