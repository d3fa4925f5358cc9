/*
 * Picks the chat and gift-bar targets for a selected user, and counts and places the free-gift
 * effects. The three jobs share no state: only the counter keeps any, behind its own lock, while
 * the target choice and the position depend on their arguments alone.
 */
#include "big_screen_chat_routes.h"

#include "user_rights.h"

#include <algorithm>

using R = CUserRights;

ChatTargetChoice ChooseChatTarget(const ChatTargetCandidate& user, LONG viewerId, DWORD viewerAccountRole,
                                  bool toGiftBar, bool hasGiftBar, bool refresh)
{
    ChatTargetChoice choice;
    if (user.id == viewerId || !user.inRoom)
        return choice;
    choice.toolBar = true;
    // A gift target is also a tool-bar target; a refused one still keeps the tool bar and the
    // refresh flag.
    if (toGiftBar && !R::IsGuestId(static_cast<DWORD>(user.id)) && hasGiftBar) {
        const bool seesInvisible = R::IsSysManager(viewerAccountRole) || R::IsVip4(viewerAccountRole) ||
                                   R::IsPatrolManager(viewerAccountRole);
        choice.giftRecipient = !R::IsInvisible(user.role) || seesInvisible;
    }
    choice.refreshList = refresh;
    return choice;
}

void CFreeGiftEffects::Add(int n)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_pending += std::max(n, 0);
}

int CFreeGiftEffects::TakeBatch()
{
    std::lock_guard<std::mutex> hold(m_lock);
    const int batch = std::min(m_pending, kMaxFreeGiftEffects);
    // The whole count is cleared, not just the batch: 15 pending give 11 now and nothing later.
    m_pending = 0;
    return batch;
}

int CFreeGiftEffects::Pending() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_pending;
}

POINT FreeGiftEffectPosition(const RECT& hostVideo, unsigned randomX, unsigned randomY)
{
    // At least 1, since an empty rectangle would otherwise make the modulo below divide by zero.
    const LONG width = std::max<LONG>(hostVideo.right - hostVideo.left, 1);
    const LONG height = std::max<LONG>(hostVideo.bottom - hostVideo.top, 1);
    LONG x = static_cast<LONG>(randomX % static_cast<unsigned>(width));
    LONG y = static_cast<LONG>(randomY % static_cast<unsigned>(height));
    // In a 320 wide video, x 300 moves back to 260; in one narrower than 60, x becomes 0 and the
    // effect overhangs.
    if (x + kFreeGiftEffectSize > width)
        x = std::max<LONG>(width - kFreeGiftEffectSize, 0);
    if (y + kFreeGiftEffectSize > height)
        y = std::max<LONG>(height - kFreeGiftEffectSize, 0);
    return POINT{hostVideo.left + x, hostVideo.top + y};
}
