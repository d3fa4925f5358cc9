// The chat view's input area: sending, the send modes, the automatic-reply
// commands, the input format, faces, the mic commands and their menus.
#include "chat_view_lines.h"

#include "chat_dispatcher.h"
#include "chat_entry_format.h"
#include "chat_program_context.h"
#include "chat_sender.h"
#include "dialog_auto_answer.h"
#include "gift_queue.h"
#include "global_data.h"
#include "notice_line_builder.h"
#include "ticks.h"
#include "user_rights.h"

#include <algorithm>
#include <cstring>

namespace {

CString InputText(const CChatRichEdit& input)
{
    CString text;
    input.GetWindowText(text);
    return text;
}

} // namespace

// Built afresh from g_GlobalData at each call, so a change of role or flags counts from the next
// command on. A caller that needs one consistent picture takes it once and passes it along, as
// OnSend and ShowMicMenu do.
ChatViewer CChatView::Viewer() const
{
    ChatViewer viewer;
    viewer.userId = static_cast<DWORD>(g_GlobalData.CurrentUser.userId);
    viewer.role = g_GlobalData.OwnRoomUser.roleWord;
    viewer.badge = static_cast<DWORD>(g_GlobalData.OwnRoomUser.eventWordB);
    viewer.seatBits = static_cast<DWORD>(g_GlobalData.CurrentUser.secondFlags);
    return viewer;
}

// Without a room the default MicSeats comes back. Seats are numbered from 1, so the loop fills
// seatUser[1] to seatUser[3] and leaves index 0 at its default.
MicSeats CChatView::Seats() const
{
    MicSeats seats;
    if (!m_pRoom)
        return seats;
    for (int seat = 1; seat <= 3; ++seat)
        seats.seatUser[seat] = m_pRoom->GetMicUserId(seat);
    seats.roomKind = m_pRoom->RoomKind();
    seats.thirdSeatBlocked = m_pRoom->ThirdSeatBlocked();
    return seats;
}

// The toolbar supplies the addressee only while its window exists; before that the target keeps
// its defaults. The sender decides what happens to the text, and its outcome tells AfterSend what
// to do with the input box and the panes.
void CChatView::SendChat(const CString& text, int kind)
{
    ChatTarget target;
    if (m_toolBar.GetSafeHwnd()) {
        m_toolBar.GetTargetName(target.name);
        target.id = m_toolBar.GetTargetId();
        target.whisper = m_toolBar.IsWhisper() != 0;
    }
    const ChatSendOutcome outcome = m_lines->sender.SendChat(text, kind, target);
    AfterSend(outcome.sent, outcome.emptyInput, outcome.showPrivatePane);
}

// The result is 0 on every path, so a caller can't learn from it whether the record was sent.
int CChatView::SendChatRecord(const void* record, int length, DWORD target, DWORD target2)
{
    // The length must be checked while it is still signed: the cast below would turn -1 into a
    // huge size, which std::min would cut to a full record and so read past the caller's data.
    if (!record || length <= 0)
        return 0;
    // Zero-filled first, so a short record leaves zeros in its tail. A longer one is cut to sizeof
    // packed, and the length field is then rewritten to the bytes really copied, whatever the
    // caller's record said.
    ChatSendRecord packed{};
    const size_t size = std::min(static_cast<size_t>(length), sizeof packed);
    std::memcpy(&packed, record, size);
    packed.length = static_cast<WORD>(size);
    // What the user is typing stays in the input box.
    if (m_lines->sender.SendChatRecord(packed, target, target2).showPrivatePane)
        ShowPrivatePane(0);
    return 0;
}

// The sent flag is ignored. Only emptyInput clears the box, so text the sender did not ask to
// clear stays there for the user to edit.
void CChatView::AfterSend(bool, bool emptyInput, bool showPane)
{
    if (emptyInput && m_input.GetSafeHwnd())
        m_input.SetWindowText(u"");
    if (showPane)
        ShowPrivatePane(0);
}

void CChatView::OnSend()
{
    // An invisible viewer is put back into chat mode before m_bNoticeMode is read below, so the
    // text goes out as a say line and not as a notice.
    const ChatViewer viewer = Viewer();
    if (CUserRights::IsInvisible(viewer.role))
        SetChatMode();
    if (!m_input.GetSafeHwnd())
        return;
    // A face code counts as known when GetFacePath gives a path for it; the filter gets this test
    // as a callback.
    const CString text =
        FilterViewerFaces(InputText(m_input), viewer, [](const CString& code) { return !g_GlobalData.GetFacePath(code).IsEmpty(); });
    if (m_bNoticeMode) {
        SendChat(text, kChatKindTempNotice);
    } else {
        SendChat(text, kChatKindSay);
        // Only a say line makes the toolbar remember its target; a notice leaves the remembered
        // ones as they were.
        m_toolBar.RememberTarget();
    }
    m_input.SetFocus();
}

void CChatView::OnInputReturn(NMHDR*, LRESULT* result)
{
    // The mode is settled before OnSend, because OnSend reads m_bNoticeMode to choose the kind of
    // line.
    if (!NoticeModeAfterEnter(m_bNoticeMode != 0, Viewer().role))
        SetChatMode();
    OnSend();
    *result = 0;
}

LRESULT CChatView::OnAltEnter(WPARAM, LPARAM)
{
    // SetNoticeMode checks the rights again and may leave the mode unchanged, in which case OnSend
    // sends in the mode that was already set.
    if (NoticeModeAfterAltEnter(m_bNoticeMode != 0, Viewer().role))
        SetNoticeMode();
    else
        SetChatMode();
    OnSend();
    return 0;
}

void CChatView::SetChatMode()
{
    if (!m_bNoticeMode)
        return;
    // The flag is the real state and the button only shows it, so the mode also changes while the
    // button has no window yet.
    m_bNoticeMode = 0;
    if (m_sendButton.GetSafeHwnd())
        m_sendButton.SetToggle(0);
}

void CChatView::SetNoticeMode()
{
    if (m_bNoticeMode || !HasNoticeModeRights(Viewer().role))
        return;
    m_bNoticeMode = 1;
    if (m_sendButton.GetSafeHwnd())
        m_sendButton.SetToggle(1);
}

// The automatic-reply items, then the usual routing.
BOOL CChatView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A zero lParam and a zero high word mark a menu choice: controls pass their window handle in
    // lParam, and accelerators set the high word to 1. The result is not used, so the base class
    // sees the command even when it was an automatic-reply item.
    if (lParam == 0 && HIWORD(wParam) == 0)
        OnAutoReplyCommand(LOWORD(wParam));
    return CWnd::OnCommand(wParam, lParam);
}

// Returns true when the id belonged to the automatic replies, including a dialog that was
// cancelled. Cancelling leaves the send mode alone; a confirmed dialog or a chosen reply ends
// notice mode.
bool CChatView::OnAutoReplyCommand(UINT id)
{
    const int count = static_cast<int>(g_GlobalData.PresetAutoAnswers.size());
    const AutoReplyChoice choice = AutoReplyCommand(id, count, g_GlobalData.AutoAnswerStatus);
    switch (choice.action) {
    case AutoReplyChoice::None: return false;
    case AutoReplyChoice::OpenDialog:
        if (RunAutoAnswerDialog(this) == IDOK)
            SetChatMode();
        return true;
    case AutoReplyChoice::Off:
        // Status 0 means no automatic reply, and CommandEnabled greys the "off" item by the same
        // value.
        g_GlobalData.AutoAnswerStatus = 0;
        g_GlobalData.AutoAnswerText.Empty();
        return true;
    case AutoReplyChoice::Choose:
        g_GlobalData.AutoAnswerStatus = choice.index;
        SetChatMode();
        ApplyInputFormatIfOpen();
        return true;
    }
    return false;
}

void CChatView::ApplyInputFormat(CChatRichEdit& input)
{
    // The length limit comes from the sender, so the box is set up with the sender's own figure.
    ApplyChatEntryFormat(input, g_GlobalData.GetChatTextFormat(), static_cast<long>(m_lines->sender.InputLimit()));
}

void CChatView::ApplyInputFormatIfOpen()
{
    if (m_input.GetSafeHwnd())
        ApplyInputFormat(m_input);
}

LRESULT CChatView::OnChatFormatChanged(WPARAM, LPARAM)
{
    ApplyInputFormatIfOpen();
    return 0;
}

// The lParam is a pointer to the text and a null one is ignored. Only kind 261 is passed on; with
// a wParam of 256, for example, the text is sent as kind 0.
LRESULT CChatView::OnInsertText(WPARAM kind, LPARAM text)
{
    if (text)
        SendChat(reinterpret_cast<const char16_t*>(text), kind == 261 ? 261 : 0);
    return 0;
}

// Despite its name, faceId is a pointer to the text of the face code. The result is 1 even when
// nothing was appended.
LRESULT CChatView::OnFacePicked(WPARAM, LPARAM faceId)
{
    if (faceId && m_input.GetSafeHwnd())
        m_input.AppendFaceCode(reinterpret_cast<const char16_t*>(faceId));
    return 1;
}

LRESULT CChatView::OnInputLimit(WPARAM, LPARAM)
{
    // The length check reports through the same outcome as a send, so it too can clear the box or
    // bring up the private pane.
    const ChatSendOutcome outcome = m_lines->sender.CheckLength();
    AfterSend(outcome.sent, outcome.emptyInput, outcome.showPrivatePane);
    return 0;
}

void CChatView::SetOwnUser(int on, const CString& nick, LONG userId)
{
    // Leaving resets the nick, the id and the sender's own in-room flag, which has to change
    // together with m_bInRoom. The send mode is not touched here; the next entry resets it.
    if (!on) {
        m_bInRoom = 0;
        m_strOwnNick.Empty();
        m_nOwnUserId = 0;
        m_lines->sender.SetInRoom(false);
        return;
    }
    m_bInRoom = 1;
    // The nick is passed as an argument and not as the format, so a percent sign in it is copied
    // literally.
    m_strOwnNick.Format(u"%s", nick.GetString());
    m_nOwnUserId = userId;
    m_lines->sender.SetInRoom(true);
    ApplyInputFormatIfOpen();
    // Set directly and not through SetChatMode, which returns early when the flag is already 0 and
    // would then leave the button's toggle as it was.
    m_bNoticeMode = 0;
    if (m_sendButton.GetSafeHwnd())
        m_sendButton.SetToggle(0);
}

// ---- mic commands

void CChatView::OnMicButton()
{
    // A pressed button stands for a request under way or a seat held, so a second click asks for
    // nothing until SetMicButtonState or ShowMicMenu releases it.
    if (!m_pRoom || m_micButton.GetToggle())
        return;
    m_micButton.SetToggle(1);
    m_pRoom->SendMicRequest(MicButtonRequest(Viewer(), Seats()));
}

void CChatView::OnTakePublicSeat()
{
    if (!m_pRoom || m_micButton.GetToggle())
        return;
    m_micButton.SetToggle(1);
    ChatMicRequest request{};
    if (PublicSeatRequest(Viewer(), Seats(), request))
        m_pRoom->SendMicRequest(request);
}

// Unlike OnMicButton, this leaves the button released; SetMicButtonState presses it when state 2
// is reported.
void CChatView::OnPrivateMicUp()
{
    if (m_pRoom && !m_micButton.GetToggle())
        m_pRoom->RequestPrivateMic(Viewer().userId, 1, 0);
}

void CChatView::OnPrivateMicConsent()
{
    if (m_pRoom && !m_micButton.GetToggle())
        m_pRoom->RequestPrivateMic(Viewer().userId, 1, 1);
}

// State 3 releases a pressed button and state 2 presses a released one; other states leave it
// alone. Each call clears the menu time, and the result is the toggle after the change.
int CChatView::SetMicButtonState(int state)
{
    const int pending = m_micButton.GetToggle();
    if (state == 3 && pending)
        m_micButton.SetToggle(0);
    else if (state == 2 && !pending)
        m_micButton.SetToggle(1);
    m_dwMicMenuTime = 0;
    return m_micButton.GetToggle();
}

void CChatView::ShowMicMenu()
{
    const ChatViewer viewer = Viewer();
    const bool pending = m_micButton.GetToggle() != 0;
    // Asked with empty seats before the room is checked, so an invisible viewer gets the refusal
    // even when no room is bound. The colour 0x6464FF is a COLORREF with red in the low byte, the
    // same as RGB(0xFF, 0x64, 0x64) in OnHornCommand.
    if (!pending && MicMenuDecision(viewer, MicSeats{}) == MicMenuAction::InvisibleRefused) {
        AddPrivatePaneNotice(u"对不起隐形人不允许排麦！", 0x6464FF, 0, -1);
        return;
    }
    if (!m_pRoom)
        return;
    const MicSeats seats = Seats();
    if (!pending) {
        switch (MicMenuDecision(viewer, seats)) {
        case MicMenuAction::InvisibleRefused: return;
        case MicMenuAction::GuestPrompt: m_pRoom->ShowSystemMessage(u"该功能只对注册用户开放，请登录或注册", 10); return;
        // The viewer holds a seat while the button is released, so the button is brought into line
        // and the next click takes the leaving path.
        case MicMenuAction::AlreadySeated: m_micButton.SetToggle(1); return;
        case MicMenuAction::ShowMenu: break;
        }
        m_dwMicMenuTime = GetTickCount();
        CMenu menu;
        menu.CreatePopupMenu();
        for (const ChatMenuItem& item : MicMenu())
            menu.AppendMenu(MF_STRING, item.id, item.text);
        POINT at;
        ::GetCursorPos(&at);
        // The choice arrives as a WM_COMMAND at this window, and OnInitMenuPopup sets the items'
        // states before the menu shows.
        menu.TrackPopupMenu(TPM_LEFTALIGN, at.x, at.y, this);
        return;
    }
    // A click on a pressed button means leaving. A private mic needs only the request with up 0; a
    // public seat also has its own flag cleared and the automatic mic timer stopped.
    m_micButton.SetToggle(0);
    const MicLeave leave = MicLeaveRequest(viewer, seats);
    if (leave.leavePrivateMic) {
        m_pRoom->RequestPrivateMic(viewer.userId, 0, 0);
        return;
    }
    m_pRoom->ClearOwnMicSeatFlag();
    m_pRoom->SendMicRequest(leave.request);
    m_pRoom->StopAutoMicTimer();
}

void CChatView::ShowSendModeMenu()
{
    CMenu menu;
    menu.CreatePopupMenu();
    for (const ChatMenuItem& item : SendModeMenu(Viewer(), m_bNoticeMode != 0, g_GlobalData.PresetAutoAnswers,
                                                 g_GlobalData.AutoAnswerText, g_GlobalData.AutoAnswerStatus)) {
        // An id of 0 stands for a separator in the item list.
        if (item.id == 0)
            menu.AppendMenu(MF_SEPARATOR);
        else
            menu.AppendMenu(MF_STRING | (item.checked ? MF_CHECKED : 0), item.id, item.text);
    }
    POINT at;
    ::GetCursorPos(&at);
    menu.TrackPopupMenu(TPM_LEFTALIGN, at.x, at.y, this);
}

// Gives 1 for enabled, 0 for greyed and -1 for no rule. Without a room it is -1 for every id, even
// the automatic-reply one.
int CChatView::CommandEnabled(UINT id) const
{
    if (!m_pRoom)
        return -1;
    switch (id) {
    case kCmdPublicSeat: return TakePublicSeatEnabled(Viewer(), Seats()) ? 1 : 0;
    case kCmdPrivateMicVip:
    case kCmdPrivateMicConsent: {
        size_t vip = 0, consent = 0;
        // One call reads both sizes under a single hold of the mic-list lock, though each command
        // uses just one of them.
        m_pRoom->PrivateMicListSizes(vip, consent);
        return id == kCmdPrivateMicVip ? PrivateMicVipEnabled(Viewer(), vip) : PrivateMicConsentEnabled(Viewer(), consent);
    }
    case kCmdAutoReplyOff: return g_GlobalData.AutoAnswerStatus != 0 ? 1 : 0;
    }
    return -1;
}

// The update rules of the menu's items, as a frame window runs them.
void CChatView::OnInitMenuPopup(CMenu* menu, UINT, BOOL sysMenu)
{
    if (sysMenu || !menu)
        return;
    for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
        const UINT id = menu->GetMenuItemID(i);
        const int enabled = CommandEnabled(id);
        // An item without a rule keeps the state it was built with.
        if (enabled >= 0)
            menu->EnableMenuItem(id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    }
}

// Each refusal is silent and returns 0: text that can't be parsed, the entry for everyone ("所有人"),
// or a user no longer in the room.
LRESULT CChatView::OnPickUser(WPARAM, LPARAM text)
{
    CString name;
    DWORD userId = 0;
    if (!text || !m_pRoom || !ParseUserReference(reinterpret_cast<const char16_t*>(text), name, userId) ||
        name == u"所有人")
        return 0;
    RoomUserRecord user{};
    if (!m_pRoom->GetUser(userId, user))
        return 0;
    const DWORD viewerRole = Viewer().role;
    // An invisible user's menu opens only for system and patrol managers, so others don't learn
    // that the user is present.
    if (CUserRights::IsInvisible(user.roleWord) && !CUserRights::IsSysManager(viewerRole) &&
        !CUserRights::IsPatrolManager(viewerRole))
        return 0;
    m_pRoom->OpenUserMenu(user);
    return 0;
}

void CChatView::OnHornCommand()
{
    if (!m_bInRoom) {
        AddPrivatePaneNotice(u"对不起，只有进入房间后才能发送喇叭！", RGB(0xFF, 0x64, 0x64), 0, -1);
        return;
    }
    using R = CUserRights;
    const DWORD role = Viewer().role;
    bool may = false;
    // One matching rule is enough, and once may is true the remaining rules are not called. A
    // further role allowed to send horns is added to this list.
    for (auto rule : {R::IsVip6, R::IsVip7, R::IsGeneralWife, R::IsGrandGeneral, R::IsSysManagerVip7, R::IsSysManagerVip6,
                      R::IsVip5, R::IsVip4, R::IsSysManager, R::IsPatrolManager, R::IsRoomManager, R::IsDeputyRoomOwner,
                      R::IsAreaManager, R::IsRoomOwner})
        may = may || rule(role);
    if (may && m_pRoom) {
        m_pRoom->ShowHornDialog(CString());
        return;
    }
    AddPrivatePaneNotice(u"对不起，暂时只有管理员和至尊以上用户才能发送，立即成为高级vip可发送房间临时公告！",
                         RGB(0xFF, 0x64, 0x64), 0, 505);
}
