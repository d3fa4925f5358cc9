// What a gift shows besides its chat lines: its Flash effect or star shower,
// its running line in the notice marquee and, for a gift from another room,
// the strip that slides across the room window.
#include "player_dlg.h"

#include "cdc.h"
#include "flash_host_wnd.h"
#include "gift_notice_record.h"
#include "gift_show_text.h"
#include "gift_show_wnd.h"
#include "global_data.h"
#include "ole_picture.h"
#include "paths.h"
#include "room_timers.h"
#include "skin_manager.h"
#include "user_rights.h"
#include "wnd_msg_bar.h"

#include <algorithm>
#include <cstring>

namespace {

// A gift block enters at AddGiftLine, which checks it, keeps a copy, works out names, picture and
// width, and adds one item to the marquee. On the way it may queue a strip and broadcast the gift,
// with the last records remembered so that a repeat is not broadcast again. Flash shows and strips
// wait in two separate queues of m_shows, each driven by its own room timer. A new entry starts
// its queue only when that timer is idle; otherwise it waits its turn.
constexpr size_t kFixedPart = sizeof(GiftNoticeRecord);
// The first two bytes of a block must hold this value, or AddGiftLine ignores the block.
constexpr WORD kGiftBlockMark = 260;

bool IsSelf(LONG userId) { return g_GlobalData.IsCurrentUserId(static_cast<DWORD>(userId)) != 0; }

CString UserName(const RoomUserRecord* user)
{
    if (!user)
        return {};
    // A name may fill its whole field without a closing zero; the search stops at the end of the
    // array either way.
    const WCHAR* end = std::find(std::begin(user->name), std::end(user->name), 0);
    return CString(user->name, static_cast<int>(end - user->name));
}

// "name(id)", or "神秘人" for a hidden user other than the viewer.
CString MarqueeName(const CString& name, LONG id, BYTE hidden)
{
    if (hidden == 1 && !IsSelf(id))
        return u"神秘人";
    return name + CString(FormatText(u"(%d)", static_cast<int>(id)));
}

// The fields a further record is compared by, so a broadcast shows once.
bool SameBroadcast(const GiftNoticeRecord& a, const GiftNoticeRecord& b, bool withServer)
{
    // The time is compared too, so the same gift sent again later counts as new. The server number
    // is left out for plain gifts, which have none.
    return (!withServer || a.serverNumber == b.serverNumber) && a.receiverId == b.receiverId && a.count == b.count &&
           a.roomId == b.roomId && a.time == b.time && a.propId == b.propId && a.senderId == b.senderId;
}

} // namespace

CString CPlayerDlg::GetRoomUserName(LONG userId) const { return UserName(FindUser(userId)); }

CString CPlayerDlg::AnonymousNameOf(LONG userId, bool hidden) const
{
    // A user who is no longer in the room is passed on with an empty name, role 0 and a false
    // presence flag. The viewer's own id, role and flags go along, so the result can differ
    // between viewers.
    const RoomUserRecord* user = FindUser(userId);
    GiftParty party{userId, user != nullptr, UserName(user), user ? user->roleWord : 0, hidden};
    const GiftViewer viewer{g_GlobalData.CurrentUser.userId, g_GlobalData.OwnRoomUser.roleWord,
                            static_cast<DWORD>(g_GlobalData.CurrentUser.extraFlags)};
    return AnonymousGiftName(party, viewer);
}

// The gift's own movie when the program folder has it, else a star shower
// for a star count; then the queue starts unless a show is on.
void CPlayerDlg::QueueGiftFlash(const GiftNotice& notice)
{
    const GiftNoticeRecord& r = notice.record;
    if (g_GlobalData.NoFlashMsg)
        return;
    // A gift of picture kind 2 plays only for its sender and in the room named by otherRoomNumber.
    if (r.pictureKind == 2 && !IsSelf(r.senderId) && r.otherRoomNumber != m_nRoomId)
        return;
    PropInfo prop{};
    if (r.propId == 0 || !GetPropInfo(r.propId, prop))
        return;
    // SHOWSEC is in seconds and the queue wants milliseconds: 5 becomes 5000, and 0 falls back to
    // 8000.
    const int lifetime = prop.SHOWSEC != 0 ? prop.SHOWSEC * 1000 : 8000;
    const CString movie = GetAppPath() + CString(prop.SWFPATH);
    const int width = g_GlobalData.SwfWidth, height = g_GlobalData.SwfHeight;
    if (prop.SWFPATH[0] != 0 && width != 0 && height != 0 && FileExists(movie)) {
        AddFlashShow(movie, width, height, lifetime);
    } else if (r.propId != 2088 && r.propId != 1020 && r.propId != 2094 && r.propId != 2095 && IsStarCount(r.count)) {
        const LONG own = g_GlobalData.GetPartnerId();
        CString folder = u"Item/";
        // Partner 0 and the viewer's own partner use the common folder. For another partner, room
        // kind 11 takes the KTV folder, and otherwise partner 7 gives "Item7/".
        if (m_nPartnerId != 0 && m_nPartnerId != own)
            folder = m_nRoomKind == 11 ? CString(u"Item_KTV/") : CString(FormatText(u"Item%d/", m_nPartnerId));
        QueueStarShower(GetAppPath() + folder, r.propId, r.count, AnonymousNameOf(r.senderId, r.senderHidden != 0),
                        AnonymousNameOf(r.receiverId, r.receiverHidden != 0));
    }
    // ShowNextFlash closes a started show at the head of the queue, so calling it while the timer
    // runs would cut that show short.
    if (!IsRoomTimerRunning(room_timers::kFlashShow))
        ShowNextFlash();
}

// The star movie showing the count of a gift's small picture.
void CPlayerDlg::QueueStarShower(const CString& pictureFolder, LONG pictureNumber, LONG count, const CString& sender,
                                 const CString& receiver)
{
    auto host = std::make_unique<CFlashHostWnd>();
    host->SetMovie(GetAppPath() + u"Item\\Stars.swf");
    host->m_nWidth = 830;
    host->m_nHeight = 480;
    // The call is given to the host before its window exists; ShowNextFlash creates the window
    // when the show's turn comes.
    host->CallFlashFunction(
        ShowGiftFlashCall(pictureFolder, pictureNumber, count, sender, receiver, g_GlobalData.GetPartnerId()));
    // A lifetime of 0 makes ShowNextFlash use its default time.
    QueueFlashShow(std::move(host), 0);
}

// A prop given from the package: its picture is the package's own.
void CPlayerDlg::ShowPackageStars(const PackageResult& r)
{
    if (r.packageid == 0)
        return;
    // The picture number comes from the package's useUserFlag and stays 0 when the package is not
    // in the list.
    LONG picture = 0;
    for (const PackageRecord& package : g_GlobalData.Packages)
        if (package.packageId == r.packageid) {
            picture = package.useUserFlag;
            break;
        }
    // Both tests must hold: at least 50 pieces and a number that IsStarCount accepts.
    if (r.realpackagenum >= 50 && IsStarCount(r.realpackagenum))
        QueueStarShower(GetAppPath() + u"Package/", picture, r.realpackagenum, AnonymousNameOf(r.userid, r.sendhide != 0),
                        AnonymousNameOf(r.touserid, r.recvhide != 0));
    if (!IsRoomTimerRunning(room_timers::kFlashShow))
        ShowNextFlash();
}

void CPlayerDlg::AddGiftLine(const BYTE* block, size_t size, LPARAM extra)
{
    WORD mark = 0;
    // The mark is read only after the null and length tests have passed, as || and the comma run
    // left to right. The gift record itself starts at byte 4.
    if (!block || size < 4 + kFixedPart || (std::memcpy(&mark, block, 2), mark != kGiftBlockMark))
        return;
    // Without the marquee the whole block is dropped: no copy is kept, no strip is queued and
    // nothing is broadcast.
    if (!m_pMsgBar || !m_pMsgBar->GetSafeHwnd())
        return;
    const BYTE* gift = block + 4;
    const size_t available = size - 4;
    GiftNotice notice;
    if (!ReadGiftNotice(gift, available, notice))
        return;
    const GiftNoticeRecord& g = notice.record;
    // A negative length is raised to 0 first; cast straight to WORD, -1 would become 65535.
    const WORD dataLength = static_cast<WORD>(std::max<SHORT>(g.dataLength, 0));
    const size_t kept = GiftRecordCopyLength(dataLength, available);
    m_lastGift.assign(gift, gift + kept);

    // Only a gift with extra 0 slides across the window.
    if (extra == 0 && g.pictureKind == 2)
        QueueGiftShow(notice);

    MarqueeGift line;
    line.count = g.count;
    line.serverNumber = g.serverNumber;
    line.pictureKind = g.pictureKind;
    line.roomId = g.roomId;
    PropInfo prop{};
    const bool known = GetPropInfo(g.propId, prop) != 0;
    if (known) {
        line.unit = prop.UNIT;
        line.propName = prop.Name;
    }
    CString sender, receiver;
    // A record with fewer than 4 bytes of data carries no names, so they are looked up among the
    // room's users. A user who is not found gives an empty name.
    if (g.dataLength < 4) {
        sender = GetRoomUserName(g.senderId);
        receiver = GetRoomUserName(g.receiverId);
        if (receiver.IsEmpty() && g.propId == 1020)
            receiver = u"导播";
    } else {
        line.timeText = MarqueeTimeText(g.time);
        sender = notice.sender.Left(255);
        receiver = notice.receiver.Left(255);
        line.message = notice.note.Left(255);
    }
    line.sender = MarqueeName(sender, g.senderId, g.senderHidden);
    line.receiver = MarqueeName(receiver, g.receiverId, g.receiverHidden);

    // The picture, at height 50; the default one when it does not load.
    line.picturePath = known ? CString(prop.GIFPATH) : CString();
    IPicture* picture = nullptr;
    if (line.picturePath.IsEmpty() || OleLoadPicturePath(GetAppPath() + line.picturePath, &picture) != S_OK) {
        line.picturePath = u"Item\\DefaultProp.gif";
        if (OleLoadPicturePath(GetAppPath() + line.picturePath, &picture) != S_OK)
            picture = nullptr;
    }
    SIZE pictureSize{100, 100};
    if (picture) {
        pictureSize = picture->PixelSize();
        // Only the size was needed; the marquee line carries the path, not the picture.
        picture->Release();
    }
    line.pictureWidth = MarqueePictureWidth(pictureSize.cx, pictureSize.cy);

    // Records whether this gift was broadcast here, so the further record at the end does not
    // cause a second broadcast.
    bool broadcast = false;
    if (g.pictureKind != 3) {
        if (g.serverNumber != 0) {
            // A numbered server's gift is broadcast whatever extra is, but not when it matches the
            // last one.
            if (!SameBroadcast(g, m_lastBroadcastGift, true)) {
                ShowGiftBroadcast(gift, kept, extra != 0 ? 1 : 0);
                broadcast = true;
                m_lastBroadcastGift = g;
            }
            // The loop is bounded by both the count and the array size, so a count that is too
            // large cannot run past the sites.
            for (int i = 0; i < g_GlobalData.PartnerSiteCount && i < CMainSettings::kMaxPartnerSites; ++i)
                if (g_GlobalData.PartnerSites[i].id == g.serverNumber) {
                    const PartnerSite& site = g_GlobalData.PartnerSites[i];
                    line.serverPrefix = CString(site.name, static_cast<int>(std::find(std::begin(site.name),
                                                                                       std::end(site.name), 0) -
                                                                             site.name));
                }
        } else if (!SameBroadcast(g, m_lastPlainGift, false)) {
            if (extra == 0)
                ShowGiftBroadcast(gift, kept, 1);
            // Remembered even when extra kept it from being broadcast, so the same gift arriving
            // next with extra 0 stays quiet too.
            m_lastPlainGift = g;
        }
    }
    const MarqueeText text = g.pictureKind == 3 ? MarqueeText{} : ComposeMarqueeText(line);
    int measured = 0;
    if (!text.plain.IsEmpty()) {
        CClientDC dc(this);
        CFont* old = dc.SelectObject(&g_SkinManager.NormalFont);
        // The text and the time are measured in different fonts, and the widths are added. The old
        // font must go back before the device context is released.
        measured = dc.GetTextExtent(text.plain).cx;
        dc.SelectObject(&g_SkinManager.LinkFont);
        measured += dc.GetTextExtent(line.timeText).cx;
        dc.SelectObject(old);
    }
    const int width = MarqueeLineWidth(measured, line.count, line.pictureWidth);
    const int kind = g.propId == 2015 ? 1 : g.propId == 2053 ? 2 : 0;
    LONG value = 0;
    std::memcpy(&value, gift + 28, 4);
    // An item is added for picture kind 3 as well, only with an empty text. The value at byte 28
    // decides how long it stays.
    m_pMsgBar->AddWorldItem(ComposeMarqueeLine(line, text, width), MarqueeDuration(value), width, kind,
                            extra == 0 && g.propId == 10071 ? 1 : 0);

    // A further record of a numbered server is broadcast once as well.
    if (!broadcast && extra != 0 && g.awardCount > 0) {
        if (const auto at = FurtherGiftRecordOffset(dataLength, available)) {
            GiftNoticeRecord further;
            std::memcpy(&further, gift + *at, kFixedPart);
            // Compared with the same memory as above, so a further record equal to the last
            // broadcast is skipped.
            if (further.pictureKind != 3 && further.serverNumber != 0 && !SameBroadcast(further, m_lastBroadcastGift, true)) {
                ShowGiftBroadcast(gift + *at, available - *at, 1);
                m_lastBroadcastGift = further;
            }
        }
    }
}

void CPlayerDlg::QueueGiftShow(const GiftNotice& notice)
{
    QueueGiftStrip([&](CGiftShowWnd& strip) { strip.PrepareGift(notice); });
}

void CPlayerDlg::AddGiftShowLine(const CString& text)
{
    QueueGiftStrip([&](CGiftShowWnd& strip) { strip.ShowMessage(text); });
}

// The strip's window is created before prepare fills it, and a strip that can't be created is
// never queued. A running timer belongs to the strip in front, so the new one just waits.
void CPlayerDlg::QueueGiftStrip(const std::function<void(CGiftShowWnd&)>& prepare)
{
    if (!GetSafeHwnd())
        return;
    auto strip = std::make_unique<CGiftShowWnd>();
    strip->SetPartnerId(m_nPartnerId);
    if (!strip->Create(this, &m_links.giftShow))
        return;
    prepare(*strip);
    m_shows.Strips().push_back(std::move(strip));
    if (!IsRoomTimerRunning(room_timers::kGiftShow))
        StartGiftShowTimer();
}

void CPlayerDlg::StartGiftShowTimer()
{
    // An empty queue starts no timer, so the chain of strips ends by itself.
    if (m_shows.StripCount() && m_shows.StripAt(0))
        StartRoomTimer(room_timers::kGiftShow, room_timers::kGiftShowMs);
}

// One step of the front strip; the others stay where they are until it has been removed.
void CPlayerDlg::AnimateGiftShow()
{
    if (!m_shows.StripCount() || !m_shows.StripAt(0) || !m_shows.StripAt(0)->GetSafeHwnd())
        return;
    CGiftShowWnd& strip = *m_shows.StripAt(0);
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    const int content = strip.GetContentWidth();
    if (StepGiftStrip(m_shows.Motion(), content, client.Width())) {
        // Removing the front destroys the strip that the reference names, so nothing may use it
        // afterwards. The timer is then started afresh for the next one, if there is one.
        m_shows.Strips().pop_front();
        StopRoomTimer(room_timers::kGiftShow);
        StartGiftShowTimer();
        return;
    }
    // These are screen coordinates, hence ClientToScreen above. With the right edge at 1000 and an
    // offset of 300 the strip's left edge is at 700, so a growing offset moves it left.
    strip.SetWindowPos(nullptr, client.right - m_shows.Motion().offset, client.top + client.Height() / 2, content, 50,
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CPlayerDlg::ClearGiftShows()
{
    // The timer is stopped first, so no step is due for strips that are gone.
    StopRoomTimer(room_timers::kGiftShow);
    m_shows.ClearStrips();
}

void CPlayerDlg::StoreLastGift(const BYTE* data, size_t size)
{
    constexpr size_t kLastGiftCapacity = 4096;
    if (!data)
        return;
    // At most 4096 bytes are kept: a gift of 5000 is cut, one of 300 is kept whole. Null data
    // leaves the previous gift in place.
    m_lastGift.assign(data, data + std::min(size, kLastGiftCapacity));
}
