/*
 * Lists the users watching the private mic and drops a row when its user is forbidden. Rows carry
 * the user id as item data, which is how RemoveWatcher finds them; the caller's vector is read
 * once in OnInitDialog and is not changed here.
 */
#include "dialog_pri_mgr.h"

#include "chat_rich_edit.h"
#include "management_commands.h"
#include "skin_manager.h"

IMPLEMENT_DYNAMIC(CDialogPriMgr, CDialogPopup)

const DialogResource CDialogPriMgr::kTemplate({IDD_PRI_MGR, 218, 300, WS_POPUP, u"私麦管理", {}});

BEGIN_MESSAGE_MAP(CDialogPriMgr, CDialogPopup)
    ON_MESSAGE(WM_CHAT_INPUT_TEXT, OnWatcherForbidden)
END_MESSAGE_MAP()

CDialogPriMgr::CDialogPriMgr(CWnd* roomWindow, const std::vector<RoomUserRecord>& watchers)
    : CDialogPopup(kTemplate, roomWindow), m_watchers(watchers)
{
}

BOOL CDialogPriMgr::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    if (m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(1, 27, 217, 295), this,
                      IDC_PRI_MGR_LIST)) {
        m_list.SetFont(&g_SkinManager.NormalFont, FALSE);
        m_list.InsertColumn(0, u"观看私麦的用户", LVCFMT_LEFT, 212);
        // m_watchers is a reference, so the caller's vector must still exist at this point.
        for (const RoomUserRecord& watcher : m_watchers) {
            if (watcher.userId == 0)
                continue;
            const CString text = FormatText(u"%s(%d)", RoomUserName(watcher).GetString(), watcher.userId);
            const int row = m_list.InsertItem(m_list.GetItemCount(), text);
            // Going through DWORD stops a negative id from being sign-extended in 64 bits; the
            // cast back to LONG in RemoveWatcher restores it, so -5 still matches -5.
            m_list.SetItemData(row, static_cast<DWORD_PTR>(static_cast<DWORD>(watcher.userId)));
        }
    }
    return TRUE;
}

void CDialogPriMgr::RemoveWatcher(LONG userId)
{
    if (!m_list.GetSafeHwnd())
        return;
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (static_cast<LONG>(m_list.GetItemData(row)) == userId) {
            // Deleting shifts the later rows up, so the loop stops here instead of going on with a
            // stale index.
            m_list.DeleteItem(row);
            return;
        }
}

LRESULT CDialogPriMgr::OnWatcherForbidden(WPARAM, LPARAM userId)
{
    // Id 0 has no row, since OnInitDialog skips such records.
    if (userId != 0)
        RemoveWatcher(static_cast<LONG>(userId));
    return 0;
}
