/*
 * Spreads gifts over timer ticks. QueueGiftLines writes direct props at once and turns other gifts
 * into entries, starting the timer if it is idle. Tick then takes the entries in turn, one unit
 * line or one batch of pictures each, and stops the timer once none are left. The lock guards the
 * entries and the index.
 */
#include "gift_queue.h"

#include <algorithm>
#include <cstdint>

namespace {

CString Cut(const CString& name)
{
    return name.GetLength() > 63 ? name.Left(63) : name;
}

} // namespace

bool IsDirectGiftProp(LONG propId)
{
    return propId == 2067 || propId == 2082 || propId == 2099 || propId == 5046;
}

GiftQueueEntry MakeGiftQueueEntry(const GiftNotice& notice, LONG base)
{
    const GiftNoticeRecord& r = notice.record;
    GiftQueueEntry entry;
    entry.senderId = r.senderId;
    entry.receiverId = r.receiverId;
    entry.propId = r.propId;
    entry.senderName = Cut(notice.sender);
    entry.receiverName = Cut(notice.receiver);
    entry.senderHidden = r.senderHidden != 0;
    entry.receiverHidden = r.receiverHidden != 0;
    entry.picturesPerUnit = r.pictureKind == 1 || r.pictureKind == 2;
    entry.totalCount = r.count;

    // Counts are the peer's: unsigned 32-bit arithmetic, no overflow.
    const uint32_t count = static_cast<uint32_t>(r.count);
    const uint32_t totalBase = static_cast<uint32_t>(r.totalBase);
    // A nonzero base shows only the last units of the gift, ten per second between base and the
    // record's time, and starts the total further on so that it ends at the same figure. With
    // count 50, totalBase 200 and 3 seconds, d is 30 and the total starts at 220, ending at 250.
    if (base == 0) {
        entry.unitsToShow = count;
        entry.runningTotal = totalBase;
    } else {
        const uint32_t d = (static_cast<uint32_t>(r.time) - static_cast<uint32_t>(base)) * 10u;
        // A time before base wraps to a huge d, which normally lands here and shows the full
        // count.
        if (d > count) {
            entry.unitsToShow = count;
            entry.runningTotal = totalBase;
        } else if (d == 0) {
            entry.unitsToShow = 1;
            entry.runningTotal = count + totalBase - 1;
        } else {
            entry.unitsToShow = d;
            entry.runningTotal = count - d + totalBase;
        }
    }
    // A negative count is no units at all.
    if (r.count < 0 && base == 0)
        entry.unitsToShow = 0;
    entry.unitsToShow = std::min<DWORD>(entry.unitsToShow, kMaxGiftUnitLines);
    return entry;
}

void CGiftQueue::QueueGiftLines(CGiftLineBuilder& lines, IChatPane* pane, const GiftNotice& notice, LONG base)
{
    if (!pane)
        return;
    if (IsDirectGiftProp(notice.record.propId)) {
        lines.AddGiftLineEx(*pane, 0, notice, nullptr);
        return;
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_entries.push_back(MakeGiftQueueEntry(notice, base));
    }
    if (!m_timerRunning) {
        m_timer.StartGiftTimer();
        m_timerRunning = true;
    }
}

void CGiftQueue::Tick(CGiftLineBuilder& lines, IChatPane* pane)
{
    // The lock stays held while the line is written, so AddGiftLineEx must not call back into this
    // queue: std::mutex is not recursive.
    std::unique_lock<std::mutex> guard(m_lock);
    if (m_index >= m_entries.size())
        m_index = 0;
    if (!m_entries.empty()) {
        const GiftQueueEntry entry = m_entries[m_index];
        // A picture entry spends all its units in one tick; with none it writes nothing but is
        // still removed below.
        const DWORD units = entry.picturesPerUnit ? entry.unitsToShow - entry.unitsShown : 1;
        if (units > 0 && pane) {
            GiftNotice notice;
            notice.record.size = sizeof(GiftNoticeRecord);
            notice.record.senderId = entry.senderId;
            notice.record.receiverId = entry.receiverId;
            notice.record.propId = entry.propId;
            notice.record.directCount = entry.totalCount;
            notice.record.count = static_cast<LONG>(units);
            notice.record.totalBase = static_cast<LONG>(entry.runningTotal);
            lines.AddGiftLineEx(*pane, entry.picturesPerUnit ? 2 : 1, notice, &entry);
        }
        // Erasing leaves m_index alone because the next entry slides into its place. With A of 2
        // units and B of 1, the ticks write A, B, A. Without a pane, entries still advance unseen.
        if (entry.picturesPerUnit || entry.unitsShown + units >= entry.unitsToShow) {
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(m_index));
        } else {
            GiftQueueEntry& stored = m_entries[m_index];
            stored.unitsShown += units;
            stored.runningTotal += units;
            ++m_index;
        }
    }
    const bool empty = m_entries.empty();
    guard.unlock();
    if (empty && m_timerRunning) {
        m_timer.KillGiftTimer();
        m_timerRunning = false;
    }
}

size_t CGiftQueue::Size() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_entries.size();
}

void CGiftQueue::Clear()
{
    // The timer is left running; the next Tick finds the queue empty and stops it.
    std::lock_guard<std::mutex> guard(m_lock);
    m_entries.clear();
    m_index = 0;
}
