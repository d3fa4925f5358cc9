/*
 * Routes each queued chat record by its kind to a handler that filters it, checks its sender and
 * writes a line or tells the room window. OnChatMessage splits arrivals and departures from
 * records, OnChatRecord picks the handler, and Finish adjusts what the handler asks for. An empty
 * result asks the caller for nothing, and a result of 1 can come back even when no line was
 * written. The handlers share the panes, the room window pointers and the blocked list; panes and
 * room windows may be null and are tested before use.
 */
#include "chat_dispatcher.h"

#include "chat_auto_reply.h"
#include "chat_ranks.h"
#include "chat_record_routing.h"
#include "user_rights.h"

#include <algorithm>
#include <cstring>

namespace {

enum ChatKind : int {
    kPrivateLine = 256,
    kPublicLine = 257,
    kColourBar = 261,
    kManagerChange = 265,
    kTempNotice = 266,
    kMicCommand = 268,
    kPublicReply = 269,
    kPrivateReply = 270,
    kGiftShow = 271,
    kPrivatePaneLine = 272,
    kCardGame = 273,
};

constexpr int kPublicKind = -1;
constexpr int kMicNoticeKind = 503;
constexpr int kCardGameNoticeKind = 508;

// The room-manager change: the owner's id and 0 (added) or else (removed).
struct ManagerChangeBody {
    LONG ownerId;
    LONG flag;
};

bool GetManagerChangeBody(const QueuedChatRecord& record, ManagerChangeBody& body)
{
    // A payload shorter than the body is refused before the copy, and body is then left unset.
    if (ChatPayloadSize(record) < sizeof(body))
        return false;
    std::memcpy(&body, record.payload, sizeof(body));
    return true;
}

} // namespace

// The profile, context, preferences and sender are kept by reference and must outlive the
// dispatcher; the panes are copied. Both notice builders get the same state, the say builder none.
CChatDispatcher::CChatDispatcher(const ChatProfile& profile, const ChatContext& context, ChatLineState& state,
                                 const IChatPreferences& preferences, ChatPanes panes, CChatSender& sender)
    : m_profile(profile),
      m_context(context),
      m_preferences(preferences),
      m_panes(panes),
      m_sender(sender),
      m_say(profile, context),
      m_notice(profile, context, state),
      m_tempNotice(profile, context, state)
{
}

void CChatDispatcher::SetRoomWindow(IChatRoomWindow* room)
{
    m_room = room;
    m_noticeRoom = room;
}

void CChatDispatcher::UnblockAutoReply(DWORD userId)
{
    auto it = std::find(m_blocked.begin(), m_blocked.end(), userId);
    // Erasing end() is undefined, so an id that was not blocked must stop here.
    if (it != m_blocked.end())
        m_blocked.erase(it);
}

bool CChatDispatcher::IsBlocked(DWORD userId) const
{
    return std::find(m_blocked.begin(), m_blocked.end(), userId) != m_blocked.end();
}

// With a formatter in the profile no record may ask for the private pane. The handlers can set the
// flag freely because each of their results passes through here.
ChatDispatchResult CChatDispatcher::Finish(ChatDispatchResult result) const
{
    if (m_profile.formatter)
        result.showPrivatePane = false;
    return result;
}

ChatDispatchResult CChatDispatcher::OnChatMessage(unsigned wParam, const void* lParam)
{
    if (!lParam)
        return {};
    // The low word selects the type behind lParam, so it must be settled before the cast.
    // 0x00010001 is an arrival whose high word, 1, is passed on as fromUserList.
    const unsigned what = wParam & 0xFFFF;
    if (what == kChatRecordMessage)
        return OnChatRecord(*static_cast<const QueuedChatRecord*>(lParam));
    if (what != kUserEnteredMessage && what != kUserLeftMessage)
        return {};
    const auto& user = *static_cast<const RoomUserRecord*>(lParam);
    if (m_arrivals && m_panes.publicPane) {
        if (what == kUserEnteredMessage)
            m_arrivals->AddEnterLeaveLine(*m_panes.publicPane, user, 0, static_cast<int>(wParam >> 16));
        else
            m_arrivals->AddEnterLeaveLine(*m_panes.publicPane, user, 1, 0);
    }
    return {1, false};
}

ChatDispatchResult CChatDispatcher::OnChatRecord(const QueuedChatRecord& record)
{
    switch (record.kind) {
    case kPrivateLine:
    case kPublicLine:
    case kColourBar:
    case kPublicReply:
    case kPrivateReply:
    case kPrivatePaneLine:
        return Finish(SayLine(record));
    case kManagerChange:
        return Finish(ManagerChange(record));
    case kTempNotice:
        return Finish(TempNotice(record));
    case kMicCommand:
        return Finish(MicCommand(record));
    case kCardGame:
        return Finish(CardGameCommand(record));
    case kGiftShow:
        return Finish(GiftShow(record));
    default:
        return {};
    }
}

// Says, colour bars and automatic replies share this path. A kind the viewer has switched off
// gives an empty result, so it does not flash the window either. Only a private line or a public
// line to the viewer can trigger an answer, and only once it has been written.
ChatDispatchResult CChatDispatcher::SayLine(const QueuedChatRecord& record)
{
    const CString text = GetChatText(record);
    const COLORREF colour = record.format.color;
    const LOGFONTW* font = &record.format.font;
    const DWORD sender = static_cast<DWORD>(record.senderId);
    const DWORD target = static_cast<DWORD>(record.targetId);
    const bool toViewer = target == m_context.viewer->UserId();
    IChatPane* privatePane = m_panes.privatePane;
    IChatPane* publicPane = m_panes.publicPane;
    const bool privateShown = m_preferences.PrivateChatShown() != 0;
    const bool publicShown = m_preferences.PublicChatShown() != 0;

    ChatDispatchResult result{1, false};
    switch (record.kind) {
    case kPrivateLine: {
        if (!privateShown)
            return {};
        // wrote stays false without a pane, and then no reply goes out, but the private pane is
        // still asked for.
        const bool wrote = privatePane && m_say.AddSayLine(*privatePane, text, colour, font, sender, target, kWhisperKind);
        result.showPrivatePane = true;
        if (wrote)
            SendAutoReply(sender, result);
        return result;
    }
    case kPublicLine: {
        if (!publicShown)
            return {};
        // A public line meant for someone else goes to the public pane and is never answered. One
        // for the viewer moves to the private pane and may be answered, though it is written with
        // the public kind.
        if (!toViewer) {
            if (publicPane)
                m_say.AddSayLine(*publicPane, text, colour, font, sender, target, kPublicKind);
            return result;
        }
        result.showPrivatePane = true;
        if (privatePane && m_say.AddSayLine(*privatePane, text, colour, font, sender, target, kPublicKind))
            SendAutoReply(sender, result);
        return result;
    }
    case kColourBar:
        if (!publicShown || m_preferences.ColourBarsHidden() != 0)
            return {};
        if (publicPane)
            m_say.AddSayLine(*publicPane, text, colour, font, sender, target, kColourBarKind);
        return result;
    case kPublicReply: {
        if (!publicShown)
            return {};
        // A blocked sender's reply writes nothing, yet the result stays 1.
        if (IsBlocked(sender))
            return result;
        IChatPane* pane = toViewer ? privatePane : publicPane;
        result.showPrivatePane = toViewer;
        if (pane)
            m_say.AddAutoReplyLine(*pane, text, colour, font, sender, target, kPublicKind);
        return result;
    }
    // No automatic reply answers another one. SendAutoReply sends this very kind, so answering it
    // here could set two clients replying to each other without end.
    case kPrivateReply:
        if (!privateShown)
            return {};
        if (IsBlocked(sender))
            return result;
        if (privatePane)
            m_say.AddAutoReplyLine(*privatePane, text, colour, font, sender, target, kWhisperKind);
        result.showPrivatePane = true;
        return result;
    // OnChatRecord lets no other kind through to this branch. The viewer's two show settings do
    // not filter it.
    default: // 272
        if (privatePane)
            m_say.AddSayLine(*privatePane, text, colour, font, sender, target, kPublicKind);
        result.showPrivatePane = true;
        return result;
    }
}

void CChatDispatcher::SendAutoReply(DWORD senderId, ChatDispatchResult& result)
{
    CString answer;
    if (!ChooseAutoReply(m_preferences, answer))
        return;
    ChatUser sender;
    // Without a room window, or when the sender is not in the user table and so has no name to put
    // in, no reply is sent.
    if (!m_room || !m_context.users->GetUser(senderId, sender))
        return;
    const CString message = AutoReplyMessage(m_context.viewer->Name(), sender.name, answer);
    const ChatSendOutcome sent = m_sender.SendChatData(message, senderId, senderId, kPrivateReply);
    // Adds the sending step's request to the one already made and never takes that back.
    result.showPrivatePane = result.showPrivatePane || sent.showPrivatePane;
}

ChatDispatchResult CChatDispatcher::ManagerChange(const QueuedChatRecord& record)
{
    ManagerChangeBody body;
    if (!GetManagerChangeBody(record, body))
        return {};
    const DWORD ownerId = static_cast<DWORD>(body.ownerId);
    ChatUser owner;
    // Looked up before the sender check, which needs the owner's role. A record from sender 0 is
    // accepted even when the owner is unknown.
    const bool ownerKnown = m_context.users->GetUser(ownerId, owner);
    // The room server tells it, or the room owner himself.
    if (record.senderId != 0 &&
        (static_cast<DWORD>(record.senderId) != ownerId || !ownerKnown || !CUserRights::IsRoomOwner(owner.role)))
        return {};

    ChatDispatchResult result{1, true};
    if (!m_room)
        return result;
    const bool added = body.flag == 0;
    CString text;
    // An invisible or unknown owner is not named in the message.
    if (ownerKnown && !CUserRights::IsInvisible(owner.role)) {
        const CString label = NoticeUserLabel(owner.name, ownerId);
        text = FormatText(added ? u"您被房主%s添加了房间管理员权限" : u"您被房主%s取消了房间管理员权限",
                          label.GetString());
    } else {
        text = added ? u"您被房主添加了房间管理员权限" : u"您被房主取消了房间管理员权限";
    }
    // The change concerns the viewer himself: 1 for added, 2 for removed.
    m_room->SetUserManagerFlag(m_context.viewer->UserId(), added ? 1 : 2);
    m_room->ShowSystemMessage(text, kPublicKind);
    return result;
}

ChatDispatchResult CChatDispatcher::TempNotice(const QueuedChatRecord& record)
{
    // A notice names its author at 4; only the author may send it.
    const DWORD author = static_cast<DWORD>(record.targetId);
    if (record.targetId != record.senderId)
        return {};
    ChatDispatchResult result{1, false};
    ChatUser user;
    // Unlike a mismatched sender above, these failures still return 1, only without the private
    // pane.
    if (author == 0 || !m_noticeRoom || !m_context.users->GetUser(author, user) || !MayPublishNotice(user.role))
        return result;
    if (m_panes.privatePane)
        m_tempNotice.AddTempNoticeLine(*m_panes.privatePane, GetChatText(record), record.format.color,
                                       &record.format.font, 0, kTempNotice, author);
    result.showPrivatePane = true;
    return result;
}

// Operation 0 asks for a mic connection, 1 answers that, 2 ends it, 3 invites to watch and 4
// answers the invitation. The body must name the record's own sender, or the command is ignored.
ChatDispatchResult CChatDispatcher::MicCommand(const QueuedChatRecord& record)
{
    UserCommandBody body;
    if (!GetUserCommandBody(record, body) || body.userId != record.senderId)
        return {};
    ChatDispatchResult result{1, true};
    const DWORD userId = static_cast<DWORD>(body.userId);
    ChatUser user;
    if (!m_room || userId == 0 || !m_context.users->GetUser(userId, user))
        return result;
    const CString who = NoticeUserLabel(user.name, userId);
    IChatPane* pane = m_panes.privatePane;

    switch (body.operation) {
    case 0:
        // Shown only while OwnState has the seat bit. Operation 3 uses the same notice kind; the
        // last argument, 0 here and 1 there, tells the two apart.
        if ((m_preferences.OwnState() & kOwnPrivateMicSeat) && pane)
            m_notice.AddNoticeLine(*pane, who + u"申请与您私麦连接，同意或拒绝", kNoticeRed, nullptr, 0,
                                   kMicNoticeKind, userId, 0);
        break;
    case 1:
        // Values other than 0 and 1 do nothing here, while in operation 4 any value but 1 counts
        // as a refusal.
        if (body.value == 1) {
            m_room->MicStateChanged(0, userId);
            m_room->ShowSystemMessage(who + u"同意与您连接私麦", kPublicKind);
        } else if (body.value == 0) {
            m_room->MicStateChanged(3, userId);
            m_room->ShowSystemMessage(who + u"拒绝了您的私麦申请", kPublicKind);
        }
        break;
    case 2:
        m_room->MicStateChanged(3, userId);
        m_room->ShowSystemMessage(who + u"停止了与您的私麦连接", kPublicKind);
        break;
    case 3:
        if (pane)
            m_notice.AddNoticeLine(*pane, who + u"邀请您观看私麦，同意或拒绝", kNoticeRed, nullptr, 0,
                                   kMicNoticeKind, userId, 1);
        break;
    case 4:
        if (body.value == 1) {
            m_room->ShowSystemMessage(who + u"同意观看您的私麦", kPublicKind);
            // A repeated consent must not enter the same watcher twice.
            if (!m_room->HasWatcher(userId))
                m_room->AddWatcher(userId);
        } else {
            m_room->ShowSystemMessage(who + u"拒绝观看您的私麦", kPublicKind);
        }
        break;
    default:
        break;
    }
    return result;
}

// Checks the sender as MicCommand does. Consent is 0 here, where the mic commands use 1.
ChatDispatchResult CChatDispatcher::CardGameCommand(const QueuedChatRecord& record)
{
    UserCommandBody body;
    if (!GetUserCommandBody(record, body) || body.userId != record.senderId)
        return {};
    const DWORD userId = static_cast<DWORD>(body.userId);
    ChatUser user;
    if (!m_room || userId == 0 || !m_context.users->GetUser(userId, user))
        return {};
    const CString who = NoticeUserLabel(user.name, userId);
    if (body.operation == 0) {
        if (m_panes.privatePane)
            m_notice.AddNoticeLine(*m_panes.privatePane, who + u"邀请与您一起斗地主，同意或拒绝", kNoticeRed,
                                   nullptr, 0, kCardGameNoticeKind, userId, 0);
    } else if (body.operation == 1) {
        // 1 refuses, 0 accepts.
        if (body.value == 1)
            m_room->ShowSystemMessage(who + u"拒绝您一起斗地主的邀请", kPublicKind);
        else if (body.value == 0)
            m_room->ShowSystemMessage(who + u"同意您一起斗地主的邀请", kPublicKind);
    }
    // Card-game records never flash the room window.
    return {};
}

ChatDispatchResult CChatDispatcher::GiftShow(const QueuedChatRecord& record)
{
    if (m_room) {
        BYTE gift[kGiftShowRecordSize] = {};
        std::memcpy(gift, record.payload, sizeof(gift));
        m_room->ShowGift(gift, 0);
    }
    // Returned with or without a room window; a gift never asks for the private pane.
    return {1, false};
}
