// 礼物收发详情 (CDialogPropInfo): this week's received and sent gifts behind
// two tabs, fed by the gift bar's weekly table; 积分换券 (CDialogExchange):
// points to dot money from 1,000 points, closed when the new balances come.
#pragma once

#include "dialog_popup.h"
#include "list_ctrl_ex.h"
#include "prop_record_rows.h"
#include "stage_bar.h"
#include "zw_dfl_btn.h"
#include "zw_dlg_btn.h"
#include "zw_edit.h"

#include <vector>

class ISpecialGiftRoomWindow;
class ISpecialGiftRoom;

constexpr UINT IDD_PROP_INFO = 320, IDD_EXCHANGE = 321;
constexpr UINT IDC_PROP_RECEIVED = 2300, IDC_PROP_SENT = 2301, IDC_PROP_TAB_RECEIVED = 2302, IDC_PROP_TAB_SENT = 2303;
constexpr UINT IDC_EXCHANGE_POINTS = 1265, IDC_EXCHANGE_OK = 1263, IDC_EXCHANGE_CANCEL = 1264;

class CDialogPropInfo : public CDialogPopup, private IPropRecordLookup {
public:
    static const DialogResource kTemplate;
    // records: the weekly table as it is when the dialog opens.
    CDialogPropInfo(CWnd* owner, std::vector<UserDatRecord> records);
    // Opened from a gift bar: the bar fills the rows and tells every change
    // to the tally while the dialog is open.
    CDialogPropInfo(CWnd* owner, CWndStageBar* bar);
    void RemoveRecordRows(const UserDatRecord& record);
    void SetLookup(IPropRecordLookup* lookup) { m_pLookupOverride = lookup; }
    const CPropRecordRows& Rows() const { return m_rows; }

protected:
    BOOL OnInitDialog() override;
    void OnPaintBackground(CDC* dc) override;
    void LayoutControls() override;
    afx_msg void OnReceivedTab() { ShowTab(true); }
    afx_msg void OnSentTab() { ShowTab(false); }
    afx_msg LRESULT OnPropRecord(WPARAM kind, LPARAM record);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CString PropName(LONG propId) override;
    bool FindUser(LONG userId, CString& name, DWORD& roleWord) override;
    DWORD ViewerRole() override;
    IPropRecordLookup& Lookup() { return m_pLookupOverride ? *m_pLookupOverride : *this; }
    void ShowTab(bool received);
    void Refill();

    CWnd* m_pOwner;
    CWndStageBar* m_pBar = nullptr;
    std::vector<UserDatRecord> m_initial;
    CPropRecordRows m_rows;
    CListCtrlEx m_received, m_sent;
    CZWDflBtn m_tabReceived, m_tabSent;
    IPropRecordLookup* m_pLookupOverride = nullptr;
};

class CDialogExchange : public CDialogPopup, public IExchangeDialog {
public:
    static const DialogResource kTemplate;
    CDialogExchange(CWnd* parent, LONG points);
    void SetRoomWnd(ISpecialGiftRoomWindow* room) { m_pRoom = room; }
    void SetRoom(ISpecialGiftRoom* room) { m_pRoomOverride = room; }
    void OnExchangeDone(int result) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg void OnExchange();
    afx_msg void OnClose() { EndDialog(IDCANCEL); }
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CZWEdit m_points;
    CZWDlgBtn m_exchange, m_cancel;
    LONG m_nPoints;
    ISpecialGiftRoomWindow* m_pRoom = nullptr;
    ISpecialGiftRoom* m_pRoomOverride = nullptr;
    CWndStageBar* m_pBar = nullptr; // the room's, told while the dialog is open
};

// The gift bars' links 消费明细 and 积分换币.
void OpenPropRecordsDialog(CWnd* owner, CWndStageBar* bar);
void OpenExchangeDialog(CWnd* parent, ISpecialGiftRoomWindow* room, LONG points);
