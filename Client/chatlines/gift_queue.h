// The gift queue of a chat view or a chat bar: gifts wait here and a 50-ms
// timer (the window's timer 2) writes one unit line per tick across them,
// so a flood of gift units scrolls by instead of arriving at once.
#pragma once

#include "gift_line_builder.h"

#include <mutex>
#include <vector>

constexpr int kGiftQueueTimer = 2;
constexpr int kGiftQueuePeriod = 50;

// The window's timer 2.
class IGiftQueueTimer {
public:
    virtual ~IGiftQueueTimer() = default;
    virtual void StartGiftTimer() = 0;
    virtual void KillGiftTimer() = 0;
};

class CGiftQueue {
public:
    explicit CGiftQueue(IGiftQueueTimer& timer) : m_timer(timer) {}

    // Queues the gift, or writes the direct line of the props that skip the
    // queue. base is 0 for gift notices. Nothing without the pane's window.
    void QueueGiftLines(CGiftLineBuilder& lines, IChatPane* pane, const GiftNotice& notice, LONG base);
    // One tick of timer 2: the next entry's unit line (or all its pictures).
    void Tick(CGiftLineBuilder& lines, IChatPane* pane);

    // Empties the queue (a new room).
    void Clear();
    size_t Size() const;
    bool TimerRunning() const { return m_timerRunning; }

private:
    IGiftQueueTimer& m_timer;
    mutable std::mutex m_lock;
    std::vector<GiftQueueEntry> m_entries;
    size_t m_index = 0;
    bool m_timerRunning = false;
};

// The props written at once.
bool IsDirectGiftProp(LONG propId);
// The entry a gift becomes (units to show at most kMaxGiftUnitLines).
GiftQueueEntry MakeGiftQueueEntry(const GiftNotice& notice, LONG base);
