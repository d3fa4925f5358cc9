// The page that changes a room's name and picture, opened by the room
// window for the room it is in. Its single view has no loading page.
#pragma once

#include "dialog_web_popup.h"

constexpr UINT IDD_MGR_MODIFY = 351;
constexpr UINT IDC_MGR_MODIFY_VIEW = 11600;

// What the popup needs of the room window that opens it.
class IRoomIdSource {
public:
    virtual ~IRoomIdSource() = default;
    // The room the window is in; 0 when none.
    virtual LONG GetCurrentRoomId() = 0;
};

class CDialogMgrModify : public CDialogWebPopup {
    DECLARE_DYNAMIC(CDialogMgrModify)
public:
    static const DialogResource kTemplate;
    // The room window is the parent; the room id is read through it.
    CDialogMgrModify(CWnd* roomWindow, IRoomIdSource* room);

protected:
    CString PageUrl() override;
    void GetViewArea(RECT* rect) override;
    BOOL CreatePageView() override { return FALSE; }
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_pRoomWindow;
    IRoomIdSource* m_pRoom;
};
