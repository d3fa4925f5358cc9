/*
 * Decides what follows when a prop is picked: a refusal text, a dialog, or a request handed to the
 * host. Each entry point runs its checks in a fixed order and stops at the first that fails, so
 * the order decides which message the user sees. Catalogue gifts go through Request, which adds
 * the tally value from SentValue, while package props are sent as JSON. The functions share the
 * GiftBarState and reach the room, the dialogs and the network through IGiftBarHost alone.
 */
#include "gift_choice.h"

#include "format_text.h"
#include "request_json.h"
#include "textconv.h"
#include "user_rights.h"


#include <algorithm>
#include <climits>

namespace {

constexpr const char16_t* kRegisteredOnly = u"该功能只对注册用户开放，请登录或注册";
constexpr const char16_t* kPickReceiver = u"请选择一个赠与对象后,才能赠送道具!";
constexpr const char16_t* kBadCount = u"您选择赠送道具的数目不对，请重新选择数目!";
constexpr const char16_t* kReceiverGone = u"您要赠送道具的用户已经退出房间了!";
constexpr const char16_t* kTooDear = u"道具总价值超标";
constexpr const char16_t* kPickPackageReceiver = u"请选择一个要赠送的对象!";
constexpr const char16_t* kNotToSelf = u"包裹道具不能赠送给自己!";
constexpr const char16_t* kPickProp = u"请选择一个道具!";
constexpr const char16_t* kNobodyOnMic = u"对不起，没有用户在麦上!";

constexpr LONG kCheque = 2082, kSpreading = 2099, kFireworks = 2067, kGodOfWealth = 5046;
constexpr LONG kGroupProps = 2108, kMessageProp = 2109, kWorldProp = 2110;

bool IsGuest(LONG userId) { return CUserRights::IsGuestId(static_cast<DWORD>(userId)) != 0; }

// A locked count survives sending; otherwise it returns to 1.
void ResetCount(GiftBarState& bar)
{
    if (!bar.countLocked)
        bar.countText = u"1";
}

// The lookup can itself reset the tally, and the host is told before the value is returned. The
// record starts zeroed.
LONG SentValue(GiftBarState& bar, IGiftBarHost& host, LONG propId, LONG userId)
{
    UserDatRecord record{};
    if (QueryGiftTally(bar.tally, propId, userId, host.Now(), record) == TallyLookup::Reset)
        host.OnTallyReset();
    return static_cast<LONG>(record.valueA);
}

// tallyUser is separate from receiverId because a gift to everyone names each receiver but looks
// up its tally under kEveryone.
GiftRequestBytes Request(GiftBarState& bar, IGiftBarHost& host, const PropInfo& prop, LONG receiverId,
                         const CString& receiverName, LONG count, LONG tallyUser)
{
    GiftRequestFields f;
    f.senderId = bar.viewerId;
    f.receiverId = receiverId;
    f.propId = prop.ID;
    f.count = count;
    f.money = bar.money;
    f.value = SentValue(bar, host, prop.ID, tallyUser);
    f.names = {bar.viewerName, receiverName};
    return BuildGiftRequest(f);
}


} // namespace

// Returns 0 for anything unusable, which callers treat as a bad count. Signs and spaces are
// refused, leading zeros are not: "007" gives 7.
LONG ParseGiftCount(const CString& text)
{
    const std::u16string_view digits(text.GetString(), static_cast<size_t>(text.GetLength()));
    // INT_MAX has ten digits, so longer texts are refused and the sum cannot overflow a long long.
    // "2147483647" passes, "2147483648" gives 0.
    if (digits.empty() || digits.size() > 10)
        return 0;
    long long value = 0;
    for (char16_t c : digits) {
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + (c - u'0');
    }
    return value > 0 && value <= INT_MAX ? static_cast<LONG>(value) : 0;
}

void OnPropChosen(GiftBarState& bar, IGiftBarHost& host, LONG propId)
{
    if (propId == 0) {
        ResetCount(bar);
        return;
    }
    if (IsGuest(bar.viewerId)) {
        host.ShowSystemMessage(kRegisteredOnly, 10);
        return;
    }
    // These props open their dialog before the receiver and count are checked, so they work with
    // no receiver chosen.
    switch (propId) {
    case kCheque:
    case kSpreading:
    case kFireworks:
    case kGodOfWealth:
    case kGroupProps:
    case kWorldProp:
        host.OpenPropDialog(propId, bar.receiverId);
        return;
    default:
        break;
    }
    if (bar.receiverText.IsEmpty() || bar.receiverId == 0) {
        host.ShowSystemText(kPickReceiver);
        return;
    }
    const LONG count = ParseGiftCount(bar.countText);
    if (count <= 0) {
        host.ShowSystemText(kBadCount);
        return;
    }
    // The message prop needs one person, so kEveryone is refused with the same text as no
    // receiver. The count has to be valid even though the dialog is not given it.
    if (propId == kMessageProp) {
        if (bar.receiverId == kEveryone)
            host.ShowSystemText(kPickReceiver);
        else
            host.OpenPropDialog(propId, bar.receiverId);
        return;
    }
    PropInfo prop{};
    if (!host.GetPropInfo(propId, prop)) {
        ResetCount(bar);
        return;
    }
    // Dividing tests whether price times count fits in 32 unsigned bits without overflowing. At a
    // price of 200000 the quotient is 21474, so 21474 pieces pass and 21475 are refused. A price
    // of 0 skips the division.
    if (prop.PRICEDOT != 0 && 4294967295u / static_cast<DWORD>(prop.PRICEDOT) < static_cast<DWORD>(count)) {
        host.ShowSystemText(kTooDear);
        return;
    }
    if (bar.receiverId == kEveryone) {
        // Declining leaves the typed count in place.
        if (!host.AskEveryone(FormatText(u"您要发送\"%s\"给房间里面的所有用户?", prop.Name)))
            return;
        std::vector<LONG> ids = host.GetRoomUserIds();
        // The cap applies before the filter below, so skipped users use up places among the 1024.
        if (ids.size() > 1024)
            ids.resize(1024);
        for (LONG id : ids) {
            CString name;
            // Passes over the viewer, guests and users the room no longer has; the last test also
            // fills in the name for the request.
            if (id == bar.viewerId || IsGuest(id) || !host.GetRoomUser(id, name))
                continue;
            host.SendGift(Request(bar, host, prop, id, name, count, kEveryone), 0);
        }
        ResetCount(bar);
        return;
    }
    CString receiverName;
    if (!host.GetRoomUser(bar.receiverId, receiverName)) {
        // The id is handed to the host before it is cleared. With text and id emptied, the next
        // pick asks for a receiver instead of repeating this.
        host.RemoveReceiver(bar.receiverId);
        bar.receiverText = CString();
        bar.receiverId = 0;
        host.ShowSystemText(kReceiverGone);
        ResetCount(bar);
        return;
    }
    // Computed in 64 bits because 200000 times 20000 is 4000000000, which passes the limit above
    // but not a signed 32-bit number. A total equal to moneyNoticeNum already asks, and declining
    // keeps the count.
    const long long total = static_cast<long long>(prop.PRICEDOT) * count;
    if (bar.moneyNoticeOn && total >= bar.moneyNoticeNum) {
        const CString who = FormatText(u"%s(%d)", receiverName.GetString(), static_cast<int>(bar.receiverId));
        const CString what = FormatText(u"%d%s%s", static_cast<int>(count), prop.UNIT, prop.Name);
        if (!host.AskMoneyNotice(u"您确定赠送给", who, what))
            return;
    }
    host.SendGift(Request(bar, host, prop, bar.receiverId, receiverName, count, bar.receiverId), 0);
    ResetCount(bar);
}

bool SendSpreadingGift(GiftBarState& bar, IGiftBarHost& host, SpreadingGift& gift, const CString& hallText)
{
    // One pending gift is sent once: the flag drops before the send, so a second call returns
    // false and sends nothing.
    if (!gift.pending)
        return false;
    gift.pending = false;
    GiftRequestFields f;
    f.senderId = bar.viewerId;
    // The receiver here is a room, and the tally is looked up under that room's id as well.
    f.receiverId = gift.targetRoomId;
    f.propId = gift.propId;
    f.count = 1;
    f.money = bar.money;
    f.value = SentValue(bar, host, gift.propId, gift.targetRoomId);
    f.receiverClass = gift.receiverClass;
    f.flag = 1;
    f.amount = 0;
    CString ownName;
    // The name the room holds is preferred; the bar's own copy serves when the lookup fails or
    // gives an empty name.
    if (!host.GetRoomUser(bar.viewerId, ownName) || ownName.IsEmpty())
        ownName = bar.viewerName;
    f.names = {ownName, hallText.Left(63), gift.message};
    host.SendGift(BuildGiftRequest(f), 1);
    return true;
}

std::string PackageRequestJson(const PackageRequest& r)
{
    return RequestJson()
        .Number("userid", r.userId)
        .Number("dstuserid", r.receiverId)
        .Number("packageid", r.propId)
        .Number("packagenum", r.count)
        .Number("parterid", r.partnerId)
        .Number("roomid", r.roomId)
        .Number("sendflag", 1)
        .Text("srcname", r.senderName)
        .Text("dstname", r.receiverName)
        .Finish();
}

void SendPackageProp(GiftBarState& bar, IGiftBarHost& host, LONG propId, int type, LONG giftId)
{
    if (propId == 0) {
        ResetCount(bar);
        return;
    }
    // Types 5 and 12 open the horn as 1 and 2, and need neither receiver nor count.
    if (type == 5 || type == 12) {
        host.OpenPackageHorn(type == 5 ? 1 : 2);
        return;
    }
    if (type == 13) {
        // For type 13 the gift id picks the dialog's kind while propId names the package; other
        // gift ids do nothing.
        if (giftId == kFireworks || giftId == kGodOfWealth)
            host.OpenPackageFireworks(giftId, propId);
        return;
    }
    if (bar.receiverText.IsEmpty()) {
        host.ShowSystemText(kPickPackageReceiver);
        return;
    }
    const LONG count = ParseGiftCount(bar.countText);
    if (count <= 0) {
        host.ShowSystemText(kBadCount);
        return;
    }
    // Sending to oneself is refused only when newLook is set.
    if (bar.newLook && bar.receiverId == bar.viewerId) {
        host.ShowSystemText(kNotToSelf);
        return;
    }
    // Filled by position, so the order must follow the struct's fields; two swapped LONGs would
    // still compile.
    PackageRequest request{bar.viewerId, bar.receiverId, propId, count, bar.partnerId, bar.roomNumber,
                           bar.viewerName, bar.receiverText};
    host.SendPackageRequest(PackageRequestJson(request), bar.receiverId);
    ResetCount(bar);
}

// The receiver is the user on the seat, not the one selected in the bar, and the count stays as
// typed after sending.
void SendQuickGift(GiftBarState& bar, IGiftBarHost& host, const PropInfo* chosen, LONG seatUserId)
{
    if (IsGuest(bar.viewerId)) {
        host.ShowSystemMessage(kRegisteredOnly, 10);
        return;
    }
    const LONG count = ParseGiftCount(bar.countText);
    if (count <= 0) {
        host.ShowSystemText(kBadCount);
        return;
    }
    if (!chosen) {
        host.ShowSystemText(kPickProp);
        return;
    }
    if (seatUserId == 0) {
        host.ShowSystemText(kNobodyOnMic);
        return;
    }
    CString receiverName;
    // A seat user the room cannot find ends this without a message.
    if (!host.GetRoomUser(seatUserId, receiverName))
        return;
    host.SendGift(Request(bar, host, *chosen, seatUserId, receiverName, count, seatUserId), 0);
}
