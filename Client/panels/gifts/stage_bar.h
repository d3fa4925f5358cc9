// The room's gift bar: category tabs over pages of prop pictures, the
// package page, the receiver and count boxes with the count lock, the
// balances and three links. A prop clicked on a page goes out at once to
// the receiver picked (or opens its special dialog); the rules are the gift
// choice model's. The bar holds the catalogue the room's gift windows read.
#pragma once

#include "cgdiobject.h"
#include "cdialog.h"
#include "gift_catalogue.h"
#include "gift_choice.h"
#include "gift_room.h"
#include "package_list_wnd.h"
#include "skin_button_ex.h"
#include "skin_combo_box.h"
#include "stage_list_wnd.h"
#include "state_bar.h"
#include "zw_dfl_btn.h"
#include "zw_static.h"

#include <memory>
#include <vector>

constexpr UINT IDD_STAGE_BAR = 294;
// The hall's answer for the spreading gift: lParam the text.
constexpr UINT WM_STAGE_BAR_TEXT = WM_USER + 707;
// To the open gift-record dialog, lParam a UserDatRecord: wParam 0 adds
// its rows, 1 updates their counts, 2 removes them.
constexpr UINT WM_PROP_RECORD = WM_USER + 500;

// The point-exchange dialog as the bar sees it while it is open.
class IExchangeDialog {
public:
    virtual ~IExchangeDialog() = default;
    virtual void OnExchangeDone(int result) = 0;
};

class CWndStageBar : public CDialog, public IPropListOwner {
public:
    // What the new look changes.
    struct Look {
        bool newLook = false;
        const char16_t* bottomStrip = u"mini_topmid.bmp";
        const char16_t* buyIcon = u"buydotmoney.bmp";
        const char16_t* billIcon = u"bill_info.bmp";
        const char16_t* exchangeIcon = u"scoreToMoney.bmp";
        const char16_t* lockPicture = u"stageBar_lock.bmp";
        const char16_t* topStrip = u"StageBarBk.bmp";
        // Tab buttons copy their picture whole: this one has no key colour.
        const char16_t* tabPicture = u"StageBarBtn.bmp";
        COLORREF tabText = RGB(35, 67, 116), tabPressedText = RGB(35, 67, 116);
        std::vector<const char16_t*> counts{u"1", u"50", u"100", u"300", u"520", u"999", u"1314", u"3344", u"9999", u"99999"};
    };
    static const DialogResource kTemplate;
    static constexpr UINT kReceiverBox = 1191, kCountBox = 1192, kCountLabel = 1193, kGiveLabel = 1194,
                          kCouponLabel = 1195, kCouponValue = 1196, kPointLabel = 1260, kPointValue = 1261,
                          kCountLock = 1268, kMoneyValue = 1269, kBuyLink = 1342, kBillLink = 1343,
                          kExchangeLink = 1344, kFirstTab = 3000, kPackageTab = 3010;
    static constexpr int kPackagePage = 10, kMaxPages = 10;

    CWndStageBar();
    ~CWndStageBar() override;

    // Before Create.
    virtual void SetRoomWnd(IGiftRoom* room) { m_pRoom = room; }
    virtual void SetPartnerId(LONG partnerId) { m_nPartnerId = partnerId; }
    BOOL CreateBar(CWnd* parent, UINT id);

    // Receivers.
    virtual void SetReceiver(const CString& text, LONG id);
    virtual int AddReceiver(const CString& name, LONG id);
    virtual void RemoveReceiver(LONG id);
    virtual void SelectReceiver(const CString& name, LONG id);
    virtual void ResetReceivers();
    LONG GetReceiverId() const { return m_nReceiverId; }
    CString GetReceiverText() const;
    CString GetCountText() const;
    void SetCountText(const CString& text);
    void ToggleCountLock();

    // Balances.
    virtual void UpdateBalance();
    void ShowCoupons();
    void ShowPoints();
    // The new balances of a point exchange: shown, and the open exchange
    // dialog closes.
    virtual void OnBalanceChanged(LONG, LONG result);
    void SetExchangeDialog(IExchangeDialog* dialog) { m_pExchangeDialog = dialog; }
    IExchangeDialog* GetExchangeDialog() const { return m_pExchangeDialog; }

    // The catalogue.
    virtual void LoadGiftCatalogue();
    virtual int GetPropInfo(LONG propId, PropInfo& out);
    virtual void SwapInCatalogue(GiftCatalogue& incoming);
    virtual void ReloadCategoryPages();
    const GiftCatalogue& Catalogue() const { return m_catalogue; }

    // The weekly gift tally.
    int QueryPropUserRecord(LONG propId, LONG userId, UserDatRecord& out);
    virtual void UpdatePropUserRecord(LONG propId, LONG userId, LONG amount, LONG noticeCount, LONG noticeValue,
                                      bool received);
    // The gift-record dialog while it is open (null when closed): it hears
    // of every change to the tally.
    void SetRecordsDialog(CWnd* dialog) { m_pRecordsDialog = dialog; }
    CWnd* GetRecordsDialog() const { return m_pRecordsDialog; }
    // Every record to the open dialog, as when it was added.
    void FillAllUserRecords();
    // A user left the room: his records' rows leave the open dialog.
    void RemoveUserRecords(LONG userId);

    // Choosing and giving.
    int IsPlainProp(LONG propId) const;
    void OnPropChosen(LONG propId) override;
    void SendPackageProp(LONG propId) override;
    virtual void ReloadPackagePage();
    virtual void UpdatePackageCount(const LONG (&record)[23]);
    // The spreading dialog's results, sent once the hall answers.
    void SetSpreadingResults(const CString& message, LONG targetRoomId, LONG propId, WORD receiverClass);

    // Tabs and pages.
    void SelectTab(int index);
    int GetCurrentTab() const { return m_nCurrentTab; }
    size_t GetTabCount() const { return m_tabs.size(); }
    CZWDflBtn* GetTab(size_t index) const { return index < m_tabs.size() ? m_tabs[index].get() : nullptr; }
    CWndStageListEx* GetPage(size_t index) const { return index < m_pages.size() ? m_pages[index].get() : nullptr; }
    CWndPackageListEx* GetPackagePage() const { return m_packagePage.get(); }

    virtual void LoadSkin(BOOL redraw);
    virtual void Layout(int left, int top, int right, int bottom);

protected:
    explicit CWndStageBar(const Look& look);
    virtual std::unique_ptr<CWndStageListEx> MakePage();
    virtual std::unique_ptr<CWndPackageListEx> MakePackagePage();
    virtual bool HasPackagePage() const { return true; }
    virtual bool IsKtvRoom() const { return false; }
    virtual CString CatalogueFile() const;
    virtual void PaintBar(CDC& dc, const CRect& client);
    virtual void ApplyLabelColors();

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    afx_msg void OnReceiverChosen();
    afx_msg void OnReceiverEdited() { m_bReceiverEdited = true; }
    afx_msg void OnReceiverLeft();
    afx_msg LRESULT OnLinkClicked(WPARAM link, LPARAM);
    afx_msg LRESULT OnHallText(WPARAM, LPARAM text);
    DECLARE_MESSAGE_MAP()

    Look m_look;
    IGiftRoom* m_pRoom = nullptr;
    LONG m_nPartnerId = 0;
    int m_nCurrentTab = 0;
    LONG m_nReceiverId = 0;
    bool m_bCountLocked = false;
    bool m_bReceiverEdited = false;

    CZWStatic m_giveLabel, m_countLabel, m_couponLabel, m_couponValue, m_pointLabel, m_pointValue, m_moneyValue;
    CSkinComboBox m_receiverBox, m_countBox;
    CSkinButtonEx m_countLock;
    CStateBar m_links[3];
    std::vector<std::unique_ptr<CZWDflBtn>> m_tabs;
    std::vector<int> m_tabIds;
    std::unique_ptr<CZWDflBtn> m_packageTab;
    std::vector<std::unique_ptr<CWndStageListEx>> m_pages;
    std::unique_ptr<CWndPackageListEx> m_packagePage;
    GiftCatalogue m_catalogue;
    CBitmap m_topStrip, m_bottomStrip, m_tabPicture;

private:
    class Choice;
    friend class Choice;
    GiftBarState ReadState() const;
    void WriteState(const GiftBarState& state);
    std::unique_ptr<CZWDflBtn> MakeTab(const CString& title, int id);
    void CreatePages();
    void LoadPages();
    void FitTabs();

    SpreadingGift m_spreading;
    CWnd* m_pRecordsDialog = nullptr;
    IExchangeDialog* m_pExchangeDialog = nullptr;
};
