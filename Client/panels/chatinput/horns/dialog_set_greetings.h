// The room greeting editor ("设置问候语"): a text of at most 150 characters
// with its own font and colour, kept per room by the global data object.
#pragma once

#include "chat_rich_edit.h"
#include "dialog_popup.h"
#include "horn_dialog_room.h"
#include "skin_button_ex.h"
#include "text_format.h"
#include "zw_dlg_btn.h"

#include <memory>

constexpr UINT IDD_SET_GREETINGS = 297;
constexpr int IDC_GREETING_FONT = 1142, IDC_GREETING_FACES = 1157, IDC_GREETING_SAVE = 1227,
              IDC_GREETING_TEXT = 10000;

class CDialogSetGreetings : public CDialogPopup {
    DECLARE_DYNAMIC(CDialogSetGreetings)
public:
    static const DialogResource kTemplate;
    // room null: nothing is loaded or stored.
    explicit CDialogSetGreetings(IHornDialogRoom* room);
    ~CDialogSetGreetings() override;

    const TextFormat& GetFormat() const { return m_format; }
    CChatRichEdit& Edit() { return m_edit; }
    void OnPaintBackground(CDC* dc) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnFont();
    afx_msg void OnFaces();
    afx_msg void OnSave();
    afx_msg LRESULT OnFacePicked(WPARAM, LPARAM face);
    DECLARE_MESSAGE_MAP()

private:
    void ApplyFormat();

    IHornDialogRoom* m_pRoom;
    TextFormat m_format{};
    CChatRichEdit m_edit;
    CSkinButtonEx m_fontButton, m_facesButton;
    CZWDlgBtn m_save, m_cancel;
    HBITMAP m_hFontPicture = nullptr, m_hFacePicture = nullptr;
    std::unique_ptr<CWnd> m_picker;
};
