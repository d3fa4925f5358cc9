/*
 * Lets a manager pick a game by its picture or type an address and a size, then hands the result
 * to the room window. The constructor refreshes g_GlobalData.RoomGames and loads the pictures,
 * OnInitDialog makes buttons of them, and OnCommand turns a click into text in the edit boxes.
 * Those boxes are the working state: OnOK reads them back, so a picked game can still be edited
 * before it is sent. Button ids, m_pictures and RoomGames share one index, so the list must keep
 * its order and length while the dialog exists.
 */
#include "dialog_mgr_game_setting.h"

#include "global_data.h"
#include "message_box.h"
#include "room_message_box.h"
#include "skin_manager.h"

IMPLEMENT_DYNAMIC(CDialogMgrGameSetting, CDialogPopup)

namespace {
// Width of the id range that OnCommand takes as game buttons: 9000 to 9010, counted from
// IDC_GAME_SET_FIRST_GAME.
constexpr size_t kChoosableGames = 11;
constexpr int kPictureSize = 64, kPictureGap = 8;
constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
} // namespace

// The band between the upper note (down to 60) and the address box (from 162) is left free for the
// picture buttons. OnInitDialog creates those at run time, because their number follows the game
// list.
const DialogResource CDialogMgrGameSetting::kTemplate(
    {IDD_MGR_GAME_SETTING, 460, 330, WS_POPUP, u"房间游戏设置",
     {{WC_STATIC, IDC_GAME_SET_CHOICE_NOTE, u"您可以选择推荐，也可以“自定义”）", 20, 40, 420, 20},
      {WC_STATIC, IDC_GAME_SET_URL_LABEL, u"地址:", 20, 164, 44, 22},
      {WC_EDIT, IDC_GAME_SET_URL, u"", 66, 162, 374, 24, kEdit},
      {WC_STATIC, IDC_GAME_SET_ADDRESS_NOTE, u"（游戏的网址）", 66, 190, 374, 20},
      {WC_STATIC, IDC_GAME_SET_HEIGHT_LABEL, u"高度:", 20, 220, 44, 22},
      {WC_EDIT, IDC_GAME_SET_HEIGHT, u"", 66, 218, 100, 24, kEdit | ES_NUMBER},
      {WC_STATIC, IDC_GAME_SET_WIDTH_LABEL, u"宽度:", 190, 220, 44, 22},
      {WC_EDIT, IDC_GAME_SET_WIDTH, u"", 236, 218, 100, 24, kEdit},
      {WC_BUTTON, IDC_GAME_SET_CANCEL_GAME, u"取消游戏", 350, 216, 90, 26, WS_VISIBLE | WS_TABSTOP}}});

BEGIN_MESSAGE_MAP(CDialogMgrGameSetting, CDialogPopup)
END_MESSAGE_MAP()

CDialogMgrGameSetting::CDialogMgrGameSetting(CWnd* parent, IRoomGameTarget* room)
    : CDialogPopup(kTemplate, parent, kOkCancelButtons), m_pRoom(room),
      m_strFile(g_GlobalData.AppPath + u"Game\\RoomGame.ini")
{
    // Must come before the loop below, which loads one picture for each entry of the refreshed
    // list.
    g_GlobalData.LoadRoomGames();
    // A picture that gives a null handle still takes its place in m_pictures, which keeps the
    // indexes in step with RoomGames.
    for (const RoomGameEntry& game : g_GlobalData.RoomGames)
        m_pictures.push_back(g_SkinManager.LoadBitmap(g_GlobalData.AppPath + CString(game.picpath), kSkinKey));
    m_hCustom = g_SkinManager.LoadBitmap(g_GlobalData.AppPath + u"Game\\Others.bmp", kSkinKey);
}

CDialogMgrGameSetting::~CDialogMgrGameSetting()
{
    // The dialog owns the bitmap handles it loaded; the buttons are merely lent them through
    // SetBitmap. Null entries stand for pictures that gave no bitmap.
    for (HBITMAP picture : m_pictures)
        if (picture)
            ::DeleteObject(picture);
    if (m_hCustom)
        ::DeleteObject(m_hCustom);
}

CSkinButtonEx* CDialogMgrGameSetting::GameButton(size_t index) const
{
    // Gives null past the end, and so for every index until OnInitDialog has created the buttons.
    // The pointer stays owned by m_gameButtons.
    return index < m_gameButtons.size() ? m_gameButtons[index].get() : nullptr;
}

BOOL CDialogMgrGameSetting::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    m_addressNote.SubclassDlgItem(IDC_GAME_SET_ADDRESS_NOTE, this);
    m_choiceNote.SubclassDlgItem(IDC_GAME_SET_CHOICE_NOTE, this);
    m_heightLabel.SubclassDlgItem(IDC_GAME_SET_HEIGHT_LABEL, this);
    m_widthLabel.SubclassDlgItem(IDC_GAME_SET_WIDTH_LABEL, this);
    m_urlLabel.SubclassDlgItem(IDC_GAME_SET_URL_LABEL, this);
    m_height.SubclassDlgItem(IDC_GAME_SET_HEIGHT, this);
    m_width.SubclassDlgItem(IDC_GAME_SET_WIDTH, this);
    m_url.SubclassDlgItem(IDC_GAME_SET_URL, this);
    m_cancelGame.SubclassDlgItem(IDC_GAME_SET_CANCEL_GAME, this);
    for (CZWStatic* text : {&m_addressNote, &m_choiceNote}) {
        CString shown;
        text->GetWindowText(shown);
        text->SetBkColor(g_SkinManager.DialogColor);
        text->SetTextColor(0x999999);
        text->SetText(shown);
    }
    for (CZWStatic* text : {&m_heightLabel, &m_widthLabel, &m_urlLabel}) {
        CString shown;
        text->GetWindowText(shown);
        text->SetBkColor(g_SkinManager.DialogColor);
        text->SetTextColor(g_SkinManager.ItemTextColor);
        text->SetTextFont(&g_SkinManager.NormalFont);
        text->SetText(shown);
    }
    m_height.SetNumberOnly(1);
    m_url.LimitText(140);
    m_cancelGame.m_crText = 0x744323;
    m_cancelGame.SetFont(&g_SkinManager.NormalFont);

    // The recommended games in a row of pictures, then the custom one.
    int x = 20;
    // Each place is 72 wide (64 and a gap of 8), so three games stand at 20, 92 and 164. x then
    // ends at 236, where the custom button goes.
    for (size_t i = 0; i < g_GlobalData.RoomGames.size(); ++i, x += kPictureSize + kPictureGap) {
        auto button = std::make_unique<CSkinButtonEx>();
        const CRect at(x, 66, x + kPictureSize, 66 + kPictureSize);
        if (!button->Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, at, this,
                            IDC_GAME_SET_FIRST_GAME + static_cast<UINT>(i)))
            continue;
        // Without a bitmap the button still exists and can be clicked.
        if (m_pictures[i])
            button->SetBitmap(m_pictures[i], kSkinKey, 4);
        m_gameButtons.push_back(std::move(button));
    }
    if (m_custom.Create(u"自定义", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(x, 66, x + kPictureSize, 66 + kPictureSize),
                        this, IDC_GAME_SET_CUSTOM) &&
        m_hCustom)
        m_custom.SetBitmap(m_hCustom, kSkinKey, 4);
    // Shows the values given through SetUrl, SetHeight and SetWidth. They have to be set before
    // the dialog starts, since a later call changes m_typed but not the boxes.
    Fill(m_typed);
    return TRUE;
}

void CDialogMgrGameSetting::Fill(const RoomGameInfo& game)
{
    m_url.SetWindowText(game.url);
    m_height.SetWindowText(game.height);
    m_width.SetWindowText(game.width);
}

// Expects an index inside RoomGames, which OnCommand has checked. The game buttons act like a
// radio group: the loop gives state 1 to the chosen one and 0 to the others.
void CDialogMgrGameSetting::ChooseGame(size_t index)
{
    for (size_t i = 0; i < m_gameButtons.size(); ++i)
        m_gameButtons[i]->SetState(i == index ? 1 : 0);
    const RoomGameEntry& game = g_GlobalData.RoomGames[index];
    Fill({CString(game.url), CString(game.width), CString(game.height)});
}

// Handles the game buttons by arithmetic on the id, as they are created from a list: id 9002 gives
// index 2, the third game. An id in the range but past the end of the list is consumed without
// effect, and ids not handled here go on to the base class.
BOOL CDialogMgrGameSetting::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (id >= IDC_GAME_SET_FIRST_GAME && id < IDC_GAME_SET_FIRST_GAME + kChoosableGames) {
        const size_t index = id - IDC_GAME_SET_FIRST_GAME;
        if (index < g_GlobalData.RoomGames.size())
            ChooseGame(index);
        return TRUE;
    }
    if (id == IDC_GAME_SET_CUSTOM) {
        // An empty record clears the address and both sizes for the user to type their own.
        Fill({});
        return TRUE;
    }
    if (id == IDC_GAME_SET_CANCEL_GAME) {
        // Just notes the wish; nothing reaches the room until OnOK passes the flag to
        // DecideRoomGameOk.
        m_bCancelGame = true;
        return TRUE;
    }
    return CDialogPopup::OnCommand(wParam, lParam);
}

void CDialogMgrGameSetting::OnOK()
{
    RoomGameInfo typed;
    m_url.GetWindowText(typed.url);
    m_height.GetWindowText(typed.height);
    m_width.GetWindowText(typed.width);
    // The default sizes are passed along with the typed text. From here on the code uses ok.send,
    // the values decided on, and not the typed ones.
    const RoomGameOk ok = DecideRoomGameOk(typed, m_bCancelGame, CString(g_GlobalData.DefaultGameHeight),
                                           CString(g_GlobalData.DefaultGameWidth));
    // Returning before the base OnOK keeps the dialog open with the typed text in place.
    if (ok.missingUrl) {
        RoomMessageBox(u"请输入资源地址", MB_OK, this);
        return;
    }
    // A cancelled game has no size to keep, so the list and its file are left alone.
    if (!m_bCancelGame)
        WriteBackRoomGameSize(m_strFile, g_GlobalData.RoomGames, ok.send.url, ok.send.height, ok.send.width);
    // The order here is height, width, address. All three are CString, so the compiler would not
    // notice a swap. Without a room window nothing is sent, but the dialog still closes.
    if (m_pRoom)
        m_pRoom->OnRoomGameInfo(ok.send.height, ok.send.width, ok.send.url);
    CDialogPopup::OnOK();
}
