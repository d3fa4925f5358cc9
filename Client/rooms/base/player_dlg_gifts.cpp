// Gift notices, horns, entrance cars and lucky wins: the viewer's balances a
// gift settles, and what the chat view shows of them (the gift lines and
// their queue, the horn lines, the car lines and the tip lines). The gift
// bar's statistics and the Flash shows come with the gift bar.
#include "player_dlg.h"

#include "chat_escape.h"
#include "chat_view.h"
#include "global_data.h"
#include "gift_notice_record.h"
#include "horn_line_builder.h"
#include "wnd_horn_msg_bar.h"
#include "room_text_records.h"
#include "tip_line_builder.h"
#include "gift_show_text.h"
#include "user_rights.h"

#include <algorithm>
#include <cstring>

namespace {

// OnGiftNotice takes a raw notice through fixed stages: a failed gift is reported to its sender
// and dropped, then balances are settled, then the gift is shown, and last come its lucky returns.
// The order matters, because a gift sent from another room settles the receiver's balance but is
// not displayed. Fields outside the parsed notice are read from the raw bytes at fixed offsets,
// with length checks. Texts for the system lines and HTML tips are escaped before use, while chat
// tips and horns get the plain words. Horns and car entrances have entries of their own.
constexpr WORD kBalanceTooLow = 0x5502;
// The result word lies at this offset in the raw notice; 0 means the gift went through.
constexpr size_t kResultAt = 32;
constexpr LONG kPrivateGiftA = 2094, kPrivateGiftB = 2095;
constexpr LONG kFireworks = 2067, kGodOfWealth = 5046;
constexpr size_t kLuckyAt = 44;

// A notice too short to hold the word counts as a success, since the result stays 0.
WORD ResultOf(const BYTE* data, size_t size)
{
    WORD result = 0;
    if (size >= kResultAt + 2)
        std::memcpy(&result, data + kResultAt, 2);
    return result;
}

bool ChatViewOpen(const CChatView* view) { return view && view->GetSafeHwnd(); }

bool IsViewer(LONG userId) { return g_GlobalData.IsCurrentUserId(static_cast<DWORD>(userId)) != 0; }

// The array's length comes from its type, so a field filled to the last unit without a closing
// zero is still read within bounds.
template <size_t N>
CString FixedText(const WCHAR (&field)[N])
{
    return CString(field, static_cast<int>(std::find(field, field + N, 0) - field));
}

// "name(id)".
CString Labelled(const CString& name, LONG id) { return name + CString(FormatText(u"(%d)", static_cast<int>(id))); }

template <typename T>
T ReadAt(const BYTE* data, size_t size, size_t offset)
{
    T value{};
    // A field that would run past the end is not read and gives 0: a LONG at offset 20 needs at
    // least 24 bytes. Copying also avoids any alignment demand on data.
    if (offset + sizeof value <= size)
        std::memcpy(&value, data + offset, sizeof value);
    return value;
}

} // namespace

void CPlayerDlg::OnGiftNotice(const BYTE* data, size_t size, LONG extra, int replay)
{
    GiftNotice notice;
    // A notice that can't be parsed changes neither balances nor the display.
    if (!data || !ReadGiftNotice(data, size, notice))
        return;
    const GiftNoticeRecord& r = notice.record;
    const bool senderIsViewer = g_GlobalData.IsCurrentUserId(static_cast<DWORD>(r.senderId)) != 0;
    const bool receiverIsViewer = g_GlobalData.IsCurrentUserId(static_cast<DWORD>(r.receiverId)) != 0;
    const WORD result = ResultOf(data, size);
    // This comes before the replay test and before any settling, so a failed gift never touches a
    // balance. Only the viewer who sent it is told; for everyone else it vanishes.
    if (result != 0) {
        if (senderIsViewer) {
            if (result == kBalanceTooLow)
                ShowSystemMessage(u"您的账户余额不足，请及时充值!", 9);
            else
                ShowSystemText(CString(FormatText(u"您为(%d)赠送道具失败！", static_cast<int>(r.receiverId))));
        }
        return;
    }
    // The viewer's own gift in a replay stops here, so it is not settled, recorded or shown again.
    if (senderIsViewer && replay)
        return;
    SettleGiftBalances(data, size, senderIsViewer, receiverIsViewer);
    // The receiver's balance has been settled by now; only the display is left out.
    if (r.otherRoom != 0 && receiverIsViewer)
        return;
    ShowGift(notice, extra);
    // A lucky gift that paid out carries its awards behind the names.
    if (ReadAt<BYTE>(data, size, kLuckyAt) != 0 && r.propId != 2099 && r.propId != kGodOfWealth &&
        ChatViewOpen(m_pChatView))
        m_pChatView->ShowAwardList(data, size);
    // Called for every gift that gets this far; the method itself leaves when there are no awards
    // or the gift belongs to another room.
    ShowLuckyReturns(data, size, notice);
}

// The lucky-gift returns of the first further record: {int32 amount, int16
// multiplier, int16} each. Others' 500-fold wins are tips; the viewer's own
// wins are a chat line and, with a 500-fold one, a horn.
void CPlayerDlg::ShowLuckyReturns(const BYTE* data, size_t size, const GiftNotice& notice)
{
    const GiftNoticeRecord& r = notice.record;
    if (r.roomId != m_nRoomId || r.awardCount == 0 || r.propId == 2099 || r.propId == kGodOfWealth)
        return;
    PropInfo prop{};
    if (!GetPropInfo(r.propId, prop))
        return;
    const auto at = FurtherGiftRecordOffset(static_cast<WORD>(std::max<SHORT>(r.dataLength, 0)), size);
    if (!at)
        return;
    // The entries' length in bytes is at offset 2 of the further record, and the entries follow
    // its fixed part.
    SHORT length = 0;
    std::memcpy(&length, data + *at + 2, 2);
    const size_t entriesAt = *at + sizeof(GiftNoticeRecord);
    // The smaller of the announced length and the bytes really left counts, in whole entries of 8.
    // An announced 24 with only 20 left gives 20 / 8 = 2 entries, and a negative length gives
    // none.
    const size_t entries = std::min<size_t>(std::max<SHORT>(length, 0), size - entriesAt) / 8;
    const CString name = FixedText(prop.Name);
    // The tip is HTML: the catalogue's and the sender's words go in escaped.
    const CString htmlName = EscapeHtml(name), htmlSender = EscapeHtml(notice.sender);
    const bool own = IsViewer(r.senderId);
    // The slots stand for the multipliers 10, 50 and 500, in that order.
    LONG hits[3] = {}, sums[3] = {};
    for (size_t i = 0; i < entries; ++i) {
        LONG amount = 0;
        SHORT multiplier = 0;
        std::memcpy(&amount, data + entriesAt + i * 8, 4);
        std::memcpy(&multiplier, data + entriesAt + i * 8 + 4, 2);
        const int slot = multiplier == 10 ? 0 : multiplier == 50 ? 1 : multiplier == 500 ? 2 : -1;
        // Any other multiplier is left out of both the counts and the sums.
        if (slot < 0)
            continue;
        ++hits[slot];
        sums[slot] += amount;
        // Each 500-fold entry of another user makes a tip of its own, while the viewer's wins are
        // only summed here and shown after the loop.
        if (slot == 2 && !own)
            ShowTipText(r.senderHidden == 1
                            ? CString(FormatText(u"恭喜 神秘人 送出 %s,得到 %d倍奖金共%d点券,送幸运礼物,得翻倍礼金！",
                                                 htmlName.GetString(), 500, static_cast<int>(amount)))
                            : CString(FormatText(u"恭喜%s(%d)送出 %s,得到 %d倍奖金共%d点券,送幸运礼物,得翻倍礼金！",
                                                 htmlSender.GetString(), static_cast<int>(r.senderId),
                                                 htmlName.GetString(), 500, static_cast<int>(amount))));
    }
    if (!own)
        return;
    // With entries of 100 at 10-fold, 500 at 50-fold and 5000 at 500-fold, the line gets one hit
    // each and a total of 5600.
    AddLuckyWinLine(name, hits[0], hits[1], hits[2], sums[0] + sums[1] + sums[2]);
    if (hits[2] == 0)
        return;
    TextFormat red{};
    // In a Windows colour value the lowest byte is red, so 255 is pure red.
    red.color = 255;
    const CString text =
        CString(u":\r\n") + CString(FormatText(u"恭喜：%s(%d)，送出 “%s”，得到 500倍%d次 奖金共%d点券,送幸运礼物,得翻倍礼金！",
                                                FixedText(g_GlobalData.CurrentUser.nickName).GetString(),
                                                static_cast<int>(g_GlobalData.CurrentUser.userId), name.GetString(),
                                                static_cast<int>(hits[2]), static_cast<int>(sums[2])));
    // The record is a temporary that lives until this call ends, so its pointer must not be kept.
    // It takes the unescaped name, unlike the tips above.
    AddHornBarRecord(MakeChatSendText(5, &red, text).data.data(), 3);
}

// A sender's own gift carries the new balance of the currency it was paid
// in; a receiver's adds its value to one of the viewer's balances or takes
// it away.
void CPlayerDlg::SettleGiftBalances(const BYTE* data, size_t size, bool senderIsViewer, bool receiverIsViewer)
{
    HallUserRecord& hall = g_GlobalData.CurrentUser;
    GiftNoticeRecord record{};
    // The copy is limited to the bytes present, and whatever is missing stays zero from the
    // initialisation.
    std::memcpy(&record, data, std::min(size, sizeof record));
    // A gift to another room counts once; one here adds what was given before.
    const LONG amount = record.otherRoom != 0 ? record.count : record.count + record.totalBase;
    // The sender is tested first, so viewers who give to themselves are settled as sender only.
    if (senderIsViewer) {
        // This is the balance after the gift, not a difference, so it replaces the old value and
        // applying it twice does no harm.
        const LONG balance = ReadAt<LONG>(data, size, 20);
        // Byte 47 names the currency that was paid with. An unlisted code changes no balance, but
        // the gift is still recorded below.
        switch (ReadAt<BYTE>(data, size, 47)) {
        case 0: // the dot money the bar shows and the room was told at entry
            hall.dotMoney = balance;
            OnBalanceChanged();
            break;
        case 1: hall.money = balance; break;
        }
        // The last argument tells a gift given (false) from one received (true). With a count of
        // 10 on a base of 20, a gift here records 30, and one to another room records 10.
        RecordGift(record.propId, record.receiverId, amount, record, false);
        RefreshBalance();
        return;
    }
    const LONG value = ReadAt<LONG>(data, size, 28);
    // Other viewers stop here, and so does a receiver whose gift carries no positive value; that
    // gift is not recorded either.
    if (!receiverIsViewer || value <= 0)
        return;
    // Byte 35 turns the sign: a value of 300 adds 300 when it is zero and takes 300 away
    // otherwise.
    const LONG change = ReadAt<BYTE>(data, size, 35) != 0 ? -value : value;
    // Byte 34 names the balance to change. The codes differ from the sender's: here 1 means coins
    // and 2 means money, while for the sender 1 is money.
    switch (ReadAt<BYTE>(data, size, 34)) {
    case 0: {
        hall.dotMoney += change;
        OnBalanceChanged();
        const LONG propId = ReadAt<LONG>(data, size, 12);
        if (propId == kFireworks)
            ShowActivityReward(FormatText(u"您在本次散烟花中得到%d点券！", value));
        else if (propId == kGodOfWealth)
            ShowActivityReward(FormatText(u"您在本次天降财神中得到%d点券！", value));
        break;
    }
    case 1: hall.coins += change; break;
    case 2: hall.money += change; break;
    }
    RecordGift(record.propId, record.senderId, amount, record, true);
    RefreshBalance();
}

void CPlayerDlg::ShowGift(const GiftNotice& notice, LPARAM extra)
{
    const GiftNoticeRecord& r = notice.record;
    if (r.roomId != m_nRoomId)
        return; // a gift of another room
    // Queued before the test for private gifts, so a private gift's own movie is not limited to
    // its two parties by this method.
    m_shows.QueueGiftFlash(notice);
    const bool fromViewer = IsViewer(r.senderId), toViewer = IsViewer(r.receiverId);
    PropInfo prop{};
    // Prop 0 is never looked up. An unknown prop still gets its gift lines but no system line or
    // horn, since those need its name and unit.
    const bool known = r.propId != 0 && GetPropInfo(r.propId, prop);
    // The system lines are HTML: names and the catalogue's words go in escaped.
    const CString unit = known ? EscapeHtml(FixedText(prop.UNIT)) : CString(),
                  name = known ? EscapeHtml(FixedText(prop.Name)) : CString();
    const int count = static_cast<int>(r.count);
    // Lines of these two props reach only the sender and the receiver. The branch always returns,
    // so they never get the common system lines or the horn broadcast.
    if (r.propId == kPrivateGiftA || r.propId == kPrivateGiftB) {
        if (!fromViewer && !toViewer)
            return;
        // Direct with base 0, so the line takes the view's default path and skips the queue.
        AddGiftLines(notice, 1, 0);
        if (known) {
            const CString sender =
                r.senderHidden == 1 ? CString(u"神秘人") : Labelled(EscapeHtml(notice.sender), r.senderId);
            ShowSystemMessage(fromViewer ? CString(FormatText(u"您赠送给%s(%d)%d%s%s", EscapeHtml(notice.receiver).GetString(),
                                                              static_cast<int>(r.receiverId), count, unit.GetString(),
                                                              name.GetString()))
                                         : CString(FormatText(u"%s赠送给您%d%s%s", sender.GetString(), count,
                                                              unit.GetString(), name.GetString())),
                              -1);
        }
        // With this setting the gift also gets a chat gift line, in addition to the line asked for
        // above.
        if (g_GlobalData.BlockPropMessages)
            AddChatGiftLine(notice);
        return;
    }
    // Here extra serves as the base of the queued lines.
    AddGiftLines(notice, 0, static_cast<LONG>(extra));
    if (g_GlobalData.BlockPropMessages)
        AddChatGiftLine(notice);
    FlashIfInactive();
    // Picture kinds 1 and 2 get no system lines, though their gift lines were already added.
    if (known && r.pictureKind != 1 && r.pictureKind != 2)
        ShowGiftSystemLines(notice, prop);
    // The test on the sender keeps other users' clients in the room from raising the same horn
    // again.
    if (known && fromViewer)
        BroadcastOwnGift(notice, prop);
}

// The gift's lines for its sender, its receiver and, for a gift with its
// own movie, everyone else.
void CPlayerDlg::ShowGiftSystemLines(const GiftNotice& notice, const PropInfo& prop)
{
    const GiftNoticeRecord& r = notice.record;
    const bool fromViewer = IsViewer(r.senderId), toViewer = IsViewer(r.receiverId);
    CString senderName = notice.sender, receiverName = notice.receiver;
    // A record this short holds no names, so the room's user list supplies them; someone who has
    // left comes out empty.
    if (r.dataLength < 4) {
        senderName = GetRoomUserName(r.senderId);
        receiverName = GetRoomUserName(r.receiverId);
    }
    const CString unit = FixedText(prop.UNIT), name = FixedText(prop.Name);
    const int count = static_cast<int>(r.count);
    // The system lines are HTML, so their names and words go in escaped; the
    // tip line escapes its texts itself.
    const CString htmlSender = EscapeHtml(senderName), htmlReceiver = EscapeHtml(receiverName);
    const CString htmlUnit = EscapeHtml(unit), htmlName = EscapeHtml(name);
    // Built ahead because both the movie branch and the last line use it.
    const CString toReceiver = CString(FormatText(u"您赠送给%s(%d)%d%s%s", htmlReceiver.GetString(),
                                                  static_cast<int>(r.receiverId), count, htmlUnit.GetString(),
                                                  htmlName.GetString()));
    // With a movie and a set show size, everyone in the room may get a line; without them only the
    // two parties do.
    if (prop.SWFPATH[0] != 0 && g_GlobalData.SwfWidth != 0 && g_GlobalData.SwfHeight != 0) {
        // From a price of 500000 on, and for these props, the movie branch gives nobody a line.
        if (prop.PRICEDOT >= 500000 || r.propId == 2082 || r.propId == 2099 || r.propId == kFireworks ||
            r.propId == kGodOfWealth)
            return;
        CString text;
        // The sender is asked first, so a gift to oneself reads as given, not as received.
        if (fromViewer)
            text = toReceiver;
        else if (toViewer)
            text = FormatText(u"%s(%d)赠送给您%d%s%s", htmlSender.GetString(), static_cast<int>(r.senderId), count,
                              htmlUnit.GetString(), htmlName.GetString());
        else
            text = FormatText(u"%s赠送给%s%d%s%s",
                              (r.senderHidden == 1 ? CString(u"神秘人") : Labelled(htmlSender, r.senderId)).GetString(),
                              (r.receiverHidden == 1 ? CString(u"神秘人") : Labelled(htmlReceiver, r.receiverId)).GetString(),
                              count, htmlUnit.GetString(), htmlName.GetString());
        ShowSystemMessage(text, -1);
        return;
    }
    // Without a movie, onlookers get no line from here.
    if ((!fromViewer && !toViewer) || r.propId == 2099 || r.propId == kFireworks)
        return;
    if (toViewer && !fromViewer) {
        const DWORD role = static_cast<DWORD>(g_GlobalData.CurrentUser.roleWord);
        // System managers and VIP4 members are shown a hidden sender's name; other receivers see
        // the anonymous word.
        const bool seesHidden = CUserRights::IsSysManager(role) || CUserRights::IsVip4(role);
        const CString sender =
            r.senderHidden == 1 && !seesHidden ? CString(u"神秘人") : Labelled(senderName, r.senderId);
        // Both texts say the same in two wordings; the second one is the relay text. They use the
        // raw names, because escaping them here as well would do it twice.
        AddChatTipLine(FormatText(u"%s赠送给您%d%s%s", sender.GetString(), count, unit.GetString(), name.GetString()),
                       FormatText(u"%s赠送给我%d%s%s", sender.GetString(), count, unit.GetString(), name.GetString()));
        return;
    }
    // Only a viewer who is the sender gets this far.
    ShowSystemText(toReceiver);
}

// The sender's own client broadcasts big gifts, fireworks and the god of
// wealth in the horn bar.
void CPlayerDlg::BroadcastOwnGift(const GiftNotice& notice, const PropInfo& prop)
{
    if (!m_pHornBar || !m_pHornBar->GetSafeHwnd())
        return;
    const GiftNoticeRecord& r = notice.record;
    const CString unit = FixedText(prop.UNIT), name = FixedText(prop.Name);
    const int count = static_cast<int>(r.count), room = static_cast<int>(r.roomId);
    TextFormat red{};
    red.color = 255;
    // Needs both users present in the room; if either is missing, no horn is raised. Props with a
    // broadcast of their own continue below, so one gift can raise two horns.
    if (r.count >= 520) {
        const RoomUserRecord* sender = FindUser(r.senderId);
        const RoomUserRecord* receiver = FindUser(r.receiverId);
        if (sender && receiver) {
            const CString to = r.receiverHidden != 0 ? CString(u"神秘人")
                                                    : Labelled(GetRoomUserName(r.receiverId), r.receiverId);
            const CString text = CString(u":\r\n") +
                                 CString(FormatText(u"%d房间的 %s 赠送给 %s %d%s%s", room,
                                                    Labelled(GetRoomUserName(r.senderId), r.senderId).GetString(),
                                                    to.GetString(), count, unit.GetString(), name.GetString()));
            AddHornBarRecord(MakeChatSendText(6, &red, text).data.data(), 3);
        }
    }
    if (r.propId != kFireworks && r.propId != kGodOfWealth)
        return;
    const char16_t* audiences[] = {u"用户", u"主持", u"管理员", u"VIP级别以上会员", u"注册用户"};
    // Values 1 to 4 pick their own entry, so 3 gives the VIP wording. Anything else falls back to
    // entry 0, which also keeps the index inside the array.
    const char16_t* audience = r.otherRoom >= 1 && r.otherRoom <= 4 ? audiences[r.otherRoom] : audiences[0];
    // Both forms take the same arguments in the same order, the room number twice, so a change to
    // one must be made to the other and to the call below.
    const char16_t* form = r.propId == kFireworks ? u"%s%s为%d房间的所有%s绽放了%d%s%s, %d房间顿时星光四射!"
                                                  : u"%s%s为%d房间的所有%s请来了%d%s%s, %d房间顿时光芒万丈!";
    const CString text = FormatText(form, u":\r\n", Labelled(GetRoomUserName(r.senderId), r.senderId).GetString(), room,
                                    audience, count, unit.GetString(), name.GetString(), room);
    // After the text, a zero and the prop id, inside the record.
    std::vector<BYTE> payload(static_cast<size_t>(text.GetLength()) * 2 + 2 + 4, 0);
    // A text of 20 units takes bytes 0 to 39, the zero 40 and 41, and the prop id 42 to 45, which
    // makes 46 bytes in all.
    std::memcpy(payload.data(), text.GetString(), static_cast<size_t>(text.GetLength()) * 2);
    std::memcpy(payload.data() + payload.size() - 4, &r.propId, 4);
    HornBroadcastRecord(MakeChatSendPayload(2, &red, payload.data(), payload.size()), r.roomId);
}

void CPlayerDlg::HornBroadcastRecord(const ChatSendBytes& record, LONG roomId)
{
    // Source 3 marks the record, and role and sender are passed as 0, so the bar learns the sender
    // only from the text.
    if (m_pHornBar && m_pHornBar->GetSafeHwnd())
        m_pHornBar->AddHornRecord(record.data.data(), record.data.size(), 3, static_cast<DWORD>(roomId), 0, 0);
}

void CPlayerDlg::AddGiftLines(const GiftNotice& notice, int direct, LONG base)
{
    if (!ChatViewOpen(m_pChatView))
        return;
    // A direct gift whose base is not 0 is queued as well; ShowGift passes 1 and 0 for private
    // gifts and 0 for the rest.
    if (base == 0 && direct)
        m_pChatView->AddGiftLineDefault(notice);
    else
        m_pChatView->QueueGiftLines(notice, base);
}

void CPlayerDlg::AddChatGiftLine(const GiftNotice& notice)
{
    if (ChatViewOpen(m_pChatView))
        m_pChatView->AddGiftLine(notice);
}

void CPlayerDlg::AddChatTipLine(const CString& text, const CString& relayText)
{
    if (ChatViewOpen(m_pChatView))
        m_pChatView->AddTipLine(text, relayText);
}

void CPlayerDlg::AddLuckyWinLine(const CString& giftText, LONG hits10, LONG hits50, LONG hits500, LONG total)
{
    if (ChatViewOpen(m_pChatView))
        m_pChatView->AddTimesTipLine(giftText, hits10, hits50, hits500, total);
}

// System broadcasts and manager horns (unless NoGame) are chat lines; every
// other horn belongs to the horn bar.
void CPlayerDlg::AddHornMessage(const BYTE* data, size_t size)
{
    // This length test covers the copy of the record and also the fixed offsets read further down,
    // which reach byte 80.
    if (!data || size < sizeof(HornNoticeRecord))
        return;
    HornNoticeRecord horn;
    std::memcpy(&horn, data, sizeof horn);
    if (horn.kind == kSystemBroadcastHorn || (horn.kind == kManagerHorn && g_GlobalData.NoGame == 0)) {
        if (ChatViewOpen(m_pChatView))
            m_pChatView->AddHornMessage(horn);
        // The choice is final: with the chat view closed, the horn is dropped and not sent to the
        // bar.
        return;
    }
    if (!m_pHornBar || !m_pHornBar->GetSafeHwnd())
        return;
    DWORD sender = 0, roomId = 0, role = 0;
    std::memcpy(&sender, data, 4);
    std::memcpy(&roomId, data + 12, 4);
    std::memcpy(&role, data + 64, 4);
    // The bar gets the bytes after the first 80, together with the ids copied out of that head.
    m_pHornBar->AddHornRecord(data + 80, size - 80, horn.source, roomId, role, sender);
}

// The car line of a user who enters; the visibility rules were applied by
// OnCarNotice.
void CPlayerDlg::OnCarEntrance(const BYTE* data, size_t size)
{
    // A record that is too short is dropped whole, so no line appears with half a name.
    if (!data || size < sizeof(RoomCarRecord))
        return;
    RoomCarRecord car;
    std::memcpy(&car, data, sizeof car);
    CarEntranceRecord record = {};
    // The head holds the user id in its first four bytes and the car number in the next four. The
    // fields not set here stay zero.
    std::memcpy(&record.userId, car.head, 4);
    std::memcpy(&record.carNumber, car.head + 4, 4);
    std::copy(std::begin(car.name), std::end(car.name), record.name); // the record's name field holds 16 units
    AddCarEntranceLine(record);
}

void CPlayerDlg::AddCarEntranceLine(const CarEntranceRecord& record)
{
    if (ChatViewOpen(m_pChatView))
        m_pChatView->AddCarEntranceLine(&record);
}

void CPlayerDlg::AddRelayTip(const CString& html)
{
    // The text is passed on as it is; words from users must be escaped by the caller.
    if (ChatViewOpen(m_pChatView))
        m_pChatView->AddRelayTip(html);
}

void CPlayerDlg::AddPlainTip(const CString& html)
{
    // Nothing is escaped on this path either.
    if (ChatViewOpen(m_pChatView))
        m_pChatView->AddPlainTip(html);
}

void CPlayerDlg::BlockAutoReply(LONG userId)
{
    if (ChatViewOpen(m_pChatView))
        m_pChatView->BlockAutoReply(userId);
}
