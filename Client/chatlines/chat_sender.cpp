/*
 * Takes a typed line through the speaking checks, the word filter and the length limit, puts the
 * speaker's name in front and hands the packed record to the room connection. A failed check ends
 * in a notice line and leaves the input text alone; a line that left is echoed into the viewer's
 * own pane. Pacing rests on one counter that Tick raises, the room settings are compared with, and
 * a sent line sets back to zero. Profile, context and preferences are held by reference and must
 * outlive the sender. The room window has to be set and the room entered before ordinary lines can
 * go out.
 */
#include "chat_sender.h"

#include "chat_html.h"
#include "chat_ranks.h"
#include "chat_record_routing.h"
#include "outgoing_text.h"
#include "user_rights.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kPrivateLine = 256;
constexpr int kPublicLine = 257;
constexpr int kPublicReply = 269;
constexpr int kPrivateReply = 270;
constexpr int kGiftShow = 271;
constexpr int kPublicKind = -1;
constexpr int kCounterLimit = 10000;
// Matches the 200-ms clock that drives Tick.
constexpr int kTicksPerSecond = 5;

// A whispered-to user who is invisible counts as present only for viewers
// who may see him.
bool MaySeeInvisible(DWORD own, DWORD ownFlags, DWORD role)
{
    using R = CUserRights;
    if (R::IsSysManager(own) && !R::IsSysManager(role))
        return true;
    return (R::IsPatrolManager(own) || R::IsVip4(ownFlags)) && !R::IsSysManager(role) && !R::IsPatrolManager(role);
}

} // namespace

CChatSender::CChatSender(const ChatProfile& profile, const ChatContext& context, ChatLineState& state,
                         const IChatPreferences& preferences, ChatPanes panes)
    : m_profile(profile),
      m_context(context),
      m_preferences(preferences),
      m_panes(panes),
      m_say(profile, context),
      m_notice(profile, context, state),
      m_tempNotice(profile, context, state)
{
}

void CChatSender::ApplyRoomChatSettings(DWORD flags, int intervalSeconds)
{
    // A set bit lifts the restriction, so flags of zero mean both vip only and registered only.
    // The interval counts only when bit 0x01 is set; 3 seconds then become 15 ticks.
    m_vipOnly = (flags & 0x01) == 0;
    m_registeredOnly = (flags & 0x10) == 0;
    m_intervalTicks = (flags & 0x01) ? intervalSeconds * kTicksPerSecond : 0;
}

void CChatSender::Tick()
{
    // The counter stops at the limit, so a long silence cannot overflow it.
    m_counter = std::min(m_counter + 1, kCounterLimit);
}

ChatSendOutcome CChatSender::Finish(ChatSendOutcome outcome) const
{
    // The chat bar has no private pane to open.
    if (m_profile.formatter)
        outcome.showPrivatePane = false;
    return outcome;
}

// Leaves sent and emptyInput false, so the viewer can correct and resend the text. Without a
// private pane no notice is written, but the outcome may still ask for the pane to be opened.
ChatSendOutcome CChatSender::Refuse(const CString& text, int noticeKind, bool showPane)
{
    if (m_panes.privatePane)
        m_notice.AddNoticeLine(*m_panes.privatePane, text, kSoftRed, nullptr, 0, noticeKind, 0, 0);
    ChatSendOutcome outcome;
    outcome.showPrivatePane = showPane;
    return Finish(outcome);
}

bool CChatSender::AddresseePresent(DWORD userId, CString& name) const
{
    ChatUser user;
    if (!m_context.users->GetUser(userId, user))
        return false;
    const IChatViewer& viewer = *m_context.viewer;
    if (CUserRights::IsInvisible(user.role) && !MaySeeInvisible(viewer.RoleWord(), viewer.ExFlags(), user.role))
        return false;
    // The name is written only on success; callers must not read it after false.
    name = user.name;
    return true;
}

ChatSendOutcome CChatSender::SendChat(const CString& typed, int kind, const ChatTarget& target)
{
    if (typed.IsEmpty())
        return {};
    const IChatViewer& viewer = *m_context.viewer;
    const DWORD ownId = viewer.UserId();
    const DWORD role = viewer.RoleWord();

    // Notices leave this branch before the room, registration, vip and pace checks and do not
    // restart the interval. The signature is added after the limit so that it cannot be cut off.
    // The viewer's own id goes along as the target, which is the user Echo looks up.
    if (kind == kChatKindTempNotice) {
        if (!MayPublishNotice(role))
            return {};
        CString text = LimitOutgoingText(typed);
        if (CUserRights::IsInvisible(role))
            text += CString(FormatText(u"    －－(%d)发布", static_cast<int>(ownId)));
        else
            text += CString(FormatText(u"    －－【%s】(%d)发布", viewer.Name().GetString(), static_cast<int>(ownId)));
        return SendChatData(BlankMarkup(text, false), ownId, 0, kChatKindTempNotice);
    }

    // The first check that fails decides the message, so the order from here on is what the viewer
    // sees.
    if (ownId == 0 || !m_inRoom)
        return Refuse(u"对不起，请选择一个房间进入后才能发言！", kPublicKind, true);
    if (m_registeredOnly && CUserRights::IsGuestId(ownId))
        return Refuse(u"对不起本房间被设置为只有注册用户以上才能发言，请登录或注册！", 10, true);
    if (m_vipOnly && !IsSpeakingRank(role))
        return Refuse(u"对不起只有VIP会员和管理员才能发言，立即成为vip！", 505, true);
    const bool paced = !IsIntervalExempt(role);
    // With an interval of 15 ticks and the counter at 4, the wait is (15 - 4) / 5 + 1 = 3 seconds.
    // The counter must pass the interval, not just reach it, so even a zero interval needs one
    // tick after the last line.
    if (paced && m_counter <= m_intervalTicks) {
        const int seconds = (m_intervalTicks - m_counter) / kTicksPerSecond + 1;
        return Refuse(FormatText(u"对不起，您说话节奏太快了~~~~离下次发言还有%d秒", seconds), kPublicKind, true);
    }

    CString text = typed;
    for (const CString& word : m_context.settings->WordFilter()) {
        if (!word.IsEmpty())
            text.Replace(word, u"***");
    }
    if (kind != kColourBarKind)
        text = BlankMarkup(text, false);
    // Limited after the filter, because *** can be longer than the word it replaces.
    text = LimitOutgoingText(text);

    // Stays 0 except for a whisper; a public line to somebody still carries his id as the first
    // target.
    DWORD target2 = 0;
    if (kind == kChatKindSay) {
        kind = target.whisper ? kPrivateLine : kPublicLine;
        target2 = target.whisper ? target.id : 0;
    }

    // The prefix comes after the limit and so is not counted there; SendChatRecord checks the
    // finished record's size.
    CString line = viewer.Name();
    if (target.name.IsEmpty()) {
        line += u" 说： ";
    } else {
        line += u" 对： " + target.name;
        CString present;
        if (kind == kPrivateLine) {
            if (!AddresseePresent(target2, present))
                return Refuse(u"对不起，您私聊的对象已经不在本房间！", kPublicKind, true);
            line += u" 悄悄地说： ";
        } else {
            // An id of 0 is not looked up. This refusal, unlike the whispered one, does not ask
            // for the private pane.
            if (target.id != 0 && !AddresseePresent(target.id, present))
                return Refuse(u"对不起，您聊天的对象已经不在本房间！", kPublicKind, false);
            line += u" 说： ";
        }
    }
    line += text;

    ChatSendOutcome outcome = SendChatData(line, target.id, target2, kind);
    // Only a line that left starts the interval again.
    if (outcome.sent && paced)
        m_counter = 0;
    return outcome;
}

ChatSendOutcome CChatSender::SendChatData(const CString& text, DWORD target, DWORD target2, int kind)
{
    ChatSendRecord record;
    // The send buffer is larger than the wire limit, so a text of 207 to 462 units is packed whole
    // and refused with a message instead of being cut unseen.
    SetChatText(record, static_cast<WORD>(kind), m_preferences.ChatTextFormat(), text);
    return SendChatRecord(record, target, target2);
}

ChatSendOutcome CChatSender::SendChatRecord(const ChatSendRecord& record, DWORD target, DWORD target2)
{
    if (!m_room)
        return {};
    if (record.length > kChatWireLimit)
        return Refuse(u"对不起，您发送的内容太长，没有发出，请删减后再发送！", kPublicKind, true);
    // The echo comes only after the connection took the record, so a failed line is never shown as
    // said.
    if (!m_room->SendChat(&record, record.length, target, target2))
        return Refuse(u"对不起，您的发言没有发出，请稍后再试！", kPublicKind, true);

    ChatSendOutcome outcome;
    outcome.sent = true;
    outcome.emptyInput = true;
    Echo(record, target, outcome);
    return Finish(outcome);
}

void CChatSender::Echo(const ChatSendRecord& record, DWORD target, ChatSendOutcome& outcome)
{
    const DWORD ownId = m_context.viewer->UserId();
    // Turned into a received record so that the text is read by the same function as incoming
    // lines.
    const QueuedChatRecord echo = MakeQueuedChatRecord(record, static_cast<LONG>(target), static_cast<LONG>(ownId));
    const COLORREF colour = record.format.color;
    const LOGFONTW* font = &record.format.font;
    IChatPane* pane = m_panes.privatePane;

    switch (record.kind) {
    case kPrivateLine:
    case kPrivateReply:
    case kPublicLine:
    case kPublicReply: {
        const bool whisper = record.kind == kPrivateLine || record.kind == kPrivateReply;
        if (pane)
            m_say.AddSayLine(*pane, GetChatText(echo), colour, font, ownId, target,
                             whisper ? kWhisperKind : kPublicKind);
        outcome.showPrivatePane = true;
        break;
    }
    case kColourBarKind:
        m_room->AddRoomChat(echo);
        break;
    case kChatKindTempNotice: {
        ChatUser user;
        // Looks the target up again and echoes the notice only while that user is in the list and
        // holds notice rights.
        if (target != 0 && m_context.users->GetUser(target, user) && MayPublishNotice(user.role)) {
            if (pane)
                m_tempNotice.AddTempNoticeLine(*pane, GetChatText(echo), colour, font, 0, kChatKindTempNotice,
                                               target);
            outcome.showPrivatePane = true;
        }
        break;
    }
    case kGiftShow: {
        BYTE gift[kGiftShowRecordSize] = {};
        std::memcpy(gift, record.payload, sizeof(gift));
        m_room->ShowGift(gift, 0);
        break;
    }
    default:
        break;
    }
}

// Guests are tested first, so a guest id gets 10 whatever its role word says.
int CChatSender::InputLimit() const
{
    const IChatViewer& viewer = *m_context.viewer;
    if (CUserRights::IsGuestId(viewer.UserId()))
        return 10;
    return IsSpeakingRank(viewer.RoleWord()) ? 150 : 20;
}

ChatSendOutcome CChatSender::CheckLength()
{
    if (!m_room)
        return {};
    const IChatViewer& viewer = *m_context.viewer;
    const int limit = InputLimit();
    if (CUserRights::IsGuestId(viewer.UserId()))
        return Refuse(FormatText(u"内容过长，非注册用户只能发送%d个文字，请登录或注册！", limit), 10, true);
    // Guests get a notice line in the pane, lower ranks a system line through the room window, and
    // speaking ranks nothing.
    if (!IsSpeakingRank(viewer.RoleWord()))
        m_room->ShowSystemMessage(FormatText(u"内容过长,非vip用户只能发送%d个文字，立即成为vip！", limit), 505);
    return {};
}
