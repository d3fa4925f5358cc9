// Asks the viewer to agree to or refuse another user's request to go on a
// private mic ("请求上私麦"); the answer goes to the room server.
#pragma once

#include "dialog_popup.h"
#include "need_agree_room.h"
#include "skin_picture.h"
#include "sync.h"
#include "zw_dlg_btn.h"

constexpr UINT IDD_NEED_AGREE = 359;
constexpr int IDC_NEED_AGREE_REFUSE = 1357, IDC_NEED_AGREE_AGREE = 1144;

class CDialogNeedAgree : public CDialogPopup {
    DECLARE_DYNAMIC(CDialogNeedAgree)
public:
    static const DialogResource kTemplate;
    explicit CDialogNeedAgree(INeedAgreeRoom* roomWindow);
    void SetRequest(LONG userId) { m_nUserId = userId; }
    bool HasPicture() const { return m_picture.IsLoaded(); }

protected:
    BOOL OnInitDialog() override;
    void LayoutControls() override;
    void OnPaintBackground(CDC* dc) override;
    afx_msg void OnAgree();
    afx_msg void OnRefuse();
    DECLARE_MESSAGE_MAP()

private:
    void Answer(LONG operation, int result);

    INeedAgreeRoom* m_pRoom;
    CSkinPicture m_picture;
    LONG m_nUserId = 0;
    CZWDlgBtn m_agree, m_refuse;
};

// Held while a consent reply is sent and its dialog ends, and while a
// layout closes a user's open consent dialogs.
CCriticalSection& ConsentLock();
