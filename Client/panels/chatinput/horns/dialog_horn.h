// The horn dialog: the modeless popup of the room window in which a member
// writes a horn (small, big, fly-screen) or a temporary notice and sends it.
// Every horn send disables the send buttons and starts the 30-second reply
// timer; the room window's result, or the timer, gives them back.
#pragma once

#include "chat_rich_edit.h"
#include "dialog_popup.h"
#include "horn_dialog_room.h"
#include "horn_rules.h"
#include "text_format.h"
#include "zw_dlg_btn.h"
#include "zw_edit.h"
#include "zw_static.h"

#include <memory>

constexpr UINT IDD_HORN = 277;
constexpr int IDC_HORN_PRICE = 5047, IDC_HORN_TARGET_LABEL = 1347, IDC_HORN_TARGET = 1346, IDC_HORN_EDIT = 1154,
              IDC_HORN_FACES = 5049, IDC_HORN_COLOR = 5050, IDC_HORN_FONT = 1258, IDC_HORN_SEND = 5051;

class CDialogHorn : public CDialogPopup {
    DECLARE_DYNAMIC(CDialogHorn)
public:
    static const DialogResource kTemplate;
    static constexpr UINT_PTR kReplyTimer = 2000;
    static constexpr UINT kReplyTimeoutMs = 30000;
    // Posted to the room window when the dialog closes by its close box.
    static constexpr UINT kClosedMessage = WM_USER + 531;
    // Posted by the room window after a successful horn result.
    static constexpr UINT kSentMessage = WM_USER + 1000;
    static constexpr UINT kFacePickedMessage = WM_USER + 10;

    // hornMode 1: the horn kinds; 0: the temporary notice.
    CDialogHorn(IHornDialogRoom& room, int hornMode);
    ~CDialogHorn() override;

    virtual void SetText(const CString& text);
    virtual void HandleSysCommand(UINT id, LPARAM param);
    virtual void CloseDialog();
    virtual void SetPackageMode(int mode) { m_nPackageMode = mode; }
    virtual void EnableSend();
    virtual void ClearText();
    virtual void SaveHornColor();
    virtual void LoadHornColor();
    virtual void SetFontMode(int on);
    virtual void ApplyHornFont(CChatRichEdit& edit);
    virtual void SetEditColor(int mode);

    int GetHornKind() const { return m_nHornKind; }
    COLORREF GetHornColor() const { return m_crHornText; }
    bool IsReplyTimerRunning() const { return m_nReplyTimer != 0; }
    CChatRichEdit& Edit() { return m_edit; }

    void DrawCaptionText(CDC* dc, int x, int y) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    void OnCancel() override {}
    // The opening shared by both dialogs; the new one leaves out what its
    // package prop does not pay for.
    void InitDialog(bool newDialog);

    afx_msg void OnSmallHorn();
    afx_msg void OnBigHorn();
    afx_msg void OnTempNotice();
    afx_msg void OnFlyScreenHorn();
    afx_msg void OnFaces();
    afx_msg void OnPickColor();
    afx_msg void OnPickFont();
    afx_msg void OnSend();
    afx_msg void OnEditReturn(NMHDR* header, LRESULT* result);
    afx_msg void OnLinkClicked(NMHDR* header, LRESULT* result);
    afx_msg LRESULT OnFacePicked(WPARAM, LPARAM face);
    afx_msg LRESULT OnHornSent(WPARAM, LPARAM);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The prepared horn goes out as a horn record; the new dialog sends
    // package horns as JSON requests instead.
    virtual void DispatchHorn(const CString& text, int kind);
    // Whether a horn of this kind waits for its result under the reply timer.
    virtual bool AwaitsReply(int kind) const { return true; }
    void SendSmallHorn(const CString& text);
    void SendFlyScreenHorn(const CString& text);
    void SendBigHorn(const CString& text);
    void SendTempNotice(const CString& text);
    // The send, emoticon and colour buttons go grey until an answer.
    void DisableSend();
    // Starts the reply timer for a horn of that kind that awaits its reply.
    void StartReplyTimer(int kind);
    void KillReplyTimer();
    void ChooseKind(int kind);
    void EnableButton(CZWDlgBtn& button, bool enable);
    void FreePicker();
    CString EditText() const;
    // The viewer's nick from the account record.
    static CString OwnNick();

    IHornDialogRoom& m_room;
    int m_nHornMode;
    int m_nPackageMode = 0;
    int m_nHornKind = 3;
    bool m_bNewDialog = false;
    COLORREF m_crHornText = 0;
    TextFormat m_hornFormat{};
    CString m_strPreset;
    UINT_PTR m_nReplyTimer = 0;
    HBITMAP m_hCaptionPicture = nullptr;
    std::unique_ptr<CWnd> m_picker;

    CButton m_small, m_big, m_notice, m_fly;
    CZWStatic m_price, m_targetLabel;
    CZWEdit m_target;
    CChatRichEdit m_edit;
    CZWDlgBtn m_faces, m_color, m_font, m_send;
};
