/*
 * Builds the chat input area of a room: a tool bar, a text entry, a send button and a button for
 * the send-mode menu. The window gathers the text, the target from the tool bar and the viewer's
 * roles from g_GlobalData, and m_sender decides what is sent and in which mode. The sender reaches
 * the room through the Room adapter, so SetOwner must connect the two before anything can go out.
 * Most handlers call RefreshViewer first, then the sender, then bring the send button's toggle and
 * the entry into line with the result. A 200 ms timer drives the sender's tick count. One flag,
 * set at construction, selects the standard or the new look.
 */
#include "input_chat_edit.h"

#include "auto_reply_rules.h"
#include "chat_entry_format.h"
#include "chat_input_messages.h"
#include "chat_input_ranks.h"
#include "chat_input_sender.h"
#include "chat_ranks.h"
#include "cmenu.h"
#include "dc_scopes.h"
#include "dialog_auto_answer.h"
#include "global_data.h"
#include "skin_manager.h"
#include "user_rights.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr UINT kTickTimer = 0, kTickPeriod = 200;
constexpr UINT kStopScrollCommand = 2309, kClearCommand = 2310, kNoticeDialogCommand = 2173, kIgnoredCommand = 2312;
constexpr COLORREF kNewBack = RGB(240, 224, 252), kNewFrame = RGB(216, 199, 233);

// Reads a fixed-size field that may lack a terminator. A 32-character field holding "ab" and a
// null gives 2 characters; a completely filled one gives all 32 without reading past its end.
CString FixedText(const WCHAR* text, size_t size)
{
    return CString(text, static_cast<int>(std::find(text, text + size, u'\0') - text));
}

// WM_CHAT carries no key code is not at issue here: the tests on wParam work for WM_CHAR too,
// since Enter (13) and Escape (27) have the same value as key and as character.
bool IsKeyMessage(UINT message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP;
}

} // namespace

// The room window as the send path asks it.
class CInputChatEdit::Room : public IChatInputRoom {
public:
    // Keeps a bare reference, so the owner must outlive this adapter or be replaced through
    // SetOwner first.
    explicit Room(IChatInputOwner& owner) : m_owner(owner) {}
    void ShowSystemMessage(const CString& text, int kind) override { m_owner.ShowSystemMessage(text, kind); }
    void AddChatMessage(const ChatMsgRecord& record) override { m_owner.AddChatMessage(record); }
    bool GetUserRole(DWORD userId, DWORD& role) const override { return m_owner.GetUserRole(userId, role); }
    DWORD RoomSettingsFlags() const override { return m_owner.RoomSettingsFlags(); }
    bool SendChatRecord(const ChatSendRecord& record, int length, DWORD target, DWORD target2) override
    {
        return m_owner.SendChatRecord(&record, length, target, target2);
    }

private:
    IChatInputOwner& m_owner;
};

BEGIN_MESSAGE_MAP(CInputChatEdit, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_INITMENUPOPUP()
    ON_NOTIFY(NM_RETURN, kEntryId, OnEntryReturn)
    ON_MESSAGE(WM_USER_MENU_CLOSED, OnAltEnter)
    ON_MESSAGE(WM_CHAT_INPUT_TEXT, OnLengthLimit)
    ON_MESSAGE(WM_CHAT_INSERT_TEXT, OnInsertText)
    ON_MESSAGE(WM_CHAT_SEND_NOW, OnSendNow)
    ON_MESSAGE(WM_FACE_PICKED, OnFacePicked)
    ON_COMMAND(kSendId, OnSend)
    ON_COMMAND(kSendModeId, OnSendModeMenu)
    ON_COMMAND(kChatModeItem, OnChatMode)
    ON_COMMAND(kNoticeModeItem, OnNoticeMode)
    ON_COMMAND(kStopScrollCommand, OnStopScroll)
    ON_COMMAND(kClearCommand, OnClearChat)
    ON_COMMAND(kNoticeDialogCommand, OnNoticeDialog)
    ON_COMMAND(kIgnoredCommand, OnNothing)
END_MESSAGE_MAP()

CInputChatEdit::CInputChatEdit() : CInputChatEdit(false) {}

// The flag picks the tool bar class and the sender's style together, so the two match for the life
// of the object.
CInputChatEdit::CInputChatEdit(bool newStyle)
    : m_bNewStyle(newStyle),
      m_pToolBar(newStyle ? std::make_unique<CNewChatToolBar>() : std::make_unique<CChatToolBar>()),
      m_sender(std::make_unique<CChatInputSender>(newStyle ? ChatInputStyle::New : ChatInputStyle::Standard,
                                                  g_GlobalData))
{
}

CNewInputChatEdit::CNewInputChatEdit() : CInputChatEdit(true) {}

CInputChatEdit::~CInputChatEdit()
{
    // The window must go while this class is still whole. Left to the CWnd destructor, WM_DESTROY
    // would no longer reach OnDestroy here.
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CInputChatEdit::Create(LPCWSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // An owner set earlier wins; otherwise the parent is taken if it implements the interface.
    // This comes before CWnd::Create because OnCreate already asks the owner about the room
    // through RefreshViewer.
    if (!m_pOwner && parent)
        if (auto* owner = dynamic_cast<IChatInputOwner*>(parent))
            SetOwner(owner);
    return CWnd::Create(nullptr, name, style, rect, parent, id);
}

void CInputChatEdit::SetOwner(IChatInputOwner* owner)
{
    m_pOwner = owner;
    // The sender gets a raw pointer to this adapter, so it must be told each time the adapter is
    // replaced. A null owner leaves it with a null room.
    m_room = owner ? std::make_unique<Room>(*owner) : nullptr;
    m_sender->SetRoom(m_room.get());
    m_pToolBar->SetRoomWindow(owner);
}

CString CInputChatEdit::SkinFile(const char16_t* name) const
{
    return g_GlobalData.AppPath + u"Skins\\CorvixClient\\Main\\" + name;
}

void CInputChatEdit::LoadButtons()
{
    // Runs at creation and again from ApplySkin, so a change of skin reaches both buttons by the
    // same path.
    const COLORREF back = IsNew() ? kNewBack : g_SkinManager.ButtonBackColor;
    m_send.SetBkColor(back);
    m_send.SetBitmap(g_SkinManager.LoadBitmap(SkinFile(IsNew() ? u"send_btn2.bmp" : u"send_btn.bmp"), kSkinKey),
                     kSkinKey, 7);
    m_sendMode.SetBkColor(back);
    m_sendMode.SetBitmap(
        g_SkinManager.LoadBitmap(SkinFile(IsNew() ? u"send_btn_change2.bmp" : u"send_btn_change.bmp"), kSkinKey),
        kSkinKey, 4);
}

int CInputChatEdit::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    ModifyStyle(0, WS_CLIPCHILDREN);
    // The rectangles given to the children are provisional; OnSize puts them in place.
    if (m_send.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                      CRect(0, 0, 50, 35), this, kSendId)) {
        m_send.m_bExtendedRows = 1;
        m_send.SetToggleMode(1);
        m_send.SetToggle(0);
    }
    m_sendMode.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                      CRect(0, 0, 18, 35), this, kSendModeId);
    LoadButtons();
    m_pToolBar->Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 26), this, kToolBarId);
    if (m_entry.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_CLIPSIBLINGS |
                           WS_CLIPCHILDREN,
                       CRect(0, 30, 300, 80), this, kEntryId)) {
        // A starting value: ApplyTextFormat below passes on the sender's own input limit.
        m_entry.LimitText(150);
        m_entry.SetMaxLines(5);
        m_entry.SetBackgroundColor(FALSE, g_SkinManager.PanelColor);
        ApplyTextFormat(m_entry);
    }
    // The timer's id is 0, so id + 1 is stored and 0 can mean that no timer runs. OnDestroy
    // therefore kills kTickTimer and not the stored value.
    m_nTimer = SetTimer(kTickTimer, kTickPeriod) ? kTickTimer + 1 : 0;
    return 0;
}

void CInputChatEdit::OnDestroy()
{
    if (m_nTimer)
        KillTimer(kTickTimer);
    m_nTimer = 0;
    CWnd::OnDestroy();
}

void CInputChatEdit::OnTimer(UINT_PTR id)
{
    if (id == kTickTimer)
        m_sender->Tick();
}

void CInputChatEdit::OnSize(UINT, int, int)
{
    CRect rc;
    GetClientRect(&rc);
    const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    if (IsNew()) {
        if (m_pToolBar->GetSafeHwnd())
            m_pToolBar->MoveWindow(l, t, r - l, 23);
        if (m_entry.GetSafeHwnd())
            m_entry.MoveWindow(l + 7, t + 24, std::max(0, r - 87 - (l + 7)), std::max(0, b - 1 - (t + 24)));
        // The frame lies one pixel outside the entry on each side. In a 400 by 100 window the
        // entry covers 7 to 313 across and 24 to 99 down, the frame 6 to 314 and 23 to 100.
        // OnPaint draws it from this member.
        m_rcEntryFrame = {l + 6, t + 23, r - 86, b};
        if (rc.Height() > 0) {
            if (m_send.GetSafeHwnd())
                m_send.MoveWindow(r - 87, t + 23, 54, 34);
            if (m_sendMode.GetSafeHwnd())
                m_sendMode.MoveWindow(r - 87 + 54, t + 23, 24, 34);
        }
        return;
    }
    if (m_pToolBar->GetSafeHwnd())
        m_pToolBar->MoveWindow(l + 1, t, std::max(0, r - 1 - (l + 1)), 26);
    if (m_entry.GetSafeHwnd())
        m_entry.MoveWindow(l + 3, t + 28, std::max(0, r - 93 - (l + 3)), std::max(0, b - 2 - (t + 28)));
    // With no height, as when minimised, the buttons stay where they are.
    if (rc.Height() > 0) {
        const int rowsTop = t + 28, rowsBottom = b - 2;
        // The button's own picture size is used once it is known, else the size it was created
        // with.
        const int sendHeight = m_send.m_nRowHeight > 0 ? m_send.m_nRowHeight : 35;
        const int sendWidth = m_send.m_nWidth > 0 ? m_send.m_nWidth : 50;
        // Centres the button beside the entry. In a window 80 high the rows run from 28 to 78, so
        // a 35-pixel button starts at 28 + 15 / 2 = 35.
        const int y = rowsTop + (rowsBottom - rowsTop - sendHeight) / 2;
        if (m_send.GetSafeHwnd())
            m_send.MoveWindow(r - 88, y, sendWidth, sendHeight);
        if (m_sendMode.GetSafeHwnd()) {
            const int modeWidth = m_sendMode.m_nWidth > 0 ? m_sendMode.m_nWidth : 18;
            const int modeHeight = m_sendMode.m_nRowHeight > 0 ? m_sendMode.m_nRowHeight : 35;
            m_sendMode.MoveWindow(r - 88 + sendWidth, rowsTop + (rowsBottom - rowsTop - modeHeight) / 2, modeWidth,
                                  modeHeight);
        }
    }
}

void CInputChatEdit::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (IsNew()) {
        dc.FillSolidRect(&rc, kNewBack);
        CRect frame(m_rcEntryFrame);
        dc.Draw3dRect(&frame, kNewFrame, kNewFrame);
        return;
    }
    dc.FillSolidRect(&rc, RGB(255, 255, 255));
    dc.Draw3dRect(&rc, g_SkinManager.LineColor, g_SkinManager.LineColor);
}

void CInputChatEdit::ApplySkin()
{
    LoadButtons();
    if (m_entry.GetSafeHwnd())
        m_entry.SetBackgroundColor(FALSE, g_SkinManager.PanelColor);
    m_pToolBar->ApplySkin();
    Invalidate();
}

// ---- the viewer and the format

void CInputChatEdit::RefreshViewer()
{
    // The sender works from this copy of the viewer, so it is taken again before a decision that
    // depends on roles. A role changed since the last call then counts at once.
    ChatInputViewer viewer;
    viewer.userId = static_cast<DWORD>(g_GlobalData.CurrentUser.userId);
    viewer.roomRole = g_GlobalData.OwnRoomUser.roleWord;
    viewer.badge = static_cast<DWORD>(g_GlobalData.OwnRoomUser.eventWordB);
    viewer.hallRole = g_GlobalData.CurrentUser.roleWord;
    viewer.nick = FixedText(g_GlobalData.CurrentUser.nickName, 32);
    m_sender->SetViewer(viewer);
    m_sender->SetTextFormat(g_GlobalData.GetChatTextFormat());
    // Without an owner the room counts as an ordinary one.
    m_sender->SetPartnerRoomRv(m_pOwner && m_pOwner->IsPartnerRoomRv());
}

void CInputChatEdit::ApplyTextFormat(CChatRichEdit& edit)
{
    // Comes first so that InputLimit is read with the present viewer and format already set.
    RefreshViewer();
    ApplyChatEntryFormat(edit, g_GlobalData.GetChatTextFormat(), static_cast<long>(m_sender->InputLimit()));
}

void CInputChatEdit::ReapplyTextFormat()
{
    if (m_entry.GetSafeHwnd())
        ApplyTextFormat(m_entry);
}

LRESULT CInputChatEdit::OnSendNow(WPARAM, LPARAM)
{
    // Nothing is sent here, whatever the message is called: the entry gets its text format and
    // limit again.
    ReapplyTextFormat();
    return 0;
}

// ---- the room's rules

void CInputChatEdit::SetRegisteredOnly(int on) { m_sender->SetRegisteredOnly(on); }
void CInputChatEdit::SetSpeakInterval(unsigned ticks) { m_sender->SetSpeakInterval(ticks); }
void CInputChatEdit::SetVipOnly(int on) { m_sender->SetVipOnly(on); }
void CInputChatEdit::ApplyRoomChatSettings(DWORD flags, int seconds) { m_sender->ApplyRoomChatSettings(flags, seconds); }
// Gives 1 or 0, the form the send button's toggle takes.
int CInputChatEdit::IsNoticeMode() const { return m_sender->Mode() == ChatInputMode::Notice ? 1 : 0; }
unsigned CInputChatEdit::Ticks() const { return m_sender->Ticks(); }

void CInputChatEdit::SetCheckOff()
{
    if (m_pToolBar->GetSafeHwnd())
        m_pToolBar->SetWhisper(false);
}

// ---- sending

namespace {

ChatTarget TargetOf(CChatToolBar& bar)
{
    ChatTarget target;
    // Before the tool bar has a window the target stays as its constructor made it.
    if (bar.GetSafeHwnd()) {
        bar.GetTargetName(target.name);
        target.id = bar.GetTargetId();
        target.whisper = bar.IsWhisper() != 0;
    }
    return target;
}

} // namespace

void CInputChatEdit::AfterSend(bool emptyEntry)
{
    // The sender says whether the entry is to be emptied; otherwise the typed text stays for the
    // user to change or send again.
    if (emptyEntry && m_entry.GetSafeHwnd())
        m_entry.SetWindowText(u"");
}

void CInputChatEdit::SendChat(const CString& text, int kind)
{
    RefreshViewer();
    // Takes the target from the tool bar, as OnSend does, but leaves the toggle, the remembered
    // target and the focus alone.
    AfterSend(m_sender->SendChat(text, kind, TargetOf(*m_pToolBar)).emptyEntry);
}

void CInputChatEdit::SendText(const void* data, int bytes, DWORD target, DWORD target2, int kind)
{
    // The length is in bytes and the text needs no terminator. Two bytes make a character, so 7
    // bytes give 3 characters and the odd byte is dropped.
    if (!data || bytes <= 0)
        return;
    RefreshViewer();
    m_sender->SendText(CString(static_cast<const char16_t*>(data), bytes / 2), target, target2, kind);
}

void CInputChatEdit::OnSend()
{
    RefreshViewer();
    CString text;
    if (m_entry.GetSafeHwnd())
        m_entry.GetWindowText(text);
    // An empty entry is passed on as well; what happens to an empty text is the sender's decision.
    const ChatInputOutcome outcome = m_sender->OnSend(text, TargetOf(*m_pToolBar));
    // Read back after the send, so the button shows the mode the sender is in now.
    m_send.SetToggle(IsNoticeMode());
    AfterSend(outcome.emptyEntry);
    // In notice mode the tool bar's remembered target is left as it was.
    if (!IsNoticeMode())
        m_pToolBar->RememberTarget();
    if (m_entry.GetSafeHwnd())
        m_entry.SetFocus();
}

void CInputChatEdit::OnEntryReturn(NMHDR*, LRESULT* result)
{
    RefreshViewer();
    // The sender hears of the key before OnSend, so a mode it switches to here applies to the text
    // about to go out.
    m_sender->OnEnter();
    m_send.SetToggle(IsNoticeMode());
    OnSend();
    *result = 0;
}

LRESULT CInputChatEdit::OnAltEnter(WPARAM, LPARAM)
{
    RefreshViewer();
    // Same order as for plain Enter, but the sender is told of the other key and can treat the
    // text differently.
    m_sender->OnAltEnter();
    m_send.SetToggle(IsNoticeMode());
    OnSend();
    return 0;
}

LRESULT CInputChatEdit::OnLengthLimit(WPARAM, LPARAM)
{
    RefreshViewer();
    // Passes the limit in force in the entry, or 0 when there is no entry.
    m_sender->OnLengthLimitReached(m_entry.GetSafeHwnd() ? static_cast<int>(m_entry.GetLimitText()) : 0);
    return 0;
}

LRESULT CInputChatEdit::OnInsertText(WPARAM kind, LPARAM text)
{
    // Kind 261 is kept and every other value becomes 0, so 5 is sent as 0. The text is a pointer
    // to a terminated string that must stay valid until the handler returns, which SendMessage
    // ensures and PostMessage does not.
    if (text)
        SendChat(reinterpret_cast<const char16_t*>(text), kind == 261 ? 261 : 0);
    return 0;
}

LRESULT CInputChatEdit::OnFacePicked(WPARAM, LPARAM face)
{
    if (face && m_entry.GetSafeHwnd())
        m_entry.AppendFaceCode(reinterpret_cast<const char16_t*>(face));
    return 1;
}

// ---- modes and auto replies

void CInputChatEdit::OnChatMode()
{
    // The toggle changes only if the sender accepts the mode, so button and sender stay in step.
    if (m_sender->SetChatMode())
        m_send.SetToggle(0);
}

void CInputChatEdit::OnNoticeMode()
{
    RefreshViewer();
    if (m_sender->SetNoticeMode())
        m_send.SetToggle(1);
}

void CInputChatEdit::OnSendModeMenu()
{
    const DWORD role = g_GlobalData.OwnRoomUser.roleWord;
    const DWORD badge = static_cast<DWORD>(g_GlobalData.OwnRoomUser.eventWordB);
    SendModeMenuViewer viewer;
    viewer.noticePrivilege = MayPublishNotice(role);
    viewer.hiddenInRoom = CUserRights::IsInvisible(role) != 0;
    viewer.memberPrivilege = HasMemberPrivilege(role, badge);
    const AutoReplyState state{g_GlobalData.AutoAnswerStatus, g_GlobalData.AutoAnswerText};
    CMenu menu;
    menu.CreatePopupMenu();
    // The rules supply the items and their check marks, and an id of 0 stands for a separator. The
    // chosen id comes back to this window as WM_COMMAND, where OnCommand and the message map pick
    // it up.
    for (const ChatMenuItem& item : SendModeMenu(IsNoticeMode() != 0, viewer, g_GlobalData.PresetAutoAnswers, state)) {
        if (item.id == 0)
            menu.AppendMenu(MF_SEPARATOR);
        else
            menu.AppendMenu(MF_STRING | (item.checked ? MF_CHECKED : 0), item.id, item.text);
    }
    POINT at;
    ::GetCursorPos(&at);
    menu.TrackPopupMenu(TPM_LEFTALIGN, at.x, at.y, this);
}

bool CInputChatEdit::OnAutoReplyCommand(UINT id)
{
    if (id == kSetAutoReplyItem) {
        EditAutoReply();
        return true;
    }
    // The command works on a copy, and the globals are written only when the id was an auto-reply
    // command. Any other id returns false and changes nothing.
    AutoReplyState state{g_GlobalData.AutoAnswerStatus, g_GlobalData.AutoAnswerText};
    if (!ApplyAutoReplyCommand(id, static_cast<int>(g_GlobalData.PresetAutoAnswers.size()), state))
        return false;
    g_GlobalData.AutoAnswerStatus = state.selection;
    g_GlobalData.AutoAnswerText = state.custom;
    return true;
}

void CInputChatEdit::EditAutoReply()
{
    RunAutoAnswerDialog(this);
}

BOOL CInputChatEdit::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Zero in both places marks a menu choice: controls send their window handle in lParam and
    // accelerators set the high word to 1. The result is ignored so that the base class still
    // routes the other menu items through the message map.
    if (lParam == 0 && HIWORD(wParam) == 0)
        OnAutoReplyCommand(LOWORD(wParam));
    return CWnd::OnCommand(wParam, lParam);
}

void CInputChatEdit::OnInitMenuPopup(CMenu* menu, UINT, BOOL sysMenu)
{
    if (sysMenu || !menu)
        return;
    // Read anew each time a menu opens, so the cancel item is greyed or enabled by the present
    // auto-reply state.
    const AutoReplyState state{g_GlobalData.AutoAnswerStatus, g_GlobalData.AutoAnswerText};
    menu->EnableMenuItem(kCancelAutoReplyItem,
                         MF_BYCOMMAND | (IsCancelAutoReplyEnabled(state) ? MF_ENABLED : MF_GRAYED));
}

// ---- the tool bar's pane commands

void CInputChatEdit::OnStopScroll()
{
    if (m_pOwner)
        m_pOwner->ToggleAutoScroll();
}

void CInputChatEdit::OnClearChat()
{
    if (m_pOwner)
        m_pOwner->ClearChat();
}

void CInputChatEdit::OnNoticeDialog()
{
    RefreshViewer();
    // The right to publish is checked before the owner is asked to show the dialog; without an
    // owner nothing opens.
    if (m_sender->MayOpenNoticeDialog() && m_pOwner)
        m_pOwner->ShowNoticeDialog();
}

// Enter and Escape never reach the entry's key handling: the entry has
// reported Enter during its own turn, and Escape must not close the room.
BOOL CInputChatEdit::PreTranslateMessage(MSG* msg)
{
    // Modifiers are not looked at, so Shift or Ctrl with Enter is swallowed too, and so are the
    // key-up messages. Keys of the other child windows pass through here as well once those
    // windows have declined them.
    if (IsKeyMessage(msg->message) && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        return TRUE;
    return CWnd::PreTranslateMessage(msg);
}
