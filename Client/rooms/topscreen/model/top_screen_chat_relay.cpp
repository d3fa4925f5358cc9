/*
 * Routes received lines, notices and horns to the upper pane, lower pane or horn bar, and sends
 * outgoing data through the lower pane or the connection. Routing depends on kind and, for room
 * chat, on the sender; a missing target is skipped.
 */
#include "top_screen_chat_relay.h"

using T = TopScreenTarget;

void CTopScreenChatRelay::AddRoomChat(const void* record, LONG senderId, int kind)
{
    // Dice lines go to the upper pane even when the viewer sent them; otherwise his own lines and
    // room notices go to the lower.
    const T pane = kind != kChatKindDice && (m_targets.IsViewer(senderId) || kind == kChatKindRoomNotice)
                       ? T::Lower
                       : T::Upper;
    if (m_targets.Has(pane) && m_targets.ShowRoomChat(pane, record))
        m_targets.FlashIfInactive();
}

void CTopScreenChatRelay::AddChatMessage(const ChatMsgRecord* record, int value)
{
    if (!record)
        return;
    switch (record->kind) {
    case 2:
    case 13:
        m_targets.AddGiftLine(*record, value);
        return;
    case 3:
    case 5:
        if (m_targets.Has(T::Horn))
            m_targets.ShowMsgRecord(T::Horn, *record);
        return;
    case 6:
    case 14:
        m_targets.OnSiegeResult(*record, value);
        return;
    default:
        if (m_targets.Has(T::Lower))
            m_targets.ShowMsgRecord(T::Lower, *record);
        // Flashes even when there is no lower pane, unlike room chat, which must have been shown.
        m_targets.FlashIfInactive();
    }
}

void CTopScreenChatRelay::AddChatNotice(const void* notice, int kind)
{
    if (!notice)
        return;
    // Kinds other than 3, 4 and 5 are dropped.
    if (kind == 3 || kind == 5) {
        if (m_targets.Has(T::Horn))
            m_targets.ShowNotice(T::Horn, notice);
    } else if (kind == 4) {
        if (m_targets.Has(T::Lower))
            m_targets.ShowNotice(T::Lower, notice);
        m_targets.FlashIfInactive();
        if (m_targets.Has(T::Upper))
            m_targets.ShowNotice(T::Upper, notice);
    }
}

void CTopScreenChatRelay::AddHornMessage(const void* horn, int hornKind)
{
    if (!horn)
        return;
    // Kind 4 moves to the horn bar once the option is not 0; kind 1 ignores the option.
    const T target = hornKind == 1 || (hornKind == 4 && m_targets.HornOption() == 0) ? T::Lower : T::Horn;
    if (m_targets.Has(target))
        m_targets.ShowHorn(target, horn);
}

int CTopScreenChatRelay::SendRoomData(const BYTE* data, int length, int type)
{
    switch (type) {
    case 0:
    case 1:
    case 4:
        return m_targets.Has(T::Lower) ? m_targets.PaneSendRaw(data, length, type) : 1;
    // A length of 4096 is still sent; 4097 or a negative one returns 0 before the connection is
    // tried.
    case 2: {
        // A refused gift is reported as refused, and not echoed.
        if (length < 0 || length > kMaxGiftSend)
            return 0;
        const int sent = m_targets.ConnectionSend(data, length, type);
        if (sent)
            m_targets.EchoGift(data, length);
        return sent;
    }
    case 3:
    case 5: {
        const int sent = m_targets.ConnectionSend(data, length, type);
        if (sent && m_targets.Has(T::Horn))
            m_targets.EchoHorn(data, type);
        return sent;
    }
    default:
        // The pane's result is ignored, so the caller gets 1 even without a pane.
        if (m_targets.Has(T::Lower))
            m_targets.PaneSendChatText(data, length, type);
        return 1;
    }
}
