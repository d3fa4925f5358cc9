// The room's timed-notice editor ("充值公告设置"): two message texts and a
// picture link, 350 characters together, sent to the room as room data of
// type 4.
#pragma once

#include "chat_rich_edit.h"
#include "dialog_popup.h"
#include "horn_dialog_room.h"
#include "skin_button_ex.h"
#include "zw_edit.h"
#include "zw_static.h"

#include <memory>

constexpr UINT IDD_ROOM_MSG = 334;
constexpr int IDC_ROOM_MSG_RULE = 1289, IDC_ROOM_MSG_LINK = 1143, IDC_ROOM_MSG_FACES1 = 1286,
              IDC_ROOM_MSG_LABEL1 = 1290, IDC_ROOM_MSG_FACES2 = 1287, IDC_ROOM_MSG_LABEL2 = 1291,
              IDC_ROOM_MSG_TEXT1 = 10000, IDC_ROOM_MSG_TEXT2 = 10001;

class CDialogRoomMsg : public CDialogPopup {
    DECLARE_DYNAMIC(CDialogRoomMsg)
public:
    static const DialogResource kTemplate;
    explicit CDialogRoomMsg(CWnd* parent = nullptr);
    ~CDialogRoomMsg() override;

    void SetRoomWindow(IHornDialogRoom* room) { m_pRoom = room; }
    // Message 1, message 2 and the picture link before DoModal.
    void SetTimedNoticePart2(const CString& text) { m_strFirst = text; }
    void SetTimedNoticePart3(const CString& text) { m_strSecond = text; }
    void SetTimedNoticePart1(const CString& text) { m_strLink = text; }

    BOOL PreTranslateMessage(MSG* msg) override;
    void OnPaintBackground(CDC* dc) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    afx_msg void OnFirstFaces();
    afx_msg void OnSecondFaces();
    // wParam: the id of the edit the picker was opened for (its pick
    // parameter; a window handle does not fit it).
    afx_msg LRESULT OnFacePicked(WPARAM edit, LPARAM face);
    DECLARE_MESSAGE_MAP()

private:
    void OpenFaces(CChatRichEdit& edit);
    int TotalLength() const;
    int Ask(const CString& text, UINT flags);

    IHornDialogRoom* m_pRoom = nullptr;
    CString m_strFirst, m_strSecond, m_strLink;
    CChatRichEdit m_first, m_second;
    CZWEdit m_link;
    CZWStatic m_label1, m_label2;
    CSkinButtonEx m_faces1, m_faces2;
    HBITMAP m_hFacePicture = nullptr;
    std::unique_ptr<CWnd> m_picker;
};
