// The prop notices of the room: package-prop results, activity rewards,
// package counts, the star-grab lists, horn results, treasure boxes, the
// entrance car, and the prop catalogue that arrives in chunks.
#include "player_dlg.h"

#include "chat_escape.h"
#include "dialog_horn.h"
#include "gift_catalogue.h"
#include "global_data.h"
#include "management_commands.h"
#include "named_mutex.h"
#include "notice_payloads.h"
#include "paths.h"
#include "room_entry_values.h"
#include "room_prop_state.h"
#include "resource_downloaders.h"
#include "user_rights.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

using R = CUserRights;

// Copies the bytes because a payload offset need not be aligned. Gives 0 when the four bytes do
// not fit: with size 20, offset 16 is read and offset 20 yields 0, so callers see a missing field
// as a zero one.
LONG Read32(const BYTE* p, size_t size, size_t offset)
{
    LONG v = 0;
    if (offset + 4 <= size)
        std::memcpy(&v, p + offset, 4);
    return v;
}

bool IsSelf(LONG userId) { return g_GlobalData.IsCurrentUserId(static_cast<DWORD>(userId)) != 0; }

// A narrow text inside the payload, up to its first zero.
std::string_view NarrowText(const BYTE* p, size_t size)
{
    // Without a zero the search ends at text + size, so the payload needs no terminator. The view
    // borrows the payload's bytes and must not outlive them.
    const char* text = reinterpret_cast<const char*>(p);
    return {text, static_cast<size_t>(std::find(text, text + size, '\0') - text)};
}

// A UTF-16 text of the payload at offset, up to its first zero or the end.
CString WideTextAt(const BYTE* p, size_t size, size_t offset)
{
    std::u16string text;
    // Only whole units are taken: with size 9 and offset 4 the units at 4 and 6 are read and the
    // odd byte at 8 is dropped.
    for (size_t i = offset; i + 2 <= size; i += 2) {
        char16_t unit;
        std::memcpy(&unit, p + i, 2);
        if (!unit)
            break;
        text.push_back(unit);
    }
    return CString(text);
}

constexpr LONG kSpecialPackage = 1066; // used without a gift show

} // namespace

// Level rises shown for a user of the room whose points grew.
void CPlayerDlg::ApplyLevelRule(LONG userId, const PackageResult& result)
{
    // The level is worked out from the new point total and compared with the one in the user's
    // record, so points that stay within a level, or a user not in the room, announce nothing.
    const LONG level = R::GetAmountLevel(static_cast<DWORD>(result.allpointLow));
    RoomUserRecord user;
    if (!m_connection.GetUser(userId, &user) || level <= user.value2)
        return;
    RoomUserRecord changed{};
    changed.userId = userId;
    // value1 carries the points and value2 the level they give, the same field the comparison
    // above reads from the user's record.
    changed.value1 = result.allpointLow;
    changed.value2 = level;
    OnUserRankChanged(changed, 2);
}

// Handles the answer to a send made from this client: the horn dialog first, then the error exit,
// then level, winnings, gift display and the package count that is left. OnRoomPackageResult is
// the counterpart for the whole room and leaves the sender's own share to this method.
void CPlayerDlg::OnOwnPackageResult(const BYTE* p, size_t size)
{
    const auto result = ReadPackageResult(NarrowText(p, size));
    if (!result)
        return;
    const PackageResult& r = *result;
    // A horn prop answers the horn dialog that sent it.
    constexpr LONG kSmallHornProp = 1059, kFlyScreenHornProp = 1060;
    // Comes before the general error exit below, so that a failed horn also reaches its dialog and
    // can be sent again.
    if ((r.packageid == kSmallHornProp || r.packageid == kFlyScreenHornProp) && IsSelf(r.userid) && m_pHornDialog &&
        m_pHornDialog->GetSafeHwnd()) {
        if (r.errorno != 0) {
            m_pHornDialog->EnableSend();
        } else {
            m_pHornDialog->PostMessage(CDialogHorn::kSentMessage, 0, 0);
            DestroyHornDialog();
        }
    }
    // Nothing after this runs for a failed send, so balance, stars and package counts stay as they
    // were.
    if (r.errorno != 0) {
        ShowSystemText(u"包裹道具发送失败！");
        return;
    }
    const bool own = IsSelf(r.userid);
    // OnRoomPackageResult applies the rule to the other users only, so the viewer's own rise is
    // announced from here.
    if (own)
        ApplyLevelRule(r.userid, r);
    if (r.hasWinInfo && own) {
        // The balance grows before OnBalanceChanged, so whatever that call shows already includes
        // the winnings.
        g_GlobalData.CurrentUser.dotMoney += r.TotalWin();
        OnBalanceChanged();
        AddLuckyWinLine(u"礼物", r.money10times, r.money50times, r.money500times, r.TotalWin());
        const CString sender = r.sendhide == 1 && !R::IsSysManager(g_GlobalData.OwnRoomUser.roleWord)
                                   ? CString(u"神秘人")
                                   : VisibleNameOf(r.userid);
        ShowTempNotice(r, sender);
        if (r.money500times > 0) {
            // A horn record built locally: kind at 0, marker at 4, text at 100. The zero fill
            // matters, because it ends the text and leaves the other fields empty.
            std::vector<BYTE> horn(1104, 0);
            const LONG kind = 5, marker = 255;
            std::memcpy(&horn[0], &kind, 4);
            std::memcpy(&horn[4], &marker, 4);
            const CString text = CString(u":\r\n") +
                                 CString(FormatText(u"恭喜您送出礼物，得到 500倍%d次 奖金共%d点券,送幸运礼物,得翻倍礼金！",
                                                    r.money500times, r.money500win));
            // The length counts UTF-16 units, hence the doubling. The cap of 924 bytes is 462
            // units and ends at byte 1024 of 1104, so even a cut text is followed by zeros.
            const size_t bytes = std::min<size_t>(static_cast<size_t>(text.GetLength()) * 2, 924);
            std::memcpy(&horn[100], text.GetString(), bytes);
            AddHornBarRecord(horn.data(), 3);
        }
    }
    OnPackageSendResult(r);
    OnPackageGift(r, 1);
    // The special package shows no stars; its remaining count is set apart before the used step
    // runs.
    if (r.packageid != kSpecialPackage) {
        ShowPackageStars(r);
    } else {
        SetSpecialPackageLeft(r.packagenumleft);
        OnSpecialPackageUsed(1);
    }
    // Only a present to the room's manager with valueflag 3 adds to the manager's figure; the room
    // notice applies the same test.
    if (r.touserid == m_nManagerId && r.valueflag == 3)
        AddManagerPresent(r.valuerealpresent);
    // The result carries the count that is left, not a difference, so handling the same result
    // twice still ends at the same number.
    SetPackageCount(r.packageid, r.packagenumleft);
    RefreshPackage(r.packageid, r.packagenumleft);
}

// The same result text as seen by the room. It changes no package count of the sender, since that
// number belongs to OnOwnPackageResult.
void CPlayerDlg::OnRoomPackageResult(const BYTE* json, size_t size)
{
    const auto result = ReadPackageResult(NarrowText(json, size));
    // Errors end here without a message; the sender is told of them by OnOwnPackageResult.
    if (!result || result->errorno != 0)
        return;
    const PackageResult& r = *result;
    const bool own = IsSelf(r.userid);
    if (!own)
        ApplyLevelRule(r.userid, r);
    // The viewer's own winnings are left out, because OnOwnPackageResult shows that notice
    // together with the balance change.
    if (r.hasWinInfo && !own)
        ShowTempNotice(r, r.sendhide == 1 ? CString(u"神秘人") : VisibleNameOf(r.userid));
    OnPackageGift(r, 0);
    if (r.packageid != kSpecialPackage)
        ShowPackageStars(r);
    else
        OnSpecialPackageUsed(1);
    if (r.touserid == m_nManagerId && r.valueflag == 3)
        AddManagerPresent(r.valuerealpresent);
    // Here the viewer is the receiver, and opflag picks what grows. With valuerealpresent 50,
    // opflag 0 adds 50 to the point balance, while opflag 5 adds 50 to the viewer's count of
    // packageid.
    if (IsSelf(r.touserid))
        GrowOwnValue(r.opflag, r.valuerealpresent, r.packageid);
}

// What a present to the viewer adds to: the balance, the second currency,
// the money value, the experience or a package.
void CPlayerDlg::GrowOwnValue(int what, LONG amount, LONG propId)
{
    HallUserRecord& own = g_GlobalData.CurrentUser;
    // A value outside the listed cases changes nothing. Only the point balance is followed by
    // OnBalanceChanged; the other sums are just kept in the hall record.
    switch (what) {
    case 0:
        own.dotMoney += amount;
        OnBalanceChanged();
        break;
    case 1: own.coins += amount; break;
    case 2: own.money += amount; break;
    case 3: break; // a counter our hall record does not keep
    case 4: own.experience += amount; break;
    // The inner call runs first, so the refresh receives the count that the growth returned.
    case 5: RefreshPackage(propId, GrowPackageCount(propId, amount)); break;
    }
}

void CPlayerDlg::OnActivityReward(const BYTE* record, size_t size)
{
    const auto reward = ReadActivityReward(record, size);
    if (!reward)
        return;
    // The two halves are independent: the points go to the rewarded user alone, while the effect
    // below plays for whoever is in the named room.
    if (IsSelf(reward->userId)) {
        g_GlobalData.CurrentUser.dotMoney += reward->points;
        // The link lands inside a quoted href attribute, so it is escaped; a bare quote in it
        // would end the attribute early.
        ShowActivityReward(FormatText(
            u"恭喜您在<a href=\"%s\" target=\"_blank\" style=\"color:#7E28BF;\">本次活动</a>中得到%d点券",
            EscapeAttribute(g_GlobalData.ActivityLink).GetString(), reward->points));
        OnBalanceChanged();
    }
    const CString movie = GetAppPath() + u"Activity\\Effect.swf";
    // A roomId of 0 means no room effect, even if the connection has no room yet. A missing movie
    // file skips the effect but not the points above.
    if (reward->roomId != 0 && reward->roomId == m_connection.GetRoomId() && FileExists(movie)) {
        // Each effect is queued as a show of its own, with seconds turned into milliseconds:
        // effects 3 and effectSec 5 queue three shows of 5000. The queue is started once, after
        // the loop.
        for (LONG i = 0; i < reward->effects; ++i)
            AddFlashShow(movie, 830, 480, g_GlobalData.Activity.effectSec * 1000);
        ShowNextFlash();
    }
}

void CPlayerDlg::OnPackageCount(const BYTE* p, size_t size)
{
    // A text that cannot be read leaves the old count. The number is a total, so it replaces the
    // count and is not added to it.
    if (const auto count = ReadPackageCount(NarrowText(p, size))) {
        SetPackageCount(count->propId, count->count);
        RefreshPackage(count->propId, count->count);
    }
}

void CPlayerDlg::OnStarPropNotice(WPARAM type, const BYTE* p, size_t size)
{
    // current is the working choice of star props and saved the last one the server confirmed. The
    // three notice types keep the pair in step: a save is confirmed or undone, a requested list
    // sets both, and so does a change for the room.
    RoomStarGrab& grab = g_RoomStarGrab();
    const LONG result = Read32(p, size, 0);
    switch (type) {
    // The answer to a save. A result of 0 makes the working choice the confirmed one; the two
    // refusals put the confirmed one back, so that a rejected choice does not stay. Other results
    // touch neither.
    case 44:
        if (result == 0) {
            grab.saved = grab.current;
        } else if (result == 0x5511 || result == 0x5512) {
            grab.current = grab.saved;
            ShowSystemText(result == 0x5511 ? u"您没有设置抢星道具的权限！" : u"您不是房主！");
        }
        break;
    // The answer to a request for the list: the result takes bytes 0 to 3 and the ids follow from
    // 4.
    case 45:
        if (result != 0) {
            ShowSystemText(u"抢星道具信息请求失败！");
        } else if (auto ids = ReadStarPropIds(p, size, 4)) {
            grab.current = *ids;
            grab.saved = *ids;
        }
        break;
    // A change for the room, with no result code: bytes 0 to 3 hold the manager id and 4 to 7 the
    // room id, so the ids start at 8. Both must match, or the notice is for another room and is
    // dropped.
    case 46:
        if (result == grab.managerId && Read32(p, size, 4) == grab.roomId) {
            if (auto ids = ReadStarPropIds(p, size, 8)) {
                grab.current = *ids;
                grab.saved = *ids;
            }
            OnStarPropListChanged();
        }
        break;
    }
}

void CPlayerDlg::OnGrabStarList(const BYTE* p, size_t size, size_t countOffset)
{
    const auto list = ReadGrabStarList(p, size, countOffset);
    if (!list)
        return;
    RoomStarGrab& grab = g_RoomStarGrab();
    // The list replaces the old state as a whole, so keys missing from it disappear. If a key
    // comes twice, the later pair wins.
    grab.state.clear();
    for (const auto& [key, value] : list->pairs)
        grab.state[key] = value;
    // The count's offset tells the two layouts apart. With 20 the shown pair comes from 12 and 16;
    // otherwise the header is longer and the pair moves on to 16 and 20.
    if (countOffset == 20) {
        ShowGrabStar(list->value12, list->value16);
        grab.value = list->value16;
    } else {
        // In this layout a first value of 0 means none was given, and 300000 stands in for it.
        ShowGrabStar(list->value16 != 0 ? list->value16 : 300000, list->value20);
        grab.value = list->value20;
    }
}

// The answer to the viewer's horn: {result at 12, cost at 16, the horn
// item from 24 (its kind at 28, its chat record at 104)}. Only an open horn
// dialog waits for it.
void CPlayerDlg::OnHornResult(const BYTE* p, size_t size)
{
    if (!m_pHornDialog || !m_pHornDialog->GetSafeHwnd())
        return;
    // The text lies 100 bytes into the chat record (204 - 104), the same place where
    // OnOwnPackageResult writes the text of its own record.
    constexpr size_t kRecordAt = 104, kTextAt = 204;
    // A refused horn costs nothing and keeps the dialog open, with sending enabled again.
    if (Read32(p, size, 12) != 0) {
        m_pHornDialog->EnableSend();
        ShowSystemMessage(u"您的账户余额不足，请及时充值!", 9);
        return;
    }
    // The answer carries the cost and not the new balance, so it is subtracted here, before the
    // two calls that show the balance.
    g_GlobalData.CurrentUser.dotMoney -= Read32(p, size, 16);
    RefreshBalance();
    OnBalanceChanged();
    m_pHornDialog->PostMessage(CDialogHorn::kSentMessage, 0, 0);
    // Offsets are those of OnHornNotice moved by 24, where the horn item starts: the kind at 4
    // becomes 28, and the text at 180 becomes 204.
    if (Read32(p, size, 28) == 12)
        AddGiftShowLine(WideTextAt(p, size, kTextAt));
    else if (size > kRecordAt) {
        // The size check above keeps the unsigned differences here and in the next call from
        // wrapping.
        AddOwnHorn(p + kRecordAt, size - kRecordAt, Read32(p, size, 8));
        // From 24 the horn is the item the members get: the sender's bar shows it as theirs do.
        AddHornMessage(p + 24, size - 24);
    }
    DestroyHornDialog();
}

void CPlayerDlg::OnHornNotice(const BYTE* p, size_t size)
{
    // Kind 12 is a gift show line, and kinds 3 and 5 go to the horn bar with the whole payload.
    // Other kinds are dropped.
    const LONG kind = Read32(p, size, 4);
    if (kind == 12)
        AddGiftShowLine(WideTextAt(p, size, 180));
    else if (kind == 3 || kind == 5)
        AddHornMessage(p, size);
}

void CPlayerDlg::OnTreasureBox(const BYTE* p, size_t size)
{
    // The result is a signed 16-bit value at 4, since refusals are negative. A payload under 6
    // bytes leaves it 0, which is the failed opening.
    SHORT result = 0;
    if (size >= 6)
        std::memcpy(&result, p + 4, 2);
    // The layouts with a header show the pool and the viewer's own boxes.
    const auto poolStep = [&] {
        // The pool value is set even without a window; only the repaint needs one.
        SetTreasurePool(Read32(p, size, 24));
        if (GetSafeHwnd())
            Invalidate(FALSE);
    };
    const auto boxCountStep = [&] {
        // The notice may name another user, whose box count must not replace the viewer's.
        if (IsSelf(Read32(p, size, 8)))
            SetTreasureBoxCount(Read32(p, size, 28));
    };
    switch (result) {
    case 1:
        // The field at 20 is the new balance and already final. With a balance of 900, a field of
        // 1400 and a prize of 500, the result is 1400; adding the prize would count it twice.
        g_GlobalData.CurrentUser.dotMoney = Read32(p, size, 20);
        RefreshBalance();
        OnBalanceChanged();
        poolStep();
        boxCountStep();
        if (const LONG prize = Read32(p, size, 16); prize > 0)
            ShowSystemMessage(FormatText(u"恭喜您开宝箱获得%d点券。点击查看", prize), 509);
        break;
    case 0: ShowSystemMessage(u"你开宝箱失败了。点击查看", 509); break;
    // No box to open. Here the field at 20 is the spending that earns a box and the one at 32 what
    // is still to be spent, so 20 must not be taken for a balance as in case 1.
    case -1:
        boxCountStep();
        ShowSystemMessage(FormatText(u"对不起，您目前没有宝箱，累计消费%d点券的幸运道具即可获得一个宝箱，您还需消费%d点券。点击查看",
                                     Read32(p, size, 20), Read32(p, size, 32)),
                          509);
        break;
    // The pool is too low: its figure is refreshed, while the viewer's box count stays, as no box
    // was used.
    case -2:
        poolStep();
        ShowSystemMessage(u"对不起，现在宝箱的余额不足，请稍后再开。点击查看", 509);
        break;
    }
}

void CPlayerDlg::OnCarNotice(const BYTE* p, size_t size, LONG extra)
{
    if (size < 8)
        return;
    const LONG userId = Read32(p, size, 0);
    // Hiding concerns invisible users only. The viewer's own car, and that of a user not found in
    // the list, goes on to the entrance.
    if (const RoomUserRecord* user = FindUser(userId); user && !IsSelf(userId) && R::IsInvisible(user->roleWord)) {
        const DWORD role = user->roleWord, viewer = g_GlobalData.OwnRoomUser.roleWord;
        const bool staffViewer = R::IsSysManager(viewer) || R::IsPatrolManager(viewer) ||
                                 R::IsVip4(static_cast<DWORD>(g_GlobalData.CurrentUser.extraFlags));
        // The order of the tests decides who sees an invisible user's car. This first group is
        // shown to staff viewers, a system manager outside it to nobody else, and a patrol manager
        // to system managers only. A role matching several tests follows the first.
        if (R::IsSysManagerVip7(role) || R::IsVip7(role) || R::IsVip6(role)) {
            if (!staffViewer)
                return;
        } else if (R::IsSysManager(role)) {
            return;
        } else if (R::IsPatrolManager(role) && !R::IsSysManager(viewer)) {
            return;
        }
    }
    // extra only holds back the animation; the entrance itself is handled either way.
    if (extra == 0)
        PlayCarAnimation(Read32(p, size, 4));
    OnCarEntrance(p, size);
}

// The prop catalogue.

void CPlayerDlg::OnCatalogueVersion(const BYTE* p, size_t size)
{
    const LONG version = Read32(p, size, 0);
    // A short payload reads as version 0 and is ignored like a real 0. An equal version means that
    // the catalogue is already known or on its way.
    if (version == 0 || version == m_catalogue.version)
        return;
    m_connection.RequestPropCatalogue(g_GlobalData.CurrentUser.userId);
    // Noted at once, so the same notice coming again while the chunks arrive sends no second
    // request. StorePropCatalogue later writes this number to the settings file.
    m_catalogue.version = version;
}

void CPlayerDlg::OnCategoryList(const BYTE* p, size_t size)
{
    const auto categories = ReadPropCategories(NarrowText(p, size));
    if (!categories) {
        OnStageResFailed(1, 0);
        return;
    }
    // The categories wait here, out of use, until the last prop chunk has come and both halves can
    // be swapped in together.
    IncomingPropCatalogue().categories = *categories;
}

void CPlayerDlg::OnCatalogueChunk(const BYTE* p, size_t size)
{
    const auto header = ReadCatalogueChunkHeader(p, size);
    if (!header)
        return;
    const CString folder = PropItemFolder(m_nPartnerId, g_GlobalData.GetPartnerId(), m_nRoomKind);
    // The text starts after a fixed header. The subtraction needs a payload at least that long, so
    // it must stay behind the header check.
    auto records = ReadPropChunk(NarrowText(p + kCatalogueChunkTextOffset, size - kCatalogueChunkTextOffset), folder);
    // A chunk whose text cannot be read is still added, as an empty one, so its place counts as
    // filled. Add returning true starts the completion.
    if (m_catalogue.chunks.Add(*header, records ? std::move(*records) : std::vector<PropInfo>{}))
        OnCatalogueComplete();
}

void CPlayerDlg::OnCatalogueComplete()
{
    // The props join the waiting categories and go live before any picture is fetched, so the
    // steps below decide only about pictures and storing.
    IncomingPropCatalogue().props = m_catalogue.chunks.Take();
    SwapInPropCatalogue();
    // Only a probe: opening succeeds if some client has created the mutex. The handle is closed at
    // once, as keeping it would keep the name alive after that client is done.
    if (HANDLE other = OpenMutexW(MUTEX_ALL_ACCESS, FALSE, u"lanmoor")) {
        // Another client is fetching the pictures; this one stores nothing.
        CloseMutexHandle(other);
        OnStageResFailed(2, 0);
        return;
    }
    // SwapInPropCatalogue filled the jobs. With no picture missing, the catalogue can be stored
    // right away.
    if (m_catalogue.imageJobs.empty()) {
        StorePropCatalogue();
        return;
    }
    // Held before the download is set up, so that the probe of another client finds it from here
    // on.
    m_catalogue.HoldMutex();
    if (!m_catalogue.images.Init(GetSafeHwnd(), m_nPartnerId, m_nRoomKind == 11)) {
        OnStageResFailed(1, 0);
        return;
    }
    m_catalogue.images.Start(m_catalogue.imageJobs, ResourceHostSetting(u"FtpAddrNew"));
}

void CPlayerDlg::SwapInPropCatalogue()
{
    RoomPropCatalogue& incoming = IncomingPropCatalogue();
    // Half a catalogue is never swapped in: without categories or without props the current one
    // stays in use.
    if (incoming.categories.empty() || incoming.props.empty())
        return;
    {
        std::lock_guard<CCriticalSection> lock(g_GlobalData.GetCatalogueLock());
        const LONG rv = g_GlobalData.GetSecondPartnerId();
        // Has to run before the swap, as it compares the incoming props with the current ones. The
        // lock covers just this block and is taken again for the swap below.
        m_catalogue.imageJobs = CollectMissingImages(incoming.props, CurrentProps(), rv != 0 && m_nPartnerId == rv);
    }
    // If the gift bar took the lists, the shared ones stay untouched.
    if (SwapCatalogueIntoGiftBar(incoming))
        return;
    std::lock_guard<CCriticalSection> lock(g_GlobalData.GetCatalogueLock());
    // Swapping hands the old lists to incoming, where they are cleared so that the next update
    // starts empty.
    CurrentProps().swap(incoming.props);
    incoming.props.clear();
    CurrentPropCategories().swap(incoming.categories);
    incoming.categories.clear();
}

void CPlayerDlg::LoadPropCatalogue()
{
    const LONG own = g_GlobalData.GetPartnerId();
    // The folder follows the room's partner and kind, but the file name carries the program's own
    // partner: with own partner 7 it is stage7.xml in either case.
    const CString path = GetAppPath() + PropItemFolder(m_nPartnerId, own, m_nRoomKind) +
                         CString(FormatText(u"stage%d.xml", static_cast<int>(own)));
    // The file is read before the lock is taken, so other users of the catalogue do not wait for
    // the disk.
    GiftCatalogue loaded = LoadGiftCatalogueFile(path);
    if (!RoomKeepsPropCatalogue()) {
        // The gift bar was made before the room's partner was known: it
        // takes the room's own file.
        RoomPropCatalogue file{std::move(loaded.categories), std::move(loaded.props)};
        SwapCatalogueIntoGiftBar(file);
        return;
    }
    std::lock_guard<CCriticalSection> lock(g_GlobalData.GetCatalogueLock());
    CurrentPropCategories() = std::move(loaded.categories);
    CurrentProps() = std::move(loaded.props);
}

void CPlayerDlg::ReloadPropCatalogue()
{
    LoadPropCatalogue();
    ReloadCategoryPages();
}

int CPlayerDlg::GetPropInfo(LONG propId, PropInfo& out) const
{
    std::lock_guard<CCriticalSection> lock(g_GlobalData.GetCatalogueLock());
    // The prop is delivered through out under the lock, so the caller holds no reference into
    // lists that an update may swap.
    return FindProp(CurrentProps(), propId, out) ? 1 : 0;
}

// The version that came with the catalogue, under the room's key, and the
// catalogue into its file.
void CPlayerDlg::StorePropCatalogue()
{
    const LONG own = g_GlobalData.GetPartnerId();
    // The version must be written before it is cleared below.
    CGlobalData::SetIniInt(u"StageBar_Version.ini", u"StageUpdate", CatalogueVersionKey(m_nPartnerId, own, m_nRoomKind),
                           m_catalogue.version);
    m_catalogue.version = 0;
    // The file is saved under the program's own partner when the room uses that one's catalogue,
    // else under the room's partner.
    g_GlobalData.SaveStageCatalogue(UsesOwnPartner(m_nPartnerId, own) ? own : m_nPartnerId);
}
