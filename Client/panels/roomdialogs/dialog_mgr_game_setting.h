// The room game settings of a manager (command 33080): a recommended game
// of "Game\RoomGame.ini" or a typed address and size, or no game; OK sends
// the choice through the room window for the room to echo.
#pragma once

#include "dialog_popup.h"
#include "room_game_list.h"
#include "skin_button_ex.h"
#include "zw_dlg_btn.h"
#include "zw_edit.h"
#include "zw_static.h"

#include <memory>
#include <vector>

constexpr UINT IDD_MGR_GAME_SETTING = 352;
constexpr int IDC_GAME_SET_ADDRESS_NOTE = 1206, IDC_GAME_SET_CHOICE_NOTE = 1348, IDC_GAME_SET_HEIGHT_LABEL = 1800,
              IDC_GAME_SET_WIDTH_LABEL = 1801, IDC_GAME_SET_URL_LABEL = 1802, IDC_GAME_SET_HEIGHT = 1803,
              IDC_GAME_SET_WIDTH = 1804, IDC_GAME_SET_URL = 1805, IDC_GAME_SET_CUSTOM = 1806,
              IDC_GAME_SET_CANCEL_GAME = 1807, IDC_GAME_SET_FIRST_GAME = 9000;

// The room window as the dialog reaches it.
class IRoomGameTarget {
public:
    virtual void OnRoomGameInfo(const CString& height, const CString& width, const CString& url) = 0;

protected:
    ~IRoomGameTarget() = default;
};

class CDialogMgrGameSetting : public CDialogPopup {
    DECLARE_DYNAMIC(CDialogMgrGameSetting)
public:
    static const DialogResource kTemplate;
    // Loads the room game list.
    CDialogMgrGameSetting(CWnd* parent, IRoomGameTarget* room);
    ~CDialogMgrGameSetting() override;

    void SetUrl(const CString& text) { m_typed.url = text; }
    void SetHeight(const CString& text) { m_typed.height = text; }
    void SetWidth(const CString& text) { m_typed.width = text; }
    CSkinButtonEx* GameButton(size_t index) const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    void ChooseGame(size_t index);
    void Fill(const RoomGameInfo& game);

    IRoomGameTarget* m_pRoom;
    CString m_strFile;
    RoomGameInfo m_typed;
    bool m_bCancelGame = false;
    std::vector<HBITMAP> m_pictures;
    HBITMAP m_hCustom = nullptr;
    std::vector<std::unique_ptr<CSkinButtonEx>> m_gameButtons;
    CSkinButtonEx m_custom;
    CZWDlgBtn m_cancelGame;
    CZWStatic m_addressNote, m_choiceNote, m_heightLabel, m_widthLabel, m_urlLabel;
    CZWEdit m_height, m_width, m_url;
};
