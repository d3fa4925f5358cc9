// A gift's running line in the notice marquee and, for a gift from another
// room, the strip that slides across the room window.
#include "room_show_player.h"

#include "cdc.h"
#include "gift_notice_record.h"
#include "gift_show_text.h"
#include "gift_show_wnd.h"
#include "global_data.h"
#include "ole_picture.h"
#include "paths.h"
#include "player_dlg.h"
#include "room_timers.h"
#include "skin_manager.h"
#include "wnd_msg_bar.h"

#include <algorithm>
#include <cstring>

namespace {

// A block must hold this much after its 4-byte head before a record is read from it.
constexpr size_t kFixedPart = sizeof(GiftNoticeRecord);
constexpr WORD kGiftBlockMark = 260;

// "name(id)", or "神秘人" for a hidden user other than the viewer.
CString MarqueeName(const CString& name, LONG id, BYTE hidden)
{
    if (hidden == 1 && !g_GlobalData.IsCurrentUserId(static_cast<DWORD>(id)))
        return u"神秘人";
    return name + CString(FormatText(u"(%d)", static_cast<int>(id)));
}

// The fields a further record is compared by, so a broadcast shows once.
bool SameBroadcast(const GiftNoticeRecord& a, const GiftNoticeRecord& b, bool withServer)
{
    // Plain gifts skip the server test, as they are compared only when their server number is
    // zero. The time is part of the match, so the same gift sent again at another time counts as
    // new.
    return (!withServer || a.serverNumber == b.serverNumber) && a.receiverId == b.receiverId && a.count == b.count &&
           a.roomId == b.roomId && a.time == b.time && a.propId == b.propId && a.senderId == b.senderId;
}

} // namespace

// Checks the block, keeps its record as the last gift, then feeds up to three outputs: the sliding
// strip, the chat lines and the marquee. A zero extra allows the strip and the plain gift's chat
// line; a non-zero one allows the further record at the end.
void CRoomShowPlayer::AddGiftLine(const BYTE* block, size_t size, LPARAM extra)
{
    WORD mark = 0;
    // The size is tested before the mark is copied, so a short block is never read. Copying the
    // bytes also avoids reading a WORD from an address that may not be aligned.
    if (!block || size < 4 + kFixedPart || (std::memcpy(&mark, block, 2), mark != kGiftBlockMark))
        return;
    CWndMsgBar* marquee = m_room.GetMsgBar();
    // Without a marquee window the whole call ends here: no gift is stored, no strip queued and
    // nothing broadcast.
    if (!marquee || !marquee->GetSafeHwnd())
        return;
    const BYTE* gift = block + 4;
    const size_t available = size - 4;
    GiftNotice notice;
    if (!ReadGiftNotice(gift, available, notice))
        return;
    const GiftNoticeRecord& g = notice.record;
    // The length is signed in the record. Unclamped, -1 would become 65535 as a WORD; here it
    // becomes 0.
    const WORD dataLength = static_cast<WORD>(std::max<SHORT>(g.dataLength, 0));
    const size_t kept = GiftRecordCopyLength(dataLength, available);
    m_lastGift.assign(gift, gift + kept);

    if (extra == 0 && g.pictureKind == 2)
        QueueGiftShow(notice);

    MarqueeGift line;
    line.count = g.count;
    line.serverNumber = g.serverNumber;
    line.pictureKind = g.pictureKind;
    line.roomId = g.roomId;
    PropInfo prop{};
    const bool known = m_room.Catalogue().GetPropInfo(g.propId, prop) != 0;
    // An unknown prop still gets its line, without unit or name and with the default picture.
    if (known) {
        line.unit = prop.UNIT;
        line.propName = prop.Name;
    }
    CString sender, receiver;
    // With a length below 4 the names are looked up among the room's users and the line has no
    // time or message. Otherwise the names come with the record, and each text is cut to 255
    // characters.
    if (g.dataLength < 4) {
        sender = m_room.Users().GetRoomUserName(g.senderId);
        receiver = m_room.Users().GetRoomUserName(g.receiverId);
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
    // Stands in when not even the default picture loads, so the width is still worked out from a
    // non-zero size.
    SIZE pictureSize{100, 100};
    if (picture) {
        // The size is read before the release; the line takes only the path and the width, not the
        // picture object.
        pictureSize = picture->PixelSize();
        picture->Release();
    }
    line.pictureWidth = MarqueePictureWidth(pictureSize.cx, pictureSize.cy);

    bool broadcast = false;
    // Kind 3 is kept out of the chat lines, and further down it gets no marquee text either.
    if (g.pictureKind != 3) {
        if (g.serverNumber != 0) {
            // Only the latest broadcast is remembered, so repeats are caught when they follow
            // directly: numbered records arriving as A, A, B, A are shown three times.
            if (!SameBroadcast(g, m_lastBroadcastGift, true)) {
                m_room.Lines().ShowGiftBroadcast(gift, kept, extra != 0 ? 1 : 0);
                broadcast = true;
                m_lastBroadcastGift = g;
            }
            for (int i = 0; i < g_GlobalData.PartnerSiteCount && i < CMainSettings::kMaxPartnerSites; ++i)
                if (g_GlobalData.PartnerSites[i].id == g.serverNumber) {
                    const PartnerSite& site = g_GlobalData.PartnerSites[i];
                    // The search ends at the array's end when the name has no terminator, which
                    // makes the length the full array.
                    line.serverPrefix = CString(site.name, static_cast<int>(std::find(std::begin(site.name),
                                                                                       std::end(site.name), 0) -
                                                                             site.name));
                }
        } else if (!SameBroadcast(g, m_lastPlainGift, false)) {
            // The record is remembered even when extra keeps it from being shown, so the same
            // record arriving next with a zero extra is not shown either.
            if (extra == 0)
                m_room.Lines().ShowGiftBroadcast(gift, kept, 1);
            m_lastPlainGift = g;
        }
    }
    const MarqueeText text = g.pictureKind == 3 ? MarqueeText{} : ComposeMarqueeText(line);
    int measured = 0;
    if (!text.plain.IsEmpty()) {
        // The text and the time are measured in different fonts, so their widths are taken
        // separately and added.
        CClientDC dc(&m_room);
        CFont* old = dc.SelectObject(&g_SkinManager.NormalFont);
        measured = dc.GetTextExtent(text.plain).cx;
        dc.SelectObject(&g_SkinManager.LinkFont);
        measured += dc.GetTextExtent(line.timeText).cx;
        // The old font goes back before the device context ends, since the selected fonts belong
        // to the skin manager and outlive it.
        dc.SelectObject(old);
    }
    const int width = MarqueeLineWidth(measured, line.count, line.pictureWidth);
    const int kind = g.propId == 2015 ? 1 : g.propId == 2053 ? 2 : 0;
    LONG value = 0;
    std::memcpy(&value, gift + 28, 4);
    marquee->AddWorldItem(ComposeMarqueeLine(line, text, width), MarqueeDuration(value), width, kind,
                            extra == 0 && g.propId == 10071 ? 1 : 0);

    // A further record of a numbered server is broadcast once as well.
    if (!broadcast && extra != 0 && g.awardCount > 0) {
        if (const auto at = FurtherGiftRecordOffset(dataLength, available)) {
            GiftNoticeRecord further;
            std::memcpy(&further, gift + *at, kFixedPart);
            if (further.pictureKind != 3 && further.serverNumber != 0 && !SameBroadcast(further, m_lastBroadcastGift, true)) {
                m_room.Lines().ShowGiftBroadcast(gift + *at, available - *at, 1);
                m_lastBroadcastGift = further;
            }
        }
    }
}

void CRoomShowPlayer::QueueGiftShow(const GiftNotice& notice)
{
    QueueGiftStrip([&](CGiftShowWnd& strip) { strip.PrepareGift(notice); });
}

void CRoomShowPlayer::AddGiftShowLine(const CString& text)
{
    QueueGiftStrip([&](CGiftShowWnd& strip) { strip.ShowMessage(text); });
}

// The window is created before prepare fills it, and a strip whose window fails is dropped without
// being queued. Prepare runs before this method returns, which is why the callers' lambdas may
// capture their arguments by reference.
void CRoomShowPlayer::QueueGiftStrip(const std::function<void(CGiftShowWnd&)>& prepare)
{
    if (!m_room.GetSafeHwnd())
        return;
    auto strip = std::make_unique<CGiftShowWnd>();
    strip->SetPartnerId(m_room.GetPartnerId());
    if (!strip->Create(&m_room, &m_room.m_links.giftShow))
        return;
    prepare(*strip);
    m_queue.Strips().push_back(std::move(strip));
    // A running timer is left alone, so a new strip waits behind the one that is sliding.
    if (!m_room.IsRoomTimerRunning(room_timers::kGiftShow))
        StartGiftShowTimer();
}

void CRoomShowPlayer::StartGiftShowTimer()
{
    // With an empty queue no timer starts, so AnimateGiftShow can call this after removing the
    // last strip.
    if (m_queue.StripCount() && m_queue.StripAt(0))
        m_room.StartRoomTimer(room_timers::kGiftShow, room_timers::kGiftShowMs);
}

void CRoomShowPlayer::AnimateGiftShow()
{
    if (!m_queue.StripCount() || !m_queue.StripAt(0) || !m_queue.StripAt(0)->GetSafeHwnd())
        return;
    // This refers to the strip at the front, which pop_front destroys; the finished branch must
    // return without touching it again.
    CGiftShowWnd& strip = *m_queue.StripAt(0);
    CRect client;
    m_room.GetClientRect(&client);
    m_room.ClientToScreen(&client);
    const int content = strip.GetContentWidth();
    if (StepGiftStrip(m_queue.Motion(), content, client.Width())) {
        m_queue.Strips().pop_front();
        m_room.StopRoomTimer(room_timers::kGiftShow);
        StartGiftShowTimer();
        return;
    }
    // The offset counts leftwards from the room's right edge, in screen coordinates: with that
    // edge at 1000 and an offset of 300, the strip starts at 700. A client area with its top at
    // 200 and a height of 600 puts it at 500.
    strip.SetWindowPos(nullptr, client.right - m_queue.Motion().offset, client.top + client.Height() / 2, content, 50,
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CRoomShowPlayer::ClearGiftShows()
{
    m_room.StopRoomTimer(room_timers::kGiftShow);
    m_queue.ClearStrips();
}

void CRoomShowPlayer::StoreLastGift(const BYTE* data, size_t size)
{
    constexpr size_t kLastGiftCapacity = 4096;
    if (!data)
        return;
    // Of 5000 bytes the first 4096 are kept. A null pointer leaves the earlier gift in place,
    // while a size of zero with a valid pointer empties it.
    m_lastGift.assign(data, data + std::min(size, kLastGiftCapacity));
}
