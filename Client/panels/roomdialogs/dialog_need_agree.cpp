/*
 * Shows who asks for the private mic and sends the viewer's answer. SetRequest names the asking
 * user before the dialog starts, OnPaintBackground looks the name up through the room window, and
 * both buttons end in Answer, which replies and closes the dialog.
 */
#include "dialog_need_agree.h"

#include "dc_scopes.h"
#include "global_data.h"
#include "management_records.h"
#include "skin_manager.h"

#include <mutex>

IMPLEMENT_DYNAMIC(CDialogNeedAgree, CDialogPopup)

namespace {
constexpr int kButtonWidth = 70, kButtonHeight = 24;
}

const DialogResource CDialogNeedAgree::kTemplate({IDD_NEED_AGREE, 314, 180, WS_POPUP, u"上麦提示", {}});

BEGIN_MESSAGE_MAP(CDialogNeedAgree, CDialogPopup)
    ON_BN_CLICKED(IDC_NEED_AGREE_AGREE, OnAgree)
    ON_BN_CLICKED(IDC_NEED_AGREE_REFUSE, OnRefuse)
END_MESSAGE_MAP()

CCriticalSection& ConsentLock()
{
    // Created on the first call, so it is ready whichever code asks first; all callers share this
    // one lock.
    static CCriticalSection lock;
    return lock;
}

// A null room window is accepted: the dialog then has no parent, shows the id without a name and
// sends no answer.
CDialogNeedAgree::CDialogNeedAgree(INeedAgreeRoom* roomWindow)
    : CDialogPopup(kTemplate, roomWindow ? roomWindow->RoomWindow() : nullptr), m_pRoom(roomWindow)
{
}

BOOL CDialogNeedAgree::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    m_picture.Load(CSkinManager::SkinFolder() + u"NeedAgree.png");
    const CRect rc(0, 0, kButtonWidth, kButtonHeight);
    m_agree.Create(u"同意", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rc, this, IDC_NEED_AGREE_AGREE);
    m_refuse.Create(u"拒绝", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rc, this, IDC_NEED_AGREE_REFUSE);
    for (CZWDlgBtn* button : {&m_agree, &m_refuse})
        button->SetFont(&g_SkinManager.NormalFont, FALSE);
    // The buttons were created at the origin and get their real places here.
    LayoutControls();
    return TRUE;
}

void CDialogNeedAgree::LayoutControls()
{
    CDialogPopup::LayoutControls();
    // A layout that runs before the buttons are created has nothing to move.
    if (!m_agree.GetSafeHwnd())
        return;
    CRect area;
    GetClientArea(&area);
    // The buttons stand 8 to either side of the middle. In an area from 0 to 314 the middle is
    // 157, so they span 79 to 149 and 165 to 235.
    const int top = area.top + 140, middle = (area.left + area.right) / 2;
    m_agree.MoveWindow(middle - 8 - kButtonWidth, top, kButtonWidth, kButtonHeight);
    m_refuse.MoveWindow(middle + 8, top, kButtonWidth, kButtonHeight);
}

void CDialogNeedAgree::OnPaintBackground(CDC* dc)
{
    CRect a;
    GetClientArea(&a);
    dc->FillSolidRect(&a, g_SkinManager.DialogColor);
    if (m_picture.IsLoaded())
        m_picture.Render(dc, a.left + 130, a.top + 22, 54, 54);
    // Zeroed so that without a room window the line reads as an empty name and the id, such as
    // "(25)".
    WCHAR name[32] = {};
    if (m_pRoom)
        m_pRoom->GetUserInfo(m_nUserId, name, nullptr, nullptr);
    CDCSaver saved(dc);
    dc->SetBkMode(TRANSPARENT);
    dc->SelectObject(&g_SkinManager.NormalFont);
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    CRect line(a.left, a.top + 90, a.right, a.top + 105);
    dc->SetTextColor(0xCA9A0D);
    dc->DrawText(FormatText(u"%s(%d)", CString(name, 32).str().c_str(), m_nUserId), &line, format);
    line = CRect(a.left, a.top + 114, a.right, a.top + 129);
    dc->SetTextColor(0x807F7E);
    dc->DrawText(u"请求上私麦", &line, format);
}

void CDialogNeedAgree::Answer(LONG operation, int result)
{
    // Covers both the reply and EndDialog. A shorter scope would let another holder of the lock in
    // while the reply is sent but the dialog is still open.
    std::lock_guard<CCriticalSection> lock(ConsentLock());
    if (m_pRoom)
        m_pRoom->MicRequest({static_cast<LONG>(g_GlobalData.CurrentUser.userId), operation, 0, m_nUserId});
    EndDialog(result);
}

void CDialogNeedAgree::OnAgree() { Answer(kMicOpAgree, IDOK); }

void CDialogNeedAgree::OnRefuse() { Answer(kMicOpRefuse, IDCANCEL); }
