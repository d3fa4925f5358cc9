/*
 * Turns a raw gift record into a list of steps for the window to carry out, and builds what a
 * package gift shows. The gift-line object remembers the last plain gift and the last broadcast
 * gift separately, and each incoming record is compared with the one of its own sort to drop
 * repeats.
 */
#include "big_screen_gift_lines.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr WORD kGiftChatKind = 260;
constexpr size_t kGiftRecordAt = 4;

} // namespace

bool IsSameGift(const GiftBroadcastHead& a, const GiftBroadcastHead& b, bool broadcast)
{
    return a.senderId == b.senderId && a.receiverId == b.receiverId && a.propId == b.propId &&
           a.count == b.count && a.roomId == b.roomId && a.time == b.time &&
           (!broadcast || a.serverNumber == b.serverNumber);
}

GiftLineSteps CBigScreenGiftLines::OnGiftLine(const BYTE* data, size_t length, int flag, bool kind11)
{
    GiftLineSteps steps;
    // Covers the kind word and the fixed part of the record, so the reads below stay inside the
    // data.
    if (!data || length < kGiftRecordAt + kGiftNoticeFixedPart)
        return steps;
    WORD kind;
    std::memcpy(&kind, data, sizeof kind);
    if (kind != kGiftChatKind)
        return steps;
    const BYTE* record = data + kGiftRecordAt;
    const size_t size = length - kGiftRecordAt;
    const GiftBroadcastHead gift = ReadGiftBroadcastHead(record, size);
    steps.recordOffset = kGiftRecordAt;
    steps.showGift = flag == 0 && gift.showKind == 2;
    steps.addRecentGift = !kind11;

    if (gift.showKind != 3) {
        // A server number marks a broadcast gift. A new one returns at once, so a record following
        // it is not looked at; a repeated notice goes on to that record.
        if (gift.serverNumber != 0) {
            if (!m_lastBroadcast || !IsSameGift(gift, *m_lastBroadcast, true)) {
                steps.broadcasts.push_back({kGiftRecordAt, flag != 0 ? 1 : 0});
                // Only the latest is kept: a repeat is recognised as long as no other broadcast
                // gift came between.
                m_lastBroadcast = gift;
                return steps;
            }
            if (flag == 0)
                return steps;
        } else if (!m_lastPlain || !IsSameGift(gift, *m_lastPlain, false)) {
            // A plain gift gets a line here only as an echo; a server notice just updates the
            // remembered gift.
            if (flag == 0)
                steps.broadcasts.push_back({kGiftRecordAt, 1});
            m_lastPlain = gift;
        }
    }

    // A notice may carry a broadcast gift behind the first record.
    if (flag == 0 || gift.hasFollowing == 0)
        return steps;
    const auto next = FollowingGiftRecordOffset(record, size);
    if (!next)
        return steps;
    const GiftBroadcastHead following = ReadGiftBroadcastHead(record + *next, size - *next);
    if (following.showKind != 3 && following.serverNumber != 0 &&
        (!m_lastBroadcast || !IsSameGift(following, *m_lastBroadcast, true))) {
        // The offset found is relative to the first record, so 4 is added: 100 there is 104 in the
        // data.
        steps.broadcasts.push_back({kGiftRecordAt + *next, 1});
        m_lastBroadcast = following;
    }
    return steps;
}

void CBigScreenGiftLines::Reset()
{
    m_lastPlain.reset();
    m_lastBroadcast.reset();
}

PackageGiftShow BuildPackageGiftShow(const PackageGiftParties& parties, LONG propId)
{
    PackageGiftShow show;
    // The reply to the viewer's own gift shows his real name and id even when he is hidden.
    const bool hidden = parties.senderHidden && !parties.ownRequest;
    show.bannerSender = hidden ? CString(u"神秘人") : parties.senderName;
    show.bannerSenderId = hidden ? 0 : parties.senderId;
    if (propId != kPackageFreeGiftPropId)
        show.notice = BuildPackageGiftNotice(parties);
    return show;
}
