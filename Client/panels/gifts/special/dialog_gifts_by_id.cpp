/*
 * Two popups send a gift to a user named by a typed id, and a common base runs the wait for that
 * user's lookup. The send button packs the controls into a form, gives it to the dialog's rules
 * object with the room and the viewer, and hands the step that comes back to Finish. That step
 * closes the dialog, starts the find timer or leaves the dialog open. A lookup answer enters
 * through OnUserInfoReply, goes to the derived Reply with a newly read form, and ends in the same
 * Finish; if the timer fires first, the wait ends as a timeout.
 */
#include "dialog_gifts_by_id.h"

#include "format_text.h"
#include "global_data.h"
#include "group_prop_rules.h"
#include "paths.h"
#include "room_gift_adapter.h"
#include "skin_manager.h"

namespace {

constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
constexpr DWORD kRadio = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;

// A control without a window gives an empty string, so a form can be built even when the edits are
// not attached.
CString EditText(const CWnd& edit)
{
    CString text;
    if (edit.GetSafeHwnd())
        edit.GetWindowText(text);
    return text;
}

// Zero stands for no preset id and gives an empty field instead of "0"; 1234 gives "1234".
CString IdText(LONG id) { return id == 0 ? CString() : CString(FormatText(u"%d", id)); }

} // namespace

BEGIN_MESSAGE_MAP(CGiftByIdDialog, CDialogPopup)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CGiftByIdDialog::CGiftByIdDialog(const DialogResource& resource, CWnd* parent) : CDialogPopup(resource, parent)
{
    m_nBottomBarHeight = 0;
}

// The room set by SetRoom wins, then comes an adapter around the room window, and with neither the
// result is null. The adapter is built on first use and kept in a member, so it lives on between a
// send and its answer. A later SetRoomWnd does not rebuild it.
ISpecialGiftRoom* CGiftByIdDialog::Room()
{
    if (m_pRoomOverride)
        return m_pRoomOverride;
    if (!m_pRoom)
        return nullptr;
    if (!m_adapter)
        m_adapter = std::make_unique<CRoomGiftAdapter>(m_pRoom, this);
    return m_adapter.get();
}

// A new wait replaces a running one, so a second send gets the full timeout again. Steps other
// than Waiting and Close change nothing, and the typed text stays.
void CGiftByIdDialog::Finish(GiftStep step)
{
    if (step == GiftStep::Waiting) {
        KillTimer(kFindUserTimer);
        m_nTimer = SetTimer(kFindUserTimer, kFindUserTimeoutMs, nullptr);
    } else if (step == GiftStep::Close) {
        EndDialog(IDOK);
    }
}

void CGiftByIdDialog::OnUserInfoReply(const RoomUserRecord* record, LONG error)
{
    // The answer comes from outside the dialog and may find no window, while the timer calls and
    // EndDialog need one.
    if (!GetSafeHwnd())
        return;
    // The timer is stopped before Reply runs, because Finish may start a new one; killing it
    // afterwards would cancel that new wait.
    KillTimer(kFindUserTimer);
    m_nTimer = 0;
    Finish(Reply(Room(), record, error));
}

void CGiftByIdDialog::OnTimer(UINT_PTR id)
{
    if (id != kFindUserTimer) {
        CDialogPopup::OnTimer(id);
        return;
    }
    // Windows timers repeat until killed, so this one is stopped before the timeout is reported,
    // and one wait gives one report.
    KillTimer(kFindUserTimer);
    m_nTimer = 0;
    OnFindUserTimeout(Room());
}

void CGiftByIdDialog::OnDestroy()
{
    // Cancel can close the dialog in the middle of a wait, with the timer still running.
    KillTimer(kFindUserTimer);
    m_nTimer = 0;
    CDialogPopup::OnDestroy();
}

// WS_GROUP on the first radio button puts both in one group. The pictures need SS_NOTIFY, since a
// static control reports no clicks without it and the message map treats a click on a picture like
// one on its button.
const DialogResource CDialogSendAcrossStage::kTemplate(
    {IDD_SEND_ACROSS_STAGE, 272, 268, WS_POPUP, u"世界道具",
     {{WC_STATIC, IDC_ACROSS_MISSILE_PICTURE, u"", 50, 40, 48, 48, WS_VISIBLE | SS_BITMAP | SS_NOTIFY},
      {WC_STATIC, IDC_ACROSS_CUPID_PICTURE, u"", 170, 40, 48, 48, WS_VISIBLE | SS_BITMAP | SS_NOTIFY},
      {WC_BUTTON, IDC_ACROSS_MISSILE, u"导弹", 50, 94, 70, 20, kRadio | WS_GROUP},
      {WC_BUTTON, IDC_ACROSS_CUPID, u"丘比特", 170, 94, 70, 20, kRadio},
      {WC_STATIC, 0, u"请输入赠予用户ID：", 20, 126, 130, 18},
      {WC_EDIT, IDC_ACROSS_ID, u"", 150, 123, 100, 22, kEdit | ES_NUMBER},
      {WC_STATIC, 0, u"添加祝福内容：", 20, 156, 110, 18},
      {WC_STATIC, IDC_ACROSS_LEFT, u"你还剩下20个字", 130, 156, 120, 18},
      {WC_EDIT, IDC_ACROSS_BLESSING, u"", 20, 178, 230, 22, kEdit},
      {WC_BUTTON, IDC_ACROSS_SEND, u"发送", 52, 226, 74, 24, kButton},
      {WC_BUTTON, IDCANCEL, u"取消", 146, 226, 74, 24, kButton}}});

BEGIN_MESSAGE_MAP(CDialogSendAcrossStage, CGiftByIdDialog)
    ON_BN_CLICKED(IDC_ACROSS_SEND, OnSend)
    ON_BN_CLICKED(IDC_ACROSS_MISSILE, OnMissile)
    ON_BN_CLICKED(IDC_ACROSS_MISSILE_PICTURE, OnMissile)
    ON_BN_CLICKED(IDC_ACROSS_CUPID, OnCupid)
    ON_BN_CLICKED(IDC_ACROSS_CUPID_PICTURE, OnCupid)
END_MESSAGE_MAP()

CDialogSendAcrossStage::CDialogSendAcrossStage(CWnd* parent) : CGiftByIdDialog(kTemplate, parent) {}

// STM_SETIMAGE only lends a bitmap to the picture control, so the handles stay owned here. A
// failed load left its handle null and is skipped.
CDialogSendAcrossStage::~CDialogSendAcrossStage()
{
    for (HBITMAP b : {m_hMissile, m_hCupid})
        if (b)
            ::DeleteObject(b);
}

void CDialogSendAcrossStage::DoDataExchange(CDataExchange* dx)
{
    CGiftByIdDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_ACROSS_ID, m_id);
    DDX_Control(dx, IDC_ACROSS_BLESSING, m_blessing);
    DDX_Control(dx, IDC_ACROSS_SEND, m_send);
    DDX_Control(dx, IDCANCEL, m_cancel);
    DDX_Control(dx, IDC_ACROSS_LEFT, m_left);
}

// Works before and after the window exists: the id is kept for OnInitDialog and also written to a
// field that is already there.
void CDialogSendAcrossStage::SetTargetUserId(LONG id)
{
    m_nPresetId = id;
    if (m_id.GetSafeHwnd())
        m_id.SetWindowText(IdText(id));
}

BOOL CDialogSendAcrossStage::OnInitDialog()
{
    CGiftByIdDialog::OnInitDialog();
    OnMissile();
    const LONG own = g_GlobalData.GetPartnerId();
    // The picture depends on the partner id given to the dialog, the viewer's own one and the
    // prop. If loading fails the control stays empty, and the radio button still offers the
    // choice.
    const auto load = [&](LONG prop, UINT id, HBITMAP& into) {
        into = g_SkinManager.LoadBitmap(GetAppPath() + WorldPropPicture(m_nPartnerId, own, prop), 0xFF00FF);
        if (into)
            SendDlgItemMessage(id, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(into));
    };
    load(kMissileProp, IDC_ACROSS_MISSILE_PICTURE, m_hMissile);
    load(kCupidProp, IDC_ACROSS_CUPID_PICTURE, m_hCupid);
    for (CZWEdit* e : {&m_id, &m_blessing})
        e->SetBkColor(0xFFFFFF);
    m_id.SetNumberOnly(1);
    // Must agree with the 20 characters that the template's caption promises.
    m_blessing.SetLimitText(20);
    m_id.SetWindowText(IdText(m_nPresetId));
    m_left.SetBkColor(g_SkinManager.DialogColor);
    m_left.SetTextFont(&g_SkinManager.NormalFont);
    m_left.SetText(CharactersLeftText(0));
    return TRUE;
}

BOOL CDialogSendAcrossStage::PreTranslateMessage(MSG* msg)
{
    const BOOL handled = CGiftByIdDialog::PreTranslateMessage(msg);
    // The count is posted rather than taken here, so that the length is read after the typed
    // character has gone into the edit.
    if (msg->message == WM_CHAR && msg->hwnd == m_blessing.GetSafeHwnd())
        PostUiTask([this, hwnd = m_blessing.GetSafeHwnd()] {
            // The task can run after the dialog has closed, so it tests its own copy of the handle
            // before it uses a member.
            if (::IsWindow(hwnd))
                m_left.SetText(CharactersLeftText(m_blessing.GetWindowTextLength()));
        });
    return handled;
}

// Both buttons are set by hand because a click on the picture lands here too, and that does not
// trigger the automatic radio behaviour.
void CDialogSendAcrossStage::OnMissile()
{
    CheckDlgButton(IDC_ACROSS_MISSILE, BST_CHECKED);
    CheckDlgButton(IDC_ACROSS_CUPID, BST_UNCHECKED);
}

void CDialogSendAcrossStage::OnCupid()
{
    CheckDlgButton(IDC_ACROSS_CUPID, BST_CHECKED);
    CheckDlgButton(IDC_ACROSS_MISSILE, BST_UNCHECKED);
}

WorldPropForm CDialogSendAcrossStage::Form() const
{
    WorldPropForm f;
    f.idText = EditText(m_id);
    f.blessing = EditText(m_blessing);
    f.missile = IsDlgButtonChecked(IDC_ACROSS_MISSILE) == BST_CHECKED;
    f.cupid = IsDlgButtonChecked(IDC_ACROSS_CUPID) == BST_CHECKED;
    return f;
}

void CDialogSendAcrossStage::OnSend() { Finish(m_rules.Send(Room(), CurrentGiftViewer(), Form())); }

GiftStep CDialogSendAcrossStage::Reply(ISpecialGiftRoom* room, const RoomUserRecord* record, LONG error)
{
    // Record and error are passed on unjudged; telling a found user from a failed lookup is left
    // to the rules.
    return m_rules.OnReply(room, CurrentGiftViewer(), Form(), record, error);
}

const DialogResource CDialogSendCheck::kTemplate(
    {IDD_SEND_CHECK, 290, 250, WS_POPUP, u"支票",
     {{WC_STATIC, 0, u"请输入支票金额：", 20, 44, 120, 18},
      {WC_EDIT, IDC_CHECK_AMOUNT, u"", 140, 41, 100, 22, kEdit | ES_NUMBER},
      {WC_STATIC, 0, u"万", 246, 44, 20, 18},
      {WC_STATIC, IDC_CHECK_NOTE1, u"注：最少不低于50万", 140, 68, 140, 18},
      {WC_STATIC, 0, u"请输入对方ID号：", 20, 98, 120, 18},
      {WC_EDIT, IDC_CHECK_ID, u"", 140, 95, 126, 22, kEdit | ES_NUMBER},
      {WC_STATIC, 0, u"请确定输入对方ID号：", 20, 132, 120, 18},
      {WC_EDIT, IDC_CHECK_CONFIRM, u"", 140, 129, 126, 22, kEdit | ES_NUMBER},
      {WC_STATIC, IDC_CHECK_NOTE2, u"注：请确认赠送支票金额", 20, 164, 250, 18},
      {WC_BUTTON, IDC_CHECK_SEND, u"发送", 60, 206, 74, 24, kButton},
      {WC_BUTTON, IDCANCEL, u"取消", 156, 206, 74, 24, kButton}}});

BEGIN_MESSAGE_MAP(CDialogSendCheck, CGiftByIdDialog)
    ON_BN_CLICKED(IDC_CHECK_SEND, OnSend)
END_MESSAGE_MAP()

CDialogSendCheck::CDialogSendCheck(CWnd* parent) : CGiftByIdDialog(kTemplate, parent) {}

void CDialogSendCheck::DoDataExchange(CDataExchange* dx)
{
    CGiftByIdDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_CHECK_AMOUNT, m_amount);
    DDX_Control(dx, IDC_CHECK_ID, m_id);
    DDX_Control(dx, IDC_CHECK_CONFIRM, m_confirm);
    DDX_Control(dx, IDC_CHECK_SEND, m_send);
    DDX_Control(dx, IDCANCEL, m_cancel);
    DDX_Control(dx, IDC_CHECK_NOTE1, m_note1);
    DDX_Control(dx, IDC_CHECK_NOTE2, m_note2);
}

// Both id fields get the preset, so a receiver given by the opener need not be typed a second
// time.
void CDialogSendCheck::SetTargetUserId(LONG id)
{
    m_nPresetId = id;
    if (m_id.GetSafeHwnd()) {
        m_id.SetWindowText(IdText(id));
        m_confirm.SetWindowText(IdText(id));
    }
}

BOOL CDialogSendCheck::OnInitDialog()
{
    CGiftByIdDialog::OnInitDialog();
    for (CZWEdit* e : {&m_amount, &m_id, &m_confirm}) {
        e->SetBkColor(0xFFFFFF);
        e->SetNumberOnly(1);
    }
    // The amount counts in units of 万 (10,000), so 50 stands for 500,000 coins, the minimum named
    // in the note.
    m_amount.SetWindowText(u"50");
    m_id.SetWindowText(IdText(m_nPresetId));
    m_confirm.SetWindowText(IdText(m_nPresetId));
    for (CZWStatic* s : {&m_note1, &m_note2}) {
        s->SetTextFont(&g_SkinManager.NormalFont);
        s->SetBkColor(g_SkinManager.DialogColor);
        s->SetTextColor(0x0000FF);
    }
    m_note1.SetText(u"注：最少不低于50万");
    m_note2.SetText(u"注：请确认赠送支票金额");
    return TRUE;
}

// The values go in by position: amount, id, confirmation. All three are strings, so a changed
// order would still compile.
ChequeForm CDialogSendCheck::Form() const { return {EditText(m_amount), EditText(m_id), EditText(m_confirm)}; }

void CDialogSendCheck::OnSend() { Finish(m_rules.Send(Room(), CurrentGiftViewer(), Form())); }

GiftStep CDialogSendCheck::Reply(ISpecialGiftRoom* room, const RoomUserRecord* record, LONG error)
{
    return m_rules.OnReply(room, CurrentGiftViewer(), Form(), record, error);
}
