/*
 * Sends go to the lower bar alone; both bars are held by reference and must outlive this owner.
 */
#include "chat_bar_input_owner.h"

#include "room_chat_bar.h"

bool CChatBarInputOwner::SendChatRecord(const void* record, int length, DWORD target, DWORD target2)
{
    return m_lower.SendChatRecord(record, length, target, target2);
}

void CChatBarInputOwner::ToggleAutoScroll()
{
    m_upper.ToggleAutoScroll();
    m_lower.ToggleAutoScroll();
}
