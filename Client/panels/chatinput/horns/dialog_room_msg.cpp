/*
 * Runs a modal form that edits two rich texts and one link and hands them to the room as one data
 * block. Presets stored before the dialog opens are copied into the controls by OnInitDialog,
 * which also creates the two rich edits. Key releases and OnOK each check the combined length, and
 * OnOK builds and sends the block. The emoticon picker is opened for one edit and reports back by
 * message with that edit's id, so the pick lands in the right text.
 */
#include "dialog_room_msg.h"

#include "horn_pickers.h"
#include "message_box.h"
#include "paths.h"
#include "room_notice_form.h"
#include "skin_manager.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CDialogRoomMsg, CDialogPopup)

namespace {

// The frames in OnPaintBackground repeat these positions as plain numbers: the first edit covers
// rows 125 to 199 and its frame is drawn on rows 124 and 200. Move both together.
constexpr int kEditLeft = 18, kFirstTop = 125, kSecondTop = 225, kEditHeight = 75;
constexpr COLORREF kFaceCodeColor = 0x1414FF;
constexpr const char16_t* kRuleText = u"三段文字总和不得超过350个汉字或英文字符\r\n图片地址链接(只支持jpg和gif格式,"
                                      u"暂时由自己提供,格式如http://127.0.0.1/pic/notice.jpg)";

// An edit that was never created yields an empty text, so length sums work before or without the
// windows.
CString TextOf(const CWnd& edit)
{
    CString text;
    if (edit.GetSafeHwnd())
        edit.GetWindowText(text);
    return text;
}

// If creation fails the edit stays without a window, a state the other methods test for with
// GetSafeHwnd.
void PrepareEdit(CChatRichEdit& edit, CWnd* parent, int id, const RECT& place, const CString& preset)
{
    if (!edit.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, place, parent,
                     static_cast<UINT>(id)))
        return;
    edit.SetBackgroundColor(FALSE, 0xFFFFFF);
    edit.SetFont(&g_SkinManager.NormalFont);
    CHARFORMAT2 cf;
    cf.dwMask = CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_FACE | CFM_SIZE;
    std::memcpy(cf.szFaceName, u"宋体", sizeof(u"宋体"));
    // Rich edit heights are in twips, twentieths of a point, so 195 is 9.75 points.
    cf.yHeight = 195;
    cf.crTextColor = 0x2841FF;
    edit.SetDefaultCharFormat(cf);
    if (!preset.IsEmpty()) {
        edit.SetWindowText(preset);
        // The preset is selected as a whole to receive the format, then the selection is dropped
        // so that the first key typed does not replace the text.
        edit.SetSel(0, -1);
        edit.SetSelectionCharFormat(cf);
        edit.SetSel(-1, -1);
    }
}

} // namespace

// The two message edits are absent here because OnInitDialog creates them at run time.
const DialogResource CDialogRoomMsg::kTemplate(
    {IDD_ROOM_MSG, 480, 352, WS_POPUP, u"充值公告设置",
     {{WC_STATIC, IDC_ROOM_MSG_RULE, kRuleText, 18, 32, 444, 48},
      {WC_EDIT, IDC_ROOM_MSG_LINK, u"", 18, 80, 444, 20, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL},
      {WC_STATIC, IDC_ROOM_MSG_LABEL1, u"充值消息1(不能包含<或>等字符)", 18, 104, 300, 18},
      {WC_BUTTON, IDC_ROOM_MSG_FACES1, u"", 440, 101, 22, 22, WS_VISIBLE | BS_OWNERDRAW},
      {WC_STATIC, IDC_ROOM_MSG_LABEL2, u"充值消息2(不能包含<或>等字符)", 18, 203, 300, 20},
      {WC_BUTTON, IDC_ROOM_MSG_FACES2, u"", 440, 201, 22, 22, WS_VISIBLE | BS_OWNERDRAW}}});

BEGIN_MESSAGE_MAP(CDialogRoomMsg, CDialogPopup)
    ON_BN_CLICKED(IDC_ROOM_MSG_FACES1, OnFirstFaces)
    ON_BN_CLICKED(IDC_ROOM_MSG_FACES2, OnSecondFaces)
    ON_MESSAGE(WM_USER + 10, OnFacePicked)
END_MESSAGE_MAP()

CDialogRoomMsg::CDialogRoomMsg(CWnd* parent) : CDialogPopup(kTemplate, parent, kOkCancelButtons) {}

CDialogRoomMsg::~CDialogRoomMsg()
{
    // The picker's window is destroyed while its C++ object still exists; the unique_ptr frees the
    // object afterwards.
    if (m_picker && m_picker->GetSafeHwnd())
        m_picker->DestroyWindow();
    if (m_hFacePicture)
        ::DeleteObject(m_hFacePicture);
}

void CDialogRoomMsg::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, IDC_ROOM_MSG_LINK, m_link);
    DDX_Control(dx, IDC_ROOM_MSG_LABEL1, m_label1);
    DDX_Control(dx, IDC_ROOM_MSG_LABEL2, m_label2);
    DDX_Control(dx, IDC_ROOM_MSG_FACES1, m_faces1);
    DDX_Control(dx, IDC_ROOM_MSG_FACES2, m_faces2);
}

BOOL CDialogRoomMsg::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    CRect client;
    GetClientRect(&client);
    const int width = client.Width() - 36;
    PrepareEdit(m_first, this, IDC_ROOM_MSG_TEXT1,
                CRect(client.left + kEditLeft, kFirstTop, client.left + kEditLeft + width, kFirstTop + kEditHeight),
                m_strFirst);
    PrepareEdit(m_second, this, IDC_ROOM_MSG_TEXT2,
                CRect(client.left + kEditLeft, kSecondTop, client.left + kEditLeft + width, kSecondTop + kEditHeight),
                m_strSecond);
    GetDlgItem(IDC_ROOM_MSG_RULE)->SetFont(&g_SkinManager.NormalFont);
    for (CZWStatic* label : {&m_label1, &m_label2}) {
        label->SetBkColor(g_SkinManager.DialogColor);
        label->SetTextColor(g_SkinManager.ItemTextColor);
    }
    m_label1.SetText(u"充值消息1(不能包含<或>等字符)");
    m_label2.SetText(u"充值消息2(不能包含<或>等字符)");
    // Both buttons share this one bitmap, which the dialog owns and deletes in its destructor.
    m_hFacePicture = g_SkinManager.LoadBitmap(GetAppPath() + u"Skins\\CorvixClient\\Main\\greet_face.bmp", 0xFF00FF);
    for (CSkinButtonEx* button : {&m_faces1, &m_faces2}) {
        button->SetBitmap(m_hFacePicture, 0xFF00FF, 4);
        button->m_crText = g_SkinManager.ItemTextColor;
        button->SetToolTipText(u"表情");
    }
    m_link.SetBkColor(0xFFFFFF);
    m_link.SetLimitText(kTimedNoticeLinkLimit);
    if (!m_strLink.IsEmpty())
        m_link.SetWindowText(m_strLink);
    return TRUE;
}

void CDialogRoomMsg::OnPaintBackground(CDC* dc)
{
    CDialogPopup::OnPaintBackground(dc);
    CRect client;
    GetClientRect(&client);
    CBrush frame;
    frame.CreateSolidBrush(g_SkinManager.LineColor);
    const CRect first(client.left + 17, 124, client.right - 17, 201), second(client.left + 17, 224, client.right - 17, 301);
    dc->FrameRect(&first, &frame);
    dc->FrameRect(&second, &frame);
}

// Without a room nobody can be asked, so a yes/no question counts as No and anything else as OK.
int CDialogRoomMsg::Ask(const CString& text, UINT flags)
{
    return m_pRoom ? m_pRoom->AskUser(text, flags) : (flags & MB_YESNO ? IDNO : IDOK);
}

int CDialogRoomMsg::TotalLength() const
{
    return TextOf(m_first).GetLength() + TextOf(m_second).GetLength() + TextOf(m_link).GetLength();
}

BOOL CDialogRoomMsg::PreTranslateMessage(MSG* msg)
{
    // Checked on key release, when the typed character is already in the edit, so this warns but
    // does not trim. A total equal to the limit passes; one more character brings the message.
    if (msg->message == WM_KEYUP &&
        (msg->hwnd == m_first.GetSafeHwnd() || msg->hwnd == m_second.GetSafeHwnd() || msg->hwnd == m_link.GetSafeHwnd()) &&
        TotalLength() > kTimedNoticeTotalLimit) {
        Ask(u"消息总长度不能超过350", MB_OK);
        return TRUE;
    }
    return CDialogBase::PreTranslateMessage(msg);
}

void CDialogRoomMsg::OnOK()
{
    if (!m_first.GetSafeHwnd()) {
        EndDialog(IDOK);
        return;
    }
    TimedNoticeFields fields;
    // The fields are copies, so answering No below leaves the dialog open with the typed text
    // unchanged. With no room set, Ask gives the same No.
    fields.first = BlankTimedNoticeText(TextOf(m_first));
    fields.second = BlankTimedNoticeText(TextOf(m_second));
    fields.link = TextOf(m_link);
    if (CutTimedNotice(fields) && Ask(u"消息总长度超过350，继续发送可能会使消息显示不全", MB_YESNO) != IDYES)
        return;
    // The link goes through BlankTimedNoticeText only after CutTimedNotice has seen it as typed,
    // whereas both texts were already processed before that call.
    fields.link = BlankTimedNoticeText(fields.link);
    if (m_pRoom) {
        const std::vector<BYTE> data = BuildTimedNoticeData(fields);
        m_pRoom->SendRoomData(data.data(), static_cast<LONG>(data.size()), 4);
    }
    EndDialog(IDOK);
}

void CDialogRoomMsg::OpenFaces(CChatRichEdit& edit)
{
    // At most one picker exists at a time: the old window goes before its object is released and a
    // new one is opened.
    if (m_picker && m_picker->GetSafeHwnd())
        m_picker->DestroyWindow();
    m_picker.reset();
    POINT cursor{};
    ::GetCursorPos(&cursor);
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    // In screen coordinates, left and top are the cursor, while right and bottom are the dialog's
    // client corner, so this is not necessarily a well-formed rectangle.
    const RECT place{cursor.x, cursor.y, client.right, client.bottom};
    // The opener may be unset, in which case no picker appears. The returned window is owned by
    // m_picker, and the edit id passed here is what OnFacePicked matches.
    if (auto& open = GetHornPickers().openFaces)
        m_picker.reset(open(2, edit.GetDlgCtrlID(), place, this,
                            m_pRoom ? m_pRoom->RoomWindow() : nullptr));
}

void CDialogRoomMsg::OnFirstFaces() { OpenFaces(m_first); }
void CDialogRoomMsg::OnSecondFaces() { OpenFaces(m_second); }

// An id of 10000 selects the first edit and 10001 the second; an unknown id or a null face changes
// nothing.
LRESULT CDialogRoomMsg::OnFacePicked(WPARAM edit, LPARAM face)
{
    CChatRichEdit* target = nullptr;
    for (CChatRichEdit* e : {&m_first, &m_second}) {
        if (e->GetSafeHwnd() && static_cast<WPARAM>(e->GetDlgCtrlID()) == edit)
            target = e;
    }
    if (!target || !face)
        return 1;
    // The code is appended at the end of the text, wherever the caret was. Colouring the empty
    // selection first makes the inserted text take that colour.
    const long end = target->GetTextLength();
    target->SetSel(end, end);
    CHARFORMAT2 red;
    red.dwMask = CFM_COLOR;
    red.crTextColor = kFaceCodeColor;
    target->SetSelectionCharFormat(red);
    target->ReplaceSel(CString(u":") + reinterpret_cast<const char16_t*>(face));
    target->SetFocus();
    CHARFORMAT2 black;
    black.dwMask = CFM_COLOR;
    // Resets the colour at the insertion point, so that further typing does not continue in the
    // face code's colour.
    target->SetSelectionCharFormat(black);
    return 1;
}
