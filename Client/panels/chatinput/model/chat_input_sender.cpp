/*
 * Decides whether typed text may go out, turns it into a chat line and passes it to the room as a
 * record. OnSend picks chat or notice by the current mode and calls SendChat, which applies the
 * room's speaking rules, cleans the text and adds the names; notices branch off to SendNotice.
 * Both end in SendText, the one place where a record leaves. Tick drives the speaking interval,
 * and an empty outcome means that nothing was sent.
 */
#include "chat_input_sender.h"

#include "chat_html.h"
#include "chat_input_ranks.h"
#include "chat_ranks.h"
#include "face_code_filter.h"
#include "format_text.h"
#include "outgoing_text.h"
#include "user_rights.h"

#include <algorithm>

namespace {

using R = CUserRights;

constexpr unsigned kTickLimit = 10000;
// Tick has to be called at this rate, or the interval and the seconds shown to the user drift from
// real time.
constexpr unsigned kTicksPerSecond = 5;
constexpr int kSystemKind = -1;
constexpr int kLoginKind = 10;
constexpr int kVipKind = 505;
constexpr int kLocalLineKind = 12;
constexpr DWORD kInvisibleMaySpeak = 0x20;

} // namespace

CChatInputSender::CChatInputSender(ChatInputStyle style, const CCatalogueFiles& catalogue)
    : m_style(style), m_catalogue(catalogue)
{
}

void CChatInputSender::ApplyRoomChatSettings(DWORD flags, int intervalSeconds)
{
    // The bits grant rather than forbid: a clear 0x01 limits speaking to VIPs and leaves the old
    // interval alone, a clear 0x10 shuts out guests. An interval of 5 seconds becomes 25 ticks, a
    // negative one 0.
    if ((flags & 0x01) == 0) {
        SetVipOnly(1);
    } else {
        SetVipOnly(0);
        SetSpeakInterval(static_cast<unsigned>(std::max(intervalSeconds, 0)) * kTicksPerSecond);
    }
    SetRegisteredOnly((flags & 0x10) == 0 ? 1 : 0);
}

void CChatInputSender::Tick()
{
    // The cap keeps the counter from wrapping round to a small value when the user is silent for
    // long.
    m_ticks = std::min(m_ticks + 1, kTickLimit);
}

bool CChatInputSender::IsGuest() const
{
    return R::IsGuestId(m_viewer.userId) != 0;
}

bool CChatInputSender::IsInvisible() const
{
    // The hall role is read here, while the rank checks below read the room role.
    return R::IsInvisible(m_viewer.hallRole) != 0;
}

bool CChatInputSender::SetChatMode()
{
    if (m_mode != ChatInputMode::Notice)
        return false;
    m_mode = ChatInputMode::Chat;
    return true;
}

bool CChatInputSender::SetNoticeMode()
{
    if (m_mode != ChatInputMode::Chat || !MayPublishNotice(m_viewer.roomRole))
        return false;
    m_mode = ChatInputMode::Notice;
    return true;
}

void CChatInputSender::OnAltEnter()
{
    // An invisible user can only fall back to chat. For others this is a toggle, though
    // SetNoticeMode leaves the mode as it is without the notice right.
    if (IsInvisible() || m_mode == ChatInputMode::Notice)
        SetChatMode();
    else
        SetNoticeMode();
}

void CChatInputSender::OnEnter()
{
    if (IsInvisible())
        SetChatMode();
}

ChatInputOutcome CChatInputSender::OnSend(const CString& entryText, const ChatTarget& target)
{
    // The mode is reset before it is read, so text from an invisible user does not go out as a
    // notice.
    if (IsInvisible())
        SetChatMode();
    const CString text = FilterFaceCodesForRank(entryText, m_viewer.roomRole, m_viewer.badge, m_catalogue);
    if (m_mode == ChatInputMode::Notice)
        return SendChat(text, kChatInputTempNotice, target);
    return SendChat(text, kChatInputKindAuto, target);
}

void CChatInputSender::Refuse(const CString& text, int kind) const
{
    if (m_room)
        m_room->ShowSystemMessage(text, kind);
}

void CChatInputSender::RefuseLocally(const CString& text) const
{
    // Uses m_room unchecked: callers must have tested it, as both refusals in SendChat do.
    m_room->AddChatMessage(MakeChatMsgRecord(kLocalLineKind, 0, text));
}

CString CChatInputSender::Blank(const CString& text) const
{
    return BlankMarkup(text, m_style == ChatInputStyle::Standard);
}

ChatInputOutcome CChatInputSender::SendNotice(const CString& text)
{
    if (!MayPublishNotice(m_viewer.roomRole))
        return {};
    // The text is limited before the signature is added, so a long notice cannot push the
    // signature out. Blanking comes last and so covers the nick too.
    CString notice = LimitOutgoingText(text);
    const int id = static_cast<int>(m_viewer.userId);
    if (R::IsInvisible(m_viewer.roomRole))
        notice += CString(FormatText(u"    －－(%d)发布", id));
    else
        notice += CString(FormatText(u"    －－【%s】(%d)发布", m_viewer.nick.GetString(), id));
    return SendText(Blank(notice), m_viewer.userId, 0, kChatInputTempNotice);
}

ChatInputOutcome CChatInputSender::SendChat(const CString& typed, int kind, const ChatTarget& target)
{
    // This refusal and the next come before the empty test, so they answer even an empty entry.
    if (m_room && m_partnerRv && IsGuest()) {
        RefuseLocally(u"注册用户才能发言");
        return {};
    }
    if (m_style == ChatInputStyle::New && m_room && (m_room->RoomSettingsFlags() & kInvisibleMaySpeak) == 0 &&
        IsInvisible()) {
        RefuseLocally(u"该房间不允许神秘人发言");
        return {};
    }
    if (typed.IsEmpty())
        return {};
    // Notices leave here, so the registered-only, VIP and interval rules and the word filter do
    // not touch them, and they do not restart the interval.
    if (kind == kChatInputTempNotice)
        return SendNotice(typed);

    const DWORD role = m_viewer.roomRole;
    if (m_registeredOnly && IsGuest()) {
        Refuse(u"对不起本房间被设置为只有注册用户以上才能发言，请登录或注册！", kLoginKind);
        return {};
    }
    if (m_vipOnly == 1 && !IsSpeakingRank(role)) {
        Refuse(u"对不起只有VIP会员和管理员才能发言，立即成为vip！", kVipKind);
        return {};
    }
    const bool paced = !IsIntervalExempt(role);
    // The count must exceed the interval. With 25 ticks set and 10 passed, 15 / 5 + 1 shows 4
    // seconds; at 25 it still shows 1, and the 26th tick lets the line through.
    if (paced && m_ticks <= m_interval) {
        const unsigned seconds = (m_interval - m_ticks) / kTicksPerSecond + 1;
        Refuse(FormatText(u"对不起，您说话节奏太快了~~~~离下次发言还有%d秒", static_cast<int>(seconds)), kSystemKind);
        return {};
    }

    CString text = typed;
    // Words are replaced before the limit is applied, since the three stars can make the text
    // longer than it was.
    for (const CString& word : m_catalogue.WordFilter) {
        if (!word.IsEmpty())
            text.Replace(word, u"***");
    }
    // A colour bar keeps its markup, which blanking would destroy.
    if (kind != kChatInputColourBar)
        text = Blank(text);
    text = LimitOutgoingText(text);

    // target2 stays 0 for a public line; for a whisper chosen by the box it holds the same id as
    // the target.
    DWORD target2 = 0;
    if (kind == kChatInputKindAuto) {
        kind = target.whisper ? kChatInputWhisper : kChatInputPublic;
        target2 = target.whisper ? target.id : 0;
    }

    CString line = m_viewer.nick;
    if (target.name.IsEmpty()) {
        line += u" 说： ";
    } else {
        line += u" 对： " + target.name;
        DWORD targetRole = 0;
        if (kind == kChatInputWhisper) {
            // An absent target and a hidden one get the same words, so the answer does not give
            // away an invisible user.
            if (!m_room || !m_room->GetUserRole(target2, targetRole) || !IsTargetVisibleTo(targetRole, role)) {
                Refuse(u"对不起，您私聊的对象已经不在本房间！", kSystemKind);
                return {};
            }
            // A name with id 0 stands for no single user, so the branch below skips the presence
            // check.
            line += u" 悄悄地说： ";
        } else if (target.id == 0) {
            line += u" 说： ";
        } else {
            if (!m_room || !m_room->GetUserRole(target.id, targetRole)) {
                Refuse(u"对不起，您聊天的对象已经不在本房间！", kSystemKind);
                return {};
            }
            if (!IsTargetVisibleTo(targetRole, role)) {
                Refuse(u"对不起，您私聊的对象已经不在本房间！", kSystemKind);
                return {};
            }
            line += u" 说： ";
        }
    }
    line += text;

    const ChatInputOutcome outcome = SendText(line, target.id, target2, kind);
    // Only a line that left starts the interval again.
    if (outcome.sent && paced)
        m_ticks = 0;
    return outcome;
}

ChatInputOutcome CChatInputSender::SendText(const CString& text, DWORD target, DWORD target2, int kind)
{
    if (!m_room)
        return {};
    ChatSendRecord record{};
    // The record starts zeroed, so its length is valid only after this call has filled it.
    SetChatText(record, static_cast<WORD>(kind), m_format, text);
    if (!m_room->SendChatRecord(record, record.length, target, target2))
        return {};
    return {true, true};
}

int CChatInputSender::InputLimit() const
{
    // The guest test comes first, so a guest gets 10 whatever the room role says.
    if (IsGuest())
        return 10;
    return IsSpeakingRank(m_viewer.roomRole) ? 150 : 20;
}

void CChatInputSender::OnLengthLimitReached(int limit)
{
    // Speaking ranks reach their limit of 150 without a message.
    if (IsGuest())
        Refuse(FormatText(u"内容过长，非注册用户只能发送%d个文字，请登录或注册！", limit), kSystemKind);
    else if (!IsSpeakingRank(m_viewer.roomRole))
        Refuse(FormatText(u"内容过长,非vip用户只能发送%d个文字，立即成为vip！", limit), kVipKind);
}

bool CChatInputSender::MayOpenNoticeDialog()
{
    // SendNotice tests the same right again when the notice is sent, but refuses silently; the
    // explanation is given only here.
    if (MayPublishNotice(m_viewer.roomRole))
        return true;
    Refuse(u"对不起，暂时只有管理员和至尊以上用户才能发送，立即成为高级vip可发送房间临时公告！", kSystemKind);
    return false;
}
