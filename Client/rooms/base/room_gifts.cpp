// A gift's way through the room: the balances it settles, its chat and
// system lines, the lucky returns, the sender's own broadcasts, and the gift
// bar's tally, balance and package page.
#include "room_gifts.h"

#include "chat_escape.h"
#include "chat_view.h"
#include "gift_notice_record.h"
#include "global_data.h"
#include "payload_reads.h"
#include "player_dlg.h"
#include "stage_bar.h"
#include "user_rights.h"
#include "wnd_horn_msg_bar.h"

#include <algorithm>
#include <cstring>

namespace {

// Result code that gets the sender a top-up message in place of the general failure line.
constexpr WORD kBalanceTooLow = 0x5502;
// Byte offset of the two-byte result code inside the gift notice.
constexpr size_t kResultAt = 32;
// Gifts with these prop ids are shown to their sender and receiver alone; ShowGift returns for
// everyone else.
constexpr LONG kPrivateGiftA = 2094, kPrivateGiftB = 2095;
constexpr LONG kFireworks = 2067, kGodOfWealth = 5046;
constexpr size_t kLuckyAt = 44;

// Two bytes are read at offset 32, so at least 34 are needed; a shorter payload gives 0, which
// OnGiftNotice takes as success.
WORD ResultOf(const BYTE* data, size_t size)
{
    WORD result = 0;
    if (size >= kResultAt + 2)
        std::memcpy(&result, data + kResultAt, 2);
    return result;
}

// The view object can exist without a window, so both the pointer and the window handle are
// tested.
bool ChatViewOpen(const CChatView* view) { return view && view->GetSafeHwnd(); }

// The gift bar while it has its window, else null.
CWndStageBar* OpenBar(CWndStageBar* bar) { return bar && bar->GetSafeHwnd() ? bar : nullptr; }

bool IsViewer(LONG userId) { return g_GlobalData.IsCurrentUserId(static_cast<DWORD>(userId)) != 0; }

// The search stops at the end of the array, so a field filled to its last unit without a zero
// still gives its whole text and nothing beyond it.
template <size_t N>
CString FixedText(const WCHAR (&field)[N])
{
    return CString(field, static_cast<int>(std::find(field, field + N, 0) - field));
}

// "name(id)".
CString Labelled(const CString& name, LONG id) { return name + CString(FormatText(u"(%d)", static_cast<int>(id))); }

} // namespace

// A notice passes through in a fixed order: parse, result code, balances, room display, lucky
// returns. Each early return cuts off what follows it, so a step moved up or down changes which
// gifts reach it.
void CRoomGifts::OnGiftNotice(const BYTE* data, size_t size, LONG extra, int replay)
{
    GiftNotice notice;
    if (!data || !ReadGiftNotice(data, size, notice))
        return;
    const GiftNoticeRecord& r = notice.record;
    const bool senderIsViewer = g_GlobalData.IsCurrentUserId(static_cast<DWORD>(r.senderId)) != 0;
    const bool receiverIsViewer = g_GlobalData.IsCurrentUserId(static_cast<DWORD>(r.receiverId)) != 0;
    const WORD result = ResultOf(data, size);
    if (result != 0) {
        // A failed gift is reported to its sender alone, and it returns before any balance or
        // tally is touched.
        if (senderIsViewer) {
            if (result == kBalanceTooLow)
                m_room.ShowSystemMessage(u"您的账户余额不足，请及时充值!", 9);
            else
                m_room.ShowSystemText(CString(FormatText(u"您为(%d)赠送道具失败！", static_cast<int>(r.receiverId))));
        }
        return;
    }
    // The viewer's own gift coming back as a chat record stops here; going on would set the
    // balance from that record and enter the gift into the tally again.
    if (senderIsViewer && replay)
        return;
    // Settling comes before the room checks, because a gift in another room can still change the
    // viewer's balance although ShowGift will drop it.
    SettleGiftBalances(data, size, senderIsViewer, receiverIsViewer);
    // The receiver of such a gift has had the balance settled by now and gets no lines or shows
    // for it.
    if (r.otherRoom != 0 && receiverIsViewer)
        return;
    // The award list and the lucky returns come after the gift's own lines, so the chat reads gift
    // first and winnings second.
    ShowGift(notice, extra);
    // A lucky gift that paid out carries its awards behind the names.
    if (ReadPayload<BYTE>(data, size, kLuckyAt) != 0 && r.propId != 2099 && r.propId != kGodOfWealth &&
        ChatViewOpen(m_room.m_pChatView))
        m_room.m_pChatView->ShowAwardList(data, size);
    ShowLuckyReturns(data, size, notice);
}

// The lucky-gift returns of the first further record: {int32 amount, int16
// multiplier, int16} each. Others' 500-fold wins are tips; the viewer's own
// wins are a chat line and, with a 500-fold one, a horn.
void CRoomGifts::ShowLuckyReturns(const BYTE* data, size_t size, const GiftNotice& notice)
{
    // Returns are shown just for this room's gifts that announce at least one award record; the
    // two excluded props never get them.
    const GiftNoticeRecord& r = notice.record;
    if (r.roomId != m_room.m_nRoomId || r.awardCount == 0 || r.propId == 2099 || r.propId == kGodOfWealth)
        return;
    PropInfo prop{};
    if (!m_room.GetPropInfo(r.propId, prop))
        return;
    // The length is signed. A negative one is raised to 0 before the cast, since -1 would
    // otherwise turn into 65535 as a WORD.
    const auto at = FurtherGiftRecordOffset(static_cast<WORD>(std::max<SHORT>(r.dataLength, 0)), size);
    if (!at)
        return;
    // Bytes 2 and 3 of the further record hold the byte length of the entries that follow its
    // header.
    SHORT length = 0;
    std::memcpy(&length, data + *at + 2, 2);
    const size_t entriesAt = *at + sizeof(GiftNoticeRecord);
    // The entry count is limited by both the stated length and the bytes left. A length of 20
    // gives 20 / 8 = 2 entries, and the odd 4 bytes are ignored. The subtraction is unsigned, so
    // entriesAt must not exceed size.
    const size_t entries = std::min<size_t>(std::max<SHORT>(length, 0), size - entriesAt) / 8;
    const CString name = FixedText(prop.Name);
    // The tip is HTML: the catalogue's and the sender's words go in escaped.
    const CString htmlName = EscapeHtml(name), htmlSender = EscapeHtml(notice.sender);
    const bool own = IsViewer(r.senderId);
    // Index 0 collects the 10-fold wins, 1 the 50-fold and 2 the 500-fold. Entries of (100, 10),
    // (400, 50) and (9000, 500) leave one hit in each slot and sums of 100, 400 and 9000, so the
    // chat line totals 9500.
    LONG hits[3] = {}, sums[3] = {};
    for (size_t i = 0; i < entries; ++i) {
        LONG amount = 0;
        SHORT multiplier = 0;
        // The fields are copied out byte by byte because an entry has no guaranteed alignment
        // inside the payload.
        std::memcpy(&amount, data + entriesAt + i * 8, 4);
        std::memcpy(&multiplier, data + entriesAt + i * 8 + 4, 2);
        // Multipliers other than 10, 50 and 500 get slot -1 and count neither as hits nor in the
        // sums.
        const int slot = multiplier == 10 ? 0 : multiplier == 50 ? 1 : multiplier == 500 ? 2 : -1;
        if (slot < 0)
            continue;
        ++hits[slot];
        sums[slot] += amount;
        // Another user's 500-fold wins are told one by one inside the loop, while the viewer's own
        // are gathered and told together after it.
        if (slot == 2 && !own)
            m_room.ShowTipText(r.senderHidden == 1
                            ? CString(FormatText(u"恭喜 神秘人 送出 %s,得到 %d倍奖金共%d点券,送幸运礼物,得翻倍礼金！",
                                                 htmlName.GetString(), 500, static_cast<int>(amount)))
                            : CString(FormatText(u"恭喜%s(%d)送出 %s,得到 %d倍奖金共%d点券,送幸运礼物,得翻倍礼金！",
                                                 htmlSender.GetString(), static_cast<int>(r.senderId),
                                                 htmlName.GetString(), 500, static_cast<int>(amount))));
    }
    // From here on everything concerns the viewer's own wins; another user's 10-fold and 50-fold
    // wins get no line from this method.
    if (!own)
        return;
    m_room.AddLuckyWinLine(name, hits[0], hits[1], hits[2], sums[0] + sums[1] + sums[2]);
    if (hits[2] == 0)
        return;
    TextFormat red{};
    red.color = 255;
    const CString text =
        CString(u":\r\n") + CString(FormatText(u"恭喜：%s(%d)，送出 “%s”，得到 500倍%d次 奖金共%d点券,送幸运礼物,得翻倍礼金！",
                                                FixedText(g_GlobalData.CurrentUser.nickName).GetString(),
                                                static_cast<int>(g_GlobalData.CurrentUser.userId), name.GetString(),
                                                static_cast<int>(hits[2]), static_cast<int>(sums[2])));
    m_room.AddHornBarRecord(MakeChatSendText(5, &red, text).data.data(), 3);
}

// A sender's own gift carries the new balance of the currency it was paid
// in; a receiver's adds its value to one of the viewer's balances or takes
// it away.
void CRoomGifts::SettleGiftBalances(const BYTE* data, size_t size, bool senderIsViewer, bool receiverIsViewer)
{
    // This is the shared record of the logged-in user, so a change here is seen by everything else
    // that reads the viewer's balances.
    HallUserRecord& hall = g_GlobalData.CurrentUser;
    GiftNoticeRecord record{};
    // At most one record is copied; with a shorter payload the fields past its end keep their
    // zeros.
    std::memcpy(&record, data, std::min(size, sizeof record));
    // A gift to another room counts once; one here adds what was given before.
    const LONG amount = record.otherRoom != 0 ? record.count : record.count + record.totalBase;
    // The sender's side is tested first and returns, so a gift from the viewer to the viewer is
    // settled as a sent one and not added again as a received one.
    if (senderIsViewer) {
        // This is the balance after the gift, so it replaces the stored figure; subtracting the
        // price as well would charge the gift twice.
        const LONG balance = ReadPayload<LONG>(data, size, 20);
        // Byte 47 names the currency paid in. A value other than 0 and 1 leaves both balances
        // alone, yet the gift still goes into the tally.
        switch (ReadPayload<BYTE>(data, size, 47)) {
        case 0: // the dot money the bar shows and the room was told at entry
            hall.dotMoney = balance;
            m_room.OnBalanceChanged();
            break;
        case 1: hall.money = balance; break;
        }
        RecordGift(record.propId, record.receiverId, amount, record, false);
        // The bar is redrawn after the stored balance has changed, as it would otherwise keep
        // showing the old one.
        RefreshBalance();
        return;
    }
    // For the receiver the notice carries a value to apply, not a finished balance. A value of 0
    // or less changes nothing and is not tallied either.
    const LONG value = ReadPayload<LONG>(data, size, 28);
    if (!receiverIsViewer || value <= 0)
        return;
    // The value itself is positive and byte 35 gives the direction: 300 with a nonzero byte 35
    // becomes -300.
    const LONG change = ReadPayload<BYTE>(data, size, 35) != 0 ? -value : value;
    // The receiver's currency codes differ from the sender's: here 1 means coins and 2 means
    // money, while on the sender's side 1 means money. The two switches can't be merged.
    switch (ReadPayload<BYTE>(data, size, 34)) {
    case 0: {
        hall.dotMoney += change;
        m_room.OnBalanceChanged();
        // These two props spread points among users, so the viewer is told the share received as
        // an activity reward.
        const LONG propId = ReadPayload<LONG>(data, size, 12);
        if (propId == kFireworks)
            m_room.ShowActivityReward(FormatText(u"您在本次散烟花中得到%d点券！", value));
        else if (propId == kGodOfWealth)
            m_room.ShowActivityReward(FormatText(u"您在本次天降财神中得到%d点券！", value));
        break;
    }
    case 1: hall.coins += change; break;
    case 2: hall.money += change; break;
    }
    RecordGift(record.propId, record.senderId, amount, record, true);
    RefreshBalance();
}

// Flash first, then either the private path or the public one. The private path returns by itself,
// so such a gift never reaches the window flash, the system lines or the horn broadcast.
void CRoomGifts::ShowGift(const GiftNotice& notice, LPARAM extra)
{
    const GiftNoticeRecord& r = notice.record;
    if (r.roomId != m_room.m_nRoomId)
        return; // a gift of another room
    m_room.ShowPlayer().QueueGiftFlash(notice);
    const bool fromViewer = IsViewer(r.senderId), toViewer = IsViewer(r.receiverId);
    PropInfo prop{};
    // Prop id 0 or one the catalogue lacks leaves known false: the gift still gets its gift lines,
    // but nothing that needs the prop's name or unit.
    const bool known = r.propId != 0 && m_room.GetPropInfo(r.propId, prop);
    // The system lines are HTML: names and the catalogue's words go in escaped.
    const CString unit = known ? EscapeHtml(FixedText(prop.UNIT)) : CString(),
                  name = known ? EscapeHtml(FixedText(prop.Name)) : CString();
    const int count = static_cast<int>(r.count);
    if (r.propId == kPrivateGiftA || r.propId == kPrivateGiftB) {
        if (!fromViewer && !toViewer)
            return;
        // The second argument is 1 for a private gift and 0 on the public path below.
        m_room.AddGiftLines(notice, 1, 0);
        if (known) {
            // A hidden sender stays hidden from the receiver too. The name is used just in the
            // received wording, as the sender's own line names the receiver.
            const CString sender =
                r.senderHidden == 1 ? CString(u"神秘人") : Labelled(EscapeHtml(notice.sender), r.senderId);
            m_room.ShowSystemMessage(fromViewer ? CString(FormatText(
                                         u"您赠送给%s(%d)%d%s%s", EscapeHtml(notice.receiver).GetString(),
                                         static_cast<int>(r.receiverId), count, unit.GetString(), name.GetString()))
                                                : CString(FormatText(u"%s赠送给您%d%s%s", sender.GetString(), count,
                                                                     unit.GetString(), name.GetString())),
                                     -1);
        }
        // The flag adds the gift to the chat through AddChatGiftLine; the public path below does
        // the same.
        if (g_GlobalData.BlockPropMessages)
            m_room.AddChatGiftLine(notice);
        return;
    }
    m_room.AddGiftLines(notice, 0, static_cast<LONG>(extra));
    if (g_GlobalData.BlockPropMessages)
        m_room.AddChatGiftLine(notice);
    m_room.FlashIfInactive();
    // Picture kinds 1 and 2 get no system lines, though the horn broadcast below doesn't depend on
    // the kind.
    if (known && r.pictureKind != 1 && r.pictureKind != 2)
        ShowGiftSystemLines(notice, prop);
    if (known && fromViewer)
        BroadcastOwnGift(notice, prop);
}

// The gift's lines for its sender, its receiver and, for a gift with its
// own movie, everyone else.
void CRoomGifts::ShowGiftSystemLines(const GiftNotice& notice, const PropInfo& prop)
{
    const GiftNoticeRecord& r = notice.record;
    const bool fromViewer = IsViewer(r.senderId), toViewer = IsViewer(r.receiverId);
    CString senderName = notice.sender, receiverName = notice.receiver;
    // With fewer than 4 bytes of data behind the record, the names are taken from the room's user
    // list and not from the notice.
    if (r.dataLength < 4) {
        senderName = m_room.GetRoomUserName(r.senderId);
        receiverName = m_room.GetRoomUserName(r.receiverId);
    }
    const CString unit = FixedText(prop.UNIT), name = FixedText(prop.Name);
    const int count = static_cast<int>(r.count);
    // The system lines are HTML, so their names and words go in escaped; the
    // tip line escapes its texts itself.
    const CString htmlSender = EscapeHtml(senderName), htmlReceiver = EscapeHtml(receiverName);
    const CString htmlUnit = EscapeHtml(unit), htmlName = EscapeHtml(name);
    // Built ahead of the branches because both the movie case and the plain case show it to the
    // sender.
    const CString toReceiver = CString(FormatText(u"您赠送给%s(%d)%d%s%s", htmlReceiver.GetString(),
                                                  static_cast<int>(r.receiverId), count, htmlUnit.GetString(),
                                                  htmlName.GetString()));
    // The movie branch needs a movie path and a nonzero global width and height; without any one
    // of them the gift is treated as a plain one.
    if (prop.SWFPATH[0] != 0 && g_GlobalData.SwfWidth != 0 && g_GlobalData.SwfHeight != 0) {
        // In this branch props priced from 500000 up and the listed ids end without a text line.
        if (prop.PRICEDOT >= 500000 || r.propId == 2082 || r.propId == 2099 || r.propId == kFireworks ||
            r.propId == kGodOfWealth)
            return;
        CString text;
        // The sender is tested before the receiver, so a gift to oneself reads as sent. Just the
        // bystanders' wording replaces hidden names. The temporary strings live until the full
        // expression ends, so the pointers passed to FormatText stay valid during the call.
        if (fromViewer)
            text = toReceiver;
        else if (toViewer)
            text = FormatText(u"%s(%d)赠送给您%d%s%s", htmlSender.GetString(), static_cast<int>(r.senderId), count,
                              htmlUnit.GetString(), htmlName.GetString());
        else
            text = FormatText(
                u"%s赠送给%s%d%s%s",
                (r.senderHidden == 1 ? CString(u"神秘人") : Labelled(htmlSender, r.senderId)).GetString(),
                (r.receiverHidden == 1 ? CString(u"神秘人") : Labelled(htmlReceiver, r.receiverId)).GetString(), count,
                htmlUnit.GetString(), htmlName.GetString());
        m_room.ShowSystemMessage(text, -1);
        return;
    }
    // Without a movie the lines are for the two parties alone, so bystanders leave here.
    if ((!fromViewer && !toViewer) || r.propId == 2099 || r.propId == kFireworks)
        return;
    if (toViewer && !fromViewer) {
        // System managers and VIP 4 users see a hidden sender's real name and id in this line;
        // other receivers see the placeholder.
        const DWORD role = static_cast<DWORD>(g_GlobalData.CurrentUser.roleWord);
        const bool seesHidden = CUserRights::IsSysManager(role) || CUserRights::IsVip4(role);
        const CString sender =
            r.senderHidden == 1 && !seesHidden ? CString(u"神秘人") : Labelled(senderName, r.senderId);
        m_room.AddChatTipLine(
            FormatText(u"%s赠送给您%d%s%s", sender.GetString(), count, unit.GetString(), name.GetString()),
            FormatText(u"%s赠送给我%d%s%s", sender.GetString(), count, unit.GetString(), name.GetString()));
        return;
    }
    // What remains is the viewer as sender, including a gift to oneself.
    m_room.ShowSystemText(toReceiver);
}

// The sender's own client broadcasts big gifts, fireworks and the god of
// wealth in the horn bar.
void CRoomGifts::BroadcastOwnGift(const GiftNotice& notice, const PropInfo& prop)
{
    if (!m_room.m_pHornBar || !m_room.m_pHornBar->GetSafeHwnd())
        return;
    const GiftNoticeRecord& r = notice.record;
    const CString unit = FixedText(prop.UNIT), name = FixedText(prop.Name);
    const int count = static_cast<int>(r.count), room = static_cast<int>(r.roomId);
    TextFormat red{};
    red.color = 255;
    // The big-gift horn and the prop horn below are independent: 520 or more fireworks can pass
    // both tests and add two records.
    if (r.count >= 520) {
        // Both parties must still be in the room's user list, otherwise this horn is left out.
        const RoomUserRecord* sender = m_room.FindUser(r.senderId);
        const RoomUserRecord* receiver = m_room.FindUser(r.receiverId);
        if (sender && receiver) {
            const CString to = r.receiverHidden != 0 ? CString(u"神秘人")
                                                    : Labelled(m_room.GetRoomUserName(r.receiverId), r.receiverId);
            const CString text =
                CString(u":\r\n")
                + CString(FormatText(u"%d房间的 %s 赠送给 %s %d%s%s", room,
                                     Labelled(m_room.GetRoomUserName(r.senderId), r.senderId).GetString(),
                                     to.GetString(), count, unit.GetString(), name.GetString()));
            m_room.AddHornBarRecord(MakeChatSendText(6, &red, text).data.data(), 3);
        }
    }
    if (r.propId != kFireworks && r.propId != kGodOfWealth)
        return;
    const char16_t* audiences[] = {u"用户", u"主持", u"管理员", u"VIP级别以上会员", u"注册用户"};
    // Here otherRoom serves as an index to the audience named in the text: 2 picks the third
    // entry, while 0 or a value above 4 falls back to the first.
    const char16_t* audience = r.otherRoom >= 1 && r.otherRoom <= 4 ? audiences[r.otherRoom] : audiences[0];
    // Both forms take the same arguments in the same order, so one FormatText call serves them; a
    // change to one form's placeholders must be made in the other and in the call.
    const char16_t* form = r.propId == kFireworks ? u"%s%s为%d房间的所有%s绽放了%d%s%s, %d房间顿时星光四射!"
                                                  : u"%s%s为%d房间的所有%s请来了%d%s%s, %d房间顿时光芒万丈!";
    const CString text =
        FormatText(form, u":\r\n", Labelled(m_room.GetRoomUserName(r.senderId), r.senderId).GetString(), room, audience,
                   count, unit.GetString(), name.GetString(), room);
    // After the text, a zero and the prop id, inside the record.
    std::vector<BYTE> payload(static_cast<size_t>(text.GetLength()) * 2 + 2 + 4, 0);
    // A text of 10 units gives 20 + 2 + 4 = 26 bytes: text in 0 to 19, the zero in 20 and 21, the
    // prop id in 22 to 25. The buffer starts zeroed, so the terminator needs no write of its own.
    std::memcpy(payload.data(), text.GetString(), static_cast<size_t>(text.GetLength()) * 2);
    std::memcpy(payload.data() + payload.size() - 4, &r.propId, 4);
    // The size is passed along explicitly because the prop id sits behind the text's terminator,
    // where a read up to the first zero would miss it.
    const ChatSendBytes record = MakeChatSendPayload(2, &red, payload.data(), payload.size());
    m_room.m_pHornBar->AddHornRecord(record.data.data(), record.data.size(), 3, static_cast<DWORD>(r.roomId), 0, 0);
}

void CRoomGifts::SelectGiftTarget(const CString& name, LONG userId)
{
    CWndStageBar* bar = OpenBar(m_room.m_pGiftBar);
    if (!bar || IsViewer(userId) || CUserRights::IsGuestId(static_cast<DWORD>(userId)))
        return;
    bar->SelectReceiver(name, userId);
}

void CRoomGifts::RefreshBalance()
{
    if (CWndStageBar* bar = OpenBar(m_room.m_pGiftBar))
        bar->UpdateBalance();
}

// The total amount and the record's own count go to the bar separately, as amount may include
// totalBase. Without an open bar nothing is recorded.
void CRoomGifts::RecordGift(LONG propId, LONG otherId, LONG amount, const GiftNoticeRecord& record, bool received)
{
    LONG value = 0;
    std::memcpy(&value, record.reserved28, sizeof value);
    if (CWndStageBar* bar = OpenBar(m_room.m_pGiftBar))
        bar->UpdatePropUserRecord(propId, otherId, amount, record.count, value, received);
}

void CRoomGifts::RefreshPackage(LONG propId, LONG count)
{
    CWndStageBar* bar = OpenBar(m_room.m_pGiftBar);
    if (!bar)
        return;
    CWndPackageListEx* page = bar->GetPackagePage();
    // The cells are searched first because a count can be changed in place just for a prop that
    // already has a cell; a missing page counts as not shown.
    const bool shown = page && std::any_of(page->Cells().begin(), page->Cells().end(),
                                           [propId](const PackageCell& cell) { return cell.propId == propId; });
    if (shown) {
        // The server's package change record: word 3 the prop, word 6 its
        // count; a count of 0 takes the cell's place away.
        LONG change[23] = {};
        change[3] = propId;
        change[6] = count;
        bar->UpdatePackageCount(change);
    } else {
        bar->ReloadPackagePage(); // a prop the page lacks
    }
}

int CRoomGifts::QueryPropUserRecord(LONG propId, LONG userId, UserDatRecord& out) const
{
    CWndStageBar* bar = OpenBar(m_room.m_pGiftBar);
    return bar ? bar->QueryPropUserRecord(propId, userId, out) : 0;
}
