// The prop notices of the room: package-prop results, activity rewards,
// package counts, the star-grab lists, treasure boxes and the entrance car.
#include "room_gifts.h"

#include "chat_escape.h"
#include "dialog_horn.h"
#include "gift_notice_record.h"
#include "global_data.h"
#include "notice_payloads.h"
#include "paths.h"
#include "payload_reads.h"
#include "player_dlg.h"
#include "room_prop_state.h"
#include "room_text_records.h"
#include "tip_line_builder.h"
#include "user_rights.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

using R = CUserRights;

bool IsSelf(LONG userId) { return g_GlobalData.IsCurrentUserId(static_cast<DWORD>(userId)) != 0; }

// A narrow text inside the payload, up to its first zero.
std::string_view NarrowText(const BYTE* p, size_t size)
{
    // The view points into the payload without copying it, so it may be used only while the
    // payload lives. Without a zero it covers all size bytes.
    const char* text = reinterpret_cast<const char*>(p);
    return {text, static_cast<size_t>(std::find(text, text + size, '\0') - text)};
}

constexpr LONG kSpecialPackage = 1066; // used without a gift show

} // namespace

// Level rises shown for a user of the room whose points grew.
void CRoomGifts::ApplyLevelRule(LONG userId, const PackageResult& result)
{
    // The level is worked out from the sender's new points and applied just when it exceeds the
    // level held in value2. A user at 5 moves on to 6, while 5 or 4 changes nothing, so a late
    // notice can't lower a level. Users not in the room are skipped.
    const LONG level = R::GetAmountLevel(static_cast<DWORD>(result.allpointLow));
    RoomUserRecord user;
    if (!m_room.m_connection.GetUser(userId, &user) || level <= user.value2)
        return;
    // A fresh record carries just the id, the new points and the new level; its other fields stay
    // zero.
    RoomUserRecord changed{};
    changed.userId = userId;
    changed.value1 = result.allpointLow;
    changed.value2 = level;
    m_room.OnUserRankChanged(changed, 2);
}

// Handles the answer to a package prop the viewer used. It and OnRoomPackageResult divide the work
// by user: level and winnings of the viewer are applied here, those of others there, so neither is
// applied twice if both notices arrive.
void CRoomGifts::OnOwnPackageResult(const BYTE* p, size_t size)
{
    const auto result = ReadPackageResult(NarrowText(p, size));
    if (!result)
        return;
    const PackageResult& r = *result;
    // A horn prop answers the horn dialog that sent it.
    constexpr LONG kSmallHornProp = 1059, kFlyScreenHornProp = 1060;
    // The horn dialog is dealt with before the general error return, because it has to react to a
    // failure as well as to a success.
    CDialogHorn* horn = m_room.Horns().Dialog();
    if ((r.packageid == kSmallHornProp || r.packageid == kFlyScreenHornProp) && IsSelf(r.userid) && horn
        && horn->GetSafeHwnd()) {
        if (r.errorno != 0) {
            // After a failure the dialog stays open and can send again.
            horn->EnableSend();
        } else {
            horn->PostMessage(CDialogHorn::kSentMessage, 0, 0);
            m_room.Horns().DestroyDialog();
        }
    }
    // A failed use ends here, before levels, balance, stars or package counts change.
    if (r.errorno != 0) {
        m_room.ShowSystemText(u"包裹道具发送失败！");
        return;
    }
    const bool own = IsSelf(r.userid);
    if (own)
        ApplyLevelRule(r.userid, r);
    if (r.hasWinInfo && own) {
        // The winnings are an amount to add, not a new balance, so this must run once for each
        // result.
        g_GlobalData.CurrentUser.dotMoney += r.TotalWin();
        m_room.OnBalanceChanged();
        m_room.AddLuckyWinLine(u"礼物", r.money10times, r.money50times, r.money500times, r.TotalWin());
        // A hidden sender's name is replaced unless the viewer's role in this room is system
        // manager.
        const CString sender = r.sendhide == 1 && !R::IsSysManager(g_GlobalData.OwnRoomUser.roleWord)
                                   ? CString(u"神秘人")
                                   : m_room.VisibleNameOf(r.userid);
        m_room.ShowTempNotice(r, sender);
        if (r.money500times > 0) {
            // The horn record is built by hand at a fixed 1104 bytes, with two leading 4-byte
            // fields and the text from byte 100.
            std::vector<BYTE> horn(1104, 0);
            const LONG kind = 5, marker = 255;
            std::memcpy(&horn[0], &kind, 4);
            std::memcpy(&horn[4], &marker, 4);
            const CString text = CString(u":\r\n") +
                                 CString(FormatText(u"恭喜您送出礼物，得到 500倍%d次 奖金共%d点券,送幸运礼物,得翻倍礼金！",
                                                    r.money500times, r.money500win));
            // The text is cut at 924 bytes, which is 462 whole UTF-16 units, and so ends by byte
            // 1024. The last 80 bytes stay zero and terminate it.
            const size_t bytes = std::min<size_t>(static_cast<size_t>(text.GetLength()) * 2, 924);
            std::memcpy(&horn[100], text.GetString(), bytes);
            m_room.AddHornBarRecord(horn.data(), 3);
        }
    }
    m_room.OnPackageSendResult(r);
    m_room.OnPackageGift(r, 1);
    // The special package shows no stars; the room is given the number left first and then told of
    // the use.
    if (r.packageid != kSpecialPackage) {
        m_room.ShowPlayer().ShowPackageStars(r);
    } else {
        m_room.SetSpecialPackageLeft(r.packagenumleft);
        m_room.OnSpecialPackageUsed(1);
    }
    // A present of value kind 3 that goes to the room's manager adds to the manager's total.
    if (r.touserid == m_room.m_nManagerId && r.valueflag == 3)
        m_room.AddManagerPresent(r.valuerealpresent);
    // The stored count is set before the bar's page is refreshed, and both use the number left
    // that the server reported.
    SetPackageCount(r.packageid, r.packagenumleft);
    RefreshPackage(r.packageid, r.packagenumleft);
}

// The room's notice of a package prop. Failures are dropped silently here; the user's own result
// is what reports them.
void CRoomGifts::OnRoomPackageResult(const BYTE* json, size_t size)
{
    const auto result = ReadPackageResult(NarrowText(json, size));
    if (!result || result->errorno != 0)
        return;
    const PackageResult& r = *result;
    const bool own = IsSelf(r.userid);
    if (!own)
        ApplyLevelRule(r.userid, r);
    if (r.hasWinInfo && !own)
        m_room.ShowTempNotice(r, r.sendhide == 1 ? CString(u"神秘人") : m_room.VisibleNameOf(r.userid));
    m_room.OnPackageGift(r, 0);
    if (r.packageid != kSpecialPackage)
        m_room.ShowPlayer().ShowPackageStars(r);
    else
        m_room.OnSpecialPackageUsed(1);
    if (r.touserid == m_room.m_nManagerId && r.valueflag == 3)
        m_room.AddManagerPresent(r.valuerealpresent);
    // When the viewer is the receiver, the present's real value is added to whatever opflag names.
    if (IsSelf(r.touserid))
        GrowOwnValue(r.opflag, r.valuerealpresent, r.packageid);
}

// What a present to the viewer adds to: the balance, the second currency,
// the money value, the experience or a package.
void CRoomGifts::GrowOwnValue(int what, LONG amount, LONG propId)
{
    // The amounts are added to the stored figures. Just the dot money case calls OnBalanceChanged.
    HallUserRecord& own = g_GlobalData.CurrentUser;
    switch (what) {
    case 0:
        own.dotMoney += amount;
        m_room.OnBalanceChanged();
        break;
    case 1: own.coins += amount; break;
    case 2: own.money += amount; break;
    case 3: break; // a counter our hall record does not keep
    case 4: own.experience += amount; break;
    // The inner call runs first and grows the stored count; the count it returns is what the
    // package page then shows.
    case 5: RefreshPackage(propId, GrowPackageCount(propId, amount)); break;
    }
}

void CRoomGifts::OnActivityReward(const BYTE* record, size_t size)
{
    const auto reward = ReadActivityReward(record, size);
    if (!reward)
        return;
    // The points and the message are for the rewarded user alone, while the effect below plays for
    // each client in the reward's room.
    if (IsSelf(reward->userId)) {
        g_GlobalData.CurrentUser.dotMoney += reward->points;
        m_room.ShowActivityReward(FormatText(
            u"恭喜您在<a href=\"%s\" target=\"_blank\" style=\"color:#7E28BF;\">本次活动</a>中得到%d点券",
            EscapeAttribute(g_GlobalData.ActivityLink).GetString(), reward->points));
        m_room.OnBalanceChanged();
    }
    const CString movie = GetAppPath() + u"Activity\\Effect.swf";
    // Room id 0 is ruled out separately, so a reward without a room can't match a connection whose
    // room id is still 0. A missing movie file skips the effect.
    if (reward->roomId != 0 && reward->roomId == m_room.m_connection.GetRoomId() && FileExists(movie)) {
        // The movie is queued once for each effect, each time for effectSec * 1000, so 5 gives
        // 5000. One ShowNextFlash after the loop starts the queue.
        for (LONG i = 0; i < reward->effects; ++i)
            m_room.ShowPlayer().AddFlashShow(movie, 830, 480, g_GlobalData.Activity.effectSec * 1000);
        m_room.ShowPlayer().ShowNextFlash();
    }
}

void CRoomGifts::OnPackageCount(const BYTE* p, size_t size)
{
    // The payload carries the full count and not a difference, so it replaces the stored one.
    if (const auto count = ReadPackageCount(NarrowText(p, size))) {
        SetPackageCount(count->propId, count->count);
        RefreshPackage(count->propId, count->count);
    }
}

void CRoomGifts::OnStarPropNotice(WPARAM type, const BYTE* p, size_t size)
{
    // The shared grab state keeps two lists: current is the working choice and saved the last one
    // the server confirmed.
    RoomStarGrab& grab = g_RoomStarGrab();
    const LONG result = ReadPayload32(p, size, 0);
    switch (type) {
    // Answer to a saved choice: 0 makes the current list the confirmed one, and the two known
    // refusals put the confirmed list back. Other codes leave both as they are.
    case 44:
        if (result == 0) {
            grab.saved = grab.current;
        } else if (result == 0x5511 || result == 0x5512) {
            grab.current = grab.saved;
            m_room.ShowSystemText(result == 0x5511 ? u"您没有设置抢星道具的权限！" : u"您不是房主！");
        }
        break;
    // Answer to a request for the list: a result word, then the ids from byte 4.
    case 45:
        if (result != 0) {
            m_room.ShowSystemText(u"抢星道具信息请求失败！");
        } else if (auto ids = ReadStarPropIds(p, size, 4)) {
            grab.current = *ids;
            grab.saved = *ids;
        }
        break;
    // In this notice the first word is the manager's id and not a result, with the room id at 4
    // and the prop ids from 8. Both must match the grab state, or the notice is ignored.
    case 46:
        if (result == grab.managerId && ReadPayload32(p, size, 4) == grab.roomId) {
            if (auto ids = ReadStarPropIds(p, size, 8)) {
                grab.current = *ids;
                grab.saved = *ids;
            }
            m_room.OnStarPropListChanged();
        }
        break;
    }
}

void CRoomGifts::OnGrabStarList(const BYTE* p, size_t size, size_t countOffset)
{
    const auto list = ReadGrabStarList(p, size, countOffset);
    if (!list)
        return;
    RoomStarGrab& grab = g_RoomStarGrab();
    // The list replaces the old state, so keys missing from the new one disappear; for a repeated
    // key the last value stays.
    grab.state.clear();
    for (const auto& [key, value] : list->pairs)
        grab.state[key] = value;
    // The count's position tells the two layouts apart. At 20 the figures are the words at 12 and
    // 16; otherwise they are those at 16 and 20, with 300000 standing in when the first is 0.
    if (countOffset == 20) {
        m_room.ShowGrabStar(list->value12, list->value16);
        grab.value = list->value16;
    } else {
        m_room.ShowGrabStar(list->value16 != 0 ? list->value16 : 300000, list->value20);
        grab.value = list->value20;
    }
}

void CRoomGifts::OnTreasureBox(const BYTE* p, size_t size)
{
    // The result is a signed 16-bit value at byte 4. With fewer than 6 bytes it stays 0 and takes
    // the failure branch below.
    SHORT result = 0;
    if (size >= 6)
        std::memcpy(&result, p + 4, 2);
    // The layouts with a header show the pool and the viewer's own boxes.
    const auto poolStep = [&] {
        m_room.SetTreasurePool(ReadPayload32(p, size, 24));
        // The pool is stored even without a window; the repaint needs one and leaves the
        // background unerased.
        if (m_room.GetSafeHwnd())
            m_room.Invalidate(FALSE);
    };
    const auto boxCountStep = [&] {
        // The box count belongs to the user named at byte 8, so it is taken over only when that is
        // the viewer.
        if (IsSelf(ReadPayload32(p, size, 8)))
            m_room.SetTreasureBoxCount(ReadPayload32(p, size, 28));
    };
    switch (result) {
    case 1:
        // On success the word at 20 is the new balance and replaces the old one, before the bar
        // and the room are told to show it.
        g_GlobalData.CurrentUser.dotMoney = ReadPayload32(p, size, 20);
        RefreshBalance();
        m_room.OnBalanceChanged();
        poolStep();
        boxCountStep();
        if (const LONG prize = ReadPayload32(p, size, 16); prize > 0)
            m_room.ShowSystemMessage(FormatText(u"恭喜您开宝箱获得%d点券。点击查看", prize), 509);
        break;
    case 0: m_room.ShowSystemMessage(u"你开宝箱失败了。点击查看", 509); break;
    // Without a box the word at 20 is the spending that earns one and the word at 32 what is still
    // lacking, so it must not be read as a balance here.
    case -1:
        boxCountStep();
        m_room.ShowSystemMessage(FormatText(u"对不起，您目前没有宝箱，累计消费%d点券的幸运道具即可获得一个宝箱，您还需消费%d点券。点击查看",
                                     ReadPayload32(p, size, 20), ReadPayload32(p, size, 32)),
                          509);
        break;
    case -2:
        poolStep();
        m_room.ShowSystemMessage(u"对不起，现在宝箱的余额不足，请稍后再开。点击查看", 509);
        break;
    }
}

// Decides whether an entering user's car may be shown. The rules apply to invisible users other
// than the viewer who are found in the room's list; for all others the car is shown directly.
void CRoomGifts::OnCarNotice(const BYTE* p, size_t size, LONG extra)
{
    // The first 8 bytes hold the user id and the car number, the least this method needs.
    if (size < 8)
        return;
    const LONG userId = ReadPayload32(p, size, 0);
    if (const RoomUserRecord *user = m_room.FindUser(userId);
        user && !IsSelf(userId) && R::IsInvisible(user->roleWord)) {
        const DWORD role = user->roleWord, viewer = g_GlobalData.OwnRoomUser.roleWord;
        const bool staffViewer = R::IsSysManager(viewer) || R::IsPatrolManager(viewer) ||
                                 R::IsVip4(static_cast<DWORD>(g_GlobalData.CurrentUser.extraFlags));
        // This test has to come before the plain system manager one, which hides the car from
        // everybody; here staff viewers still see it.
        if (R::IsSysManagerVip7(role) || R::IsVip7(role) || R::IsVip6(role)) {
            if (!staffViewer)
                return;
        } else if (R::IsSysManager(role)) {
            return;
        } else if (R::IsPatrolManager(role) && !R::IsSysManager(viewer)) {
            // An invisible patrol manager's car is shown to system managers only.
            return;
        }
    }
    // A nonzero extra leaves out the animation, but the chat line is still added.
    if (extra == 0)
        m_room.ShowPlayer().PlayCarAnimation(ReadPayload32(p, size, 4));
    OnCarEntrance(p, size);
}

// The car line of a user who enters; the visibility rules were applied by
// OnCarNotice.
void CRoomGifts::OnCarEntrance(const BYTE* data, size_t size)
{
    // The line needs the whole record, so a shorter notice can play its car above and yet add no
    // line.
    if (!data || size < sizeof(RoomCarRecord))
        return;
    RoomCarRecord car;
    std::memcpy(&car, data, sizeof car);
    CarEntranceRecord record = {};
    // The head holds the user id in its first 4 bytes and the car number in the next 4.
    std::memcpy(&record.userId, car.head, 4);
    std::memcpy(&record.carNumber, car.head + 4, 4);
    std::copy(std::begin(car.name), std::end(car.name), record.name); // the record's name field holds 16 units
    m_room.AddCarEntranceLine(record);
}
