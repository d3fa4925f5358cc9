// The users the viewer admitted to watch the viewer's private mic, one row
// each ("私麦管理"); a user forbidden to watch loses the row.
#pragma once

#include "clistctrl.h"
#include "dialog_popup.h"
#include "room_user_record.h"

#include <vector>

constexpr UINT IDD_PRI_MGR = 317;
constexpr int IDC_PRI_MGR_LIST = 2005;

class CDialogPriMgr : public CDialogPopup {
    DECLARE_DYNAMIC(CDialogPriMgr)
public:
    static const DialogResource kTemplate;
    // The watchers are read when the dialog starts; the room window is its parent.
    CDialogPriMgr(CWnd* roomWindow, const std::vector<RoomUserRecord>& watchers);

    void RemoveWatcher(LONG userId);
    CListCtrl& List() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    afx_msg LRESULT OnWatcherForbidden(WPARAM, LPARAM userId);
    DECLARE_MESSAGE_MAP()

private:
    const std::vector<RoomUserRecord>& m_watchers;
    CListCtrl m_list;
};
