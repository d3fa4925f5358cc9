// The star-grab gifts of the big-screen room: the host's choice of up to
// five gifts (CDialogSetStage, sent to the room server) and what the
// audience sees (CDialogStarStage with its gift cells, CDialogStarStageList:
// a click sends the gift to the host). Both are caption-less popups centred
// in an anchor rectangle, with a title bar, a close button and a drag area.
#pragma once

#include "cdialog.h"
#include "ctooltipctrl.h"
#include "prop_list_wnd.h"
#include "skin_combo_box.h"
#include "skin_picture.h"
#include "skin_button_ex.h"
#include "star_grab_rules.h"
#include "star_prop_list_wnd.h"
#include "zw_static.h"

#include <memory>
#include <vector>

class ISpecialGiftRoomWindow;

// The audience's cells share the gift bar's prop list template.
constexpr UINT IDD_SET_STAGE = 357, IDD_STAR_STAGE = 358, IDD_STAR_STAGE_LIST = IDD_PROP_LIST;
constexpr UINT IDC_STAGE_TITLE = 1008, IDC_SET_STAGE_OK = 1351, IDC_SET_STAGE_CANCEL = 1352,
               IDC_STAR_STAGE_COUNT_LABEL = 1353, IDC_STAR_STAGE_COUNT = 1354, IDC_STAR_STAGE_BALANCE_LABEL = 1355,
               IDC_STAR_STAGE_BALANCE = 1356;

// The room's star-grab state as the rules see it, and back.
StarGrabState CurrentStarGrab();
void StoreStarGrabSelection(const StarGrabState& state);

// The audience's gift cells: five a row, 64 x 65 each; a click sends the
// gift. Its template is the prop list's (350): one id, one definition.
class CDialogStarStageList : public CDialog {
public:
    explicit CDialogStarStageList(CWnd* parent);
    ~CDialogStarStageList() override;
    // The cells of these ids, in order (each as often as the catalogue has it).
    void LoadProps(const std::vector<LONG>& ids);
    void SetRowCount(int rows) { m_nRows = rows; }
    size_t CellCount() const { return m_cells.size(); }
    // What a click on a cell does in the audience's list.
    std::function<void(LONG propId)> onSend;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    struct Cell {
        CString name;
        LONG id = 0, price = 0, oldPrice = 0;
        bool lucky = false;
        std::unique_ptr<CSkinPicture> picture;
    };
    std::vector<Cell> m_cells;
    int m_nRows = 1;
    CSkinPicture m_back;
    CToolTipCtrl m_tip;
    int m_nTipCell = -1;
};

// The frame both dialogs share: placement in the anchor, title and close.
class CStarStageFrame : public CDialog {
public:
    CStarStageFrame(const DialogResource& resource, CWnd* parent);
    ~CStarStageFrame() override;
    void SetSize(int width, int height) { m_nWidth = width, m_nHeight = height; }
    void SetAnchorRect(int left, int top, int right, int bottom) { m_anchor = CRect(left, top, right, bottom); }
    void SetRoomWnd(ISpecialGiftRoomWindow* room) { m_pRoom = room; }
    void SetRoom(ISpecialGiftRoom* room) { m_pRoomOverride = room; }

protected:
    BOOL OnInitDialog() override;
    ISpecialGiftRoom* Room();
    virtual void PlaceChildren() = 0;
    virtual void OnCloseButton() = 0;
    void Place();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    int m_nWidth = 0, m_nHeight = 0;
    CRect m_anchor;
    CRect m_closeRect;
    CZWStatic m_title;
    ISpecialGiftRoomWindow* m_pRoom = nullptr;

private:
    HBITMAP m_hTitle = nullptr, m_hClose = nullptr;
    int m_nCloseState = 0;
    bool m_pressed = false, m_tracking = false;
    ISpecialGiftRoom* m_pRoomOverride = nullptr;
    std::unique_ptr<ISpecialGiftRoom> m_adapter;
};

class CDialogSetStage : public CStarStageFrame {
public:
    static const DialogResource kTemplate;
    explicit CDialogSetStage(CWnd* parent);
    CWndStarStageSetList& List() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    void PlaceChildren() override;
    void OnCloseButton() override { OnCancelStage(); }
    afx_msg void OnConfirm();
    afx_msg void OnCancelStage();
    DECLARE_MESSAGE_MAP()

private:
    CSkinButtonEx m_ok, m_cancel;
    HBITMAP m_hOk = nullptr, m_hCancel = nullptr;
    // The choice being made; the room's only once confirmed.
    StarGrabSelection m_selection;
    CWndStarStageSetList m_list{this, m_selection};
    int m_nRows = 1;
};

class CDialogStarStage : public CStarStageFrame {
public:
    static const DialogResource kTemplate;
    explicit CDialogStarStage(CWnd* parent);
    void ShowBalance();
    void LoadPropList();
    void SendStarGift(LONG propId);
    CDialogStarStageList& List() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    void PlaceChildren() override;
    void OnCloseButton() override { EndDialog(IDCANCEL); }
    DECLARE_MESSAGE_MAP()

private:
    CZWStatic m_countLabel, m_balanceLabel, m_balance;
    CSkinComboBox m_count;
    CDialogStarStageList m_list{this};
};
